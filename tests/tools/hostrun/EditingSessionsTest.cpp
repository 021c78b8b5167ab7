// Random editing sessions played through the runner's own steps, as a user
// works the tools (the ruby panel, the find-and-change, footnote and
// anchored-object dialogs, the frame actions, the text and table steps).
// Every state is kept as the canonical dump that "save" writes; a step that
// leaves no undo step must change nothing, each state must open again and
// save the same, and undoing back to the start must give back the state
// before each undo step exactly.
//
// BM_SESSIONS=N plays N sessions (CI plays kCiSessions), BM_SESSION_SEED=S
// starts from seed S; the session being played is kept as a hostrun script
// (session.json in its shard's folder under the test's temporary folder)
// for a crash to leave behind. A failing session prints its seed, what failed and the shortest
// failing prefix of its steps, less the steps the failure does not need, as
// a hostrun script.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "host/commands/detail/UndoHistory.h"
#include "host/core/detail/Host.h"
#include "host/document/IDocumentList.h"
#include "host/document/Utils.h"
#include "host/document/detail/DocumentFile.h"
#include "host/files/FileContents.h"
#include "tools/hostrun/DocumentSteps.h"
#include "tools/hostrun/Step.h"

namespace json = boost::json;

namespace {

constexpr int kCiSessions = 200;
constexpr int kOperationsPerSession = 14;

// A small generator of its own, so that a seed gives the same session on
// every standard library.
class Random {
public:
    explicit Random(uint64_t seed) : fState(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint32_t Next() {
        fState ^= fState << 13;
        fState ^= fState >> 7;
        fState ^= fState << 17;
        return uint32_t(fState >> 16);
    }
    int Below(int n) { return int(Next() % uint32_t(n)); }
    bool Chance(int percent) { return Below(100) < percent; }
    template <class T>
    const T& Pick(const std::vector<T>& v) {
        return v[size_t(Below(int(v.size())))];
    }

private:
    uint64_t fState;
};

const std::vector<std::string> kFrames = {"a", "b", "c"};
// Characters with readings, Latin letters, a digit, punctuation, the markers
// the footnote conversion looks for and the paragraph end.
const std::vector<std::string> kLetters = {"中", "国", "人", "北", "京", "汉", "字", "拼", "音", "文",
                                           "a",  "b",  " ",  "1",  "，", "。", "【", "】", "\r"};

std::string Text(Random& r, int most) {
    std::string s;
    for (int n = r.Below(most + 1); n > 0; --n) s += r.Pick(kLetters);
    return s;
}

json::object S(std::initializer_list<std::pair<json::string_view, json::value_ref>> members) {
    return json::object(members);
}

struct Operation {
    std::string kind;
    std::vector<json::object> steps;
};

json::object SelectText(Random& r, const std::string& frame) {
    const int start = r.Below(30);
    return S({{"step", "select-text"}, {"item", frame}, {"start", start}, {"end", start + r.Below(12)}});
}

// One operation of a kind, as the steps a user would take.
Operation MakeOperation(Random& r, const std::string& kind, int serial) {
    Operation op{kind, {}};
    auto& s = op.steps;
    const std::string frame = r.Pick(kFrames);
    if (kind == "set-text") {
        s.push_back(S({{"step", "set-text"}, {"item", frame}, {"text", Text(r, 24)}}));
    } else if (kind.rfind("ruby-", 0) == 0) {
        static const std::vector<std::string> kinds = {
            "kBrindlemaxRubyPinyinRadioWidgetID", "kBrindlemaxRubyPinyinCapitalRadioWidgetID",
            "kBrindlemaxRubyPinyinUpperRadioWidgetID", "kBrindlemaxRubyZhuyinRadioWidgetID"};
        static const std::vector<std::string> scopes = {"kBrindlemaxScopeDocumentsRadioWidgetID",
                                                        "kBrindlemaxScopeStoryRadioWidgetID",
                                                        "kBrindlemaxScopeSelectionRadioWidgetID"};
        const std::string button = kind == "ruby-mono"    ? "kBrindlemaxRubyMonoButtonWidgetID"
                                   : kind == "ruby-group" ? "kBrindlemaxRubyGroupButtonWidgetID"
                                                          : "kBrindlemaxRubyRemoveButtonWidgetID";
        s.push_back(S({{"step", "open-panel"}, {"resource", "kBrindlemaxRubyPanelRsrcID"}}));
        s.push_back(SelectText(r, frame));
        s.push_back(S({{"step", "click"}, {"widget", r.Pick(kinds)}}));
        static const std::vector<std::string> keeps = {"kBrindlemaxRubyKeepLettersCheckWidgetID",
                                                       "kBrindlemaxRubyKeepNumbersCheckWidgetID",
                                                       "kBrindlemaxRubyKeepPunctuationCheckWidgetID"};
        if (r.Chance(30))
            s.push_back(S({{"step", "set-checked"}, {"widget", r.Pick(keeps)}, {"checked", r.Chance(50)}}));
        s.push_back(S({{"step", "click"}, {"widget", r.Pick(scopes)}}));
        s.push_back(S({{"step", "click"}, {"widget", button}}));
    } else if (kind == "findchange") {
        const std::string list = "pairs-" + std::to_string(serial) + ".txt";
        std::string pairs;
        for (int n = 1 + r.Below(3); n > 0; --n) {
            std::string find = r.Pick(kLetters);
            if (find == "\r" || find == " ") find = "国";
            pairs += find + (r.Chance(50) ? r.Pick(kLetters) : "") + "\t" + Text(r, 3) + "\n";
        }
        s.push_back(S({{"step", "write-text"}, {"file", list}, {"text", pairs}}));
        const std::string scope = r.Pick(std::vector<std::string>{"documents", "story", "selection"});
        if (scope != "documents") s.push_back(SelectText(r, frame));
        s.push_back(S({{"step", "findchange"},
                       {"dialog", r.Chance(50) ? "batch" : "ordered"},
                       {"list", list},
                       {"mode", r.Chance(50) ? "text" : "grep"},
                       {"scope", scope}}));
    } else if (kind == "footnote") {
        s.push_back(S({{"step", "insert-footnote"}, {"item", frame}, {"index", r.Below(8)}, {"text", Text(r, 6)}}));
    } else if (kind == "table") {
        json::array cells;
        for (int n = r.Below(5); n > 0; --n) cells.push_back(json::value(Text(r, 3)));
        s.push_back(S({{"step", "insert-table"},
                       {"item", frame},
                       {"index", r.Below(8)},
                       {"rows", 1 + r.Below(3)},
                       {"cols", 1 + r.Below(3)},
                       {"cells", cells}}));
    } else if (kind == "cell-text") {
        s.push_back(S(
            {{"step", "cell-text"}, {"item", frame}, {"row", r.Below(2)}, {"col", r.Below(2)}, {"text", Text(r, 5)}}));
    } else if (kind == "anchor") {
        const std::string name = "inline" + std::to_string(serial);
        s.push_back(S({{"step", "add-item"}, {"kind", "rectangle"}, {"bounds", {300, 400, 320, 410}}, {"name", name}}));
        s.push_back(S({{"step", "anchor-item"}, {"item", frame}, {"index", r.Below(8)}, {"object", name}}));
    } else if (kind == "anchor-dialog") {
        const std::string name = "star" + std::to_string(serial);
        s.push_back(S({{"step", "add-item"}, {"kind", "rectangle"}, {"bounds", {300, 440, 310, 450}}, {"name", name}}));
        s.push_back(S({{"step", "select"}, {"items", {name}}}));
        s.push_back(S({{"step", "open-dialog"}, {"resource", "kBrindlemaxDingweiDialogRsrcID"}}));
        s.push_back(S({{"step", "type-text"}, {"widget", "kBrindlemaxDingweiFindTextWidgetID"}, {"text", "国"}}));
        s.push_back(S({{"step", "ok"}, {"resource", "kBrindlemaxDingweiDialogRsrcID"}}));
    } else if (kind == "attributes") {
        const int start = r.Below(20);
        s.push_back(S({{"step", "apply-attributes"},
                       {"item", frame},
                       {"start", start},
                       {"end", start + 1 + r.Below(8)},
                       {"strand", "character"},
                       {"attributes", {{"0xF4A100", 8 + r.Below(10)}}}}));
    } else if (kind == "link" || kind == "break" || kind == "split") {
        std::vector<std::string> items = kFrames;
        if (r.Chance(50)) std::swap(items[0], items[1 + r.Below(2)]);
        if (r.Chance(40)) items.pop_back();
        json::array names;
        for (const std::string& n : items) names.push_back(json::value(n));
        const std::string action = kind == "link"    ? "kBrindlemaxLinkTextFramesActionID"
                                   : kind == "break" ? "kBrindlemaxBreakTextFramesActionID"
                                                     : "kBrindlemaxSplitTextFramesActionID";
        s.push_back(S({{"step", "select"}, {"items", names}}));
        s.push_back(S({{"step", "action"}, {"name", action}}));
    } else if (kind == "notes-to-marked" || kind == "marked-to-notes") {
        const bool toNotes = kind == "marked-to-notes";
        const std::string panel = toNotes ? "1" : "2";
        if (toNotes)
            s.push_back(S({{"step", "open-dialog"}, {"resource", "kBrindlemaxFootnotesDialogRsrcID"}}));
        else
            s.push_back(S({{"step", "open-dialog"},
                           {"resource", "kBrindlemaxFootnotesDialogRsrcID"},
                           {"panel", "kBrindlemaxFootnotesPanel2WidgetID"}}));
        if (!toNotes) s.push_back(S({{"step", "click"}, {"widget", "kBrindlemaxFootnotesNotesToMarkedRadioWidgetID"}}));
        s.push_back(S({{"step", "type-text"},
                       {"widget", "kBrindlemaxFootnotes" + panel + "StartMarkerWidgetID"},
                       {"text", "【"}}));
        s.push_back(S(
            {{"step", "type-text"}, {"widget", "kBrindlemaxFootnotes" + panel + "EndMarkerWidgetID"}, {"text", "】"}}));
        s.push_back(S({{"step", "ok"}, {"resource", "kBrindlemaxFootnotesDialogRsrcID"}}));
    }
    return op;
}

const std::vector<std::string> kKinds = {
    "set-text", "ruby-mono",     "ruby-group",      "ruby-remove",    "findchange", "footnote",
    "table",    "cell-text",     "anchor",          "attributes",     "link",       "break",
    "split",    "anchor-dialog", "marked-to-notes", "notes-to-marked"};

// A session: a document with three text frames, then random operations.
std::vector<json::object> MakeSession(uint64_t seed) {
    Random r(seed);
    std::vector<json::object> steps = {
        S({{"step", "new-document"}, {"name", "Session"}, {"width", 420}, {"height", 595}}),
        S({{"step", "add-item"}, {"kind", "text-frame"}, {"bounds", {40, 40, 380, 160}}, {"name", "a"}}),
        S({{"step", "add-item"}, {"kind", "text-frame"}, {"bounds", {40, 180, 200, 240}}, {"name", "b"}}),
        S({{"step", "add-item"}, {"kind", "text-frame"}, {"bounds", {220, 180, 380, 240}}, {"name", "c"}}),
    };
    for (const std::string& frame : kFrames)
        steps.push_back(S({{"step", "set-text"}, {"item", frame}, {"text", Text(r, 30)}}));
    for (int i = 0; i < kOperationsPerSession; ++i)
        for (json::object& step : MakeOperation(r, r.Pick(kKinds), i).steps) steps.push_back(std::move(step));
    return steps;
}

DataBase* Front() { return static_cast<DataBase*>(hostrun::FrontDataBase()); }
std::string Dump() { return CanonicalDump(Front()); }

// The first object whose dump differs, for the message.
std::string FirstDifference(const std::string& a, const std::string& b) {
    const json::value first = json::parse(a), second = json::parse(b);
    const json::array &x = first.as_array(), &y = second.as_array();
    for (size_t i = 0; i < std::max(x.size(), y.size()); ++i) {
        if (i < x.size() && i < y.size() && x[i] == y[i]) continue;
        const auto shown = [](const json::array& side, size_t at) {
            std::string text = at < side.size() ? json::serialize(side[at]) : "(none)";
            return text.size() > 300 ? text.substr(0, 300) + "..." : text;
        };
        return "object " + std::to_string(i) + " differs: " + shown(x, i) + " became " + shown(y, i);
    }
    return "the objects are the same";
}

// The front document written as its file and read again dumps the same;
// the empty text, or why not. Through the document list, which tells the
// plug-ins of the opened document as a user's opening does, when asked.
std::string ReopenProblem(const std::string& saved, bool throughDocumentList, const std::filesystem::path& file) {
    std::string error, again;
    if (throughDocumentList) {
        IDocumentList* list = GetDocumentList();
        IDocument* front = list->GetFrontDocument();
        if (!list->SaveDocument(front, file, &error)) return "saving failed: " + error;
        IDocument* opened = list->OpenDocument(file, &error);
        if (!opened) return "the saved document does not open: " + error;
        again = CanonicalDump(GetDataBase(opened));
        list->CloseDocument(opened);
        list->SetFrontDocument(front);
    } else {
        const std::unique_ptr<DataBase> opened =
            DocumentFromJsonText(json::serialize(DocumentToJson(*Front())), &error);
        if (!opened) return "the saved document does not open: " + error;
        again = CanonicalDump(opened.get());
    }
    return saved == again ? std::string() : "the saved document opens as another: " + FirstDifference(saved, again);
}

std::string ScriptText(const std::vector<json::object>& steps) {
    std::string out = "{\"steps\": [\n";
    for (size_t i = 0; i < steps.size(); ++i)
        out += "  " + json::serialize(steps[i]) + (i + 1 < steps.size() ? ",\n" : "\n");
    return out + "]}\n";
}

struct Outcome {
    std::string failure;  // empty when the session passed
    // The steps that played (a step that stopped with an error and changed
    // nothing is dropped) and how many of them the failure needs.
    std::vector<json::object> played;
    size_t needed = 0;
    // Where the script saves the state before the failing step, and the
    // steps that show the failure after the needed ones.
    size_t saveBefore = 0;
    std::vector<json::object> showing;

    void Fail(std::string why, size_t step, std::vector<json::object> show) {
        failure = std::move(why);
        needed = step + 1;
        saveBefore = step;
        showing = std::move(show);
    }
    // The steps the failure needs as a hostrun script that shows it.
    std::string Script() const {
        std::vector<json::object> steps(played.begin(), played.begin() + long(needed));
        steps.insert(steps.begin() + long(saveBefore), S({{"step", "save"}, {"file", "before.json"}}));
        steps.insert(steps.end(), showing.begin(), showing.end());
        return ScriptText(steps);
    }
};

const json::object kSaveAfter = S({{"step", "save"}, {"file", "after.json"}});

// Plays the steps on the current host and checks every state; the
// session's documents are closed afterwards.
Outcome Play(const std::vector<json::object>& steps, const std::filesystem::path& folder) {
    Outcome out;
    std::string error;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(ReplaceFileContents(folder / "session.json", ScriptText(steps), &error)) << error;
    SetOutputFolder(folder);
    std::ostringstream printed;
    // The state before each undo step (empty where a step made several),
    // and the played step that made it.
    std::vector<std::string> before;
    std::vector<size_t> madeBy;
    std::string state;
    const DataBase* db = nullptr;
    uint64_t changes = 0;  // the document's change count when its state was dumped
    auto now = [&] {
        if (Front() != db || Front()->ChangeCount() != changes) {
            db = Front();
            changes = db->ChangeCount();
            state = Dump();
        }
        return state;
    };
    for (const json::object& object : steps) {
        const auto* registration = hostrun::FindStep(std::string(object.at("step").as_string()));
        const int32_t undoSteps = UndoHistory::StepCount();
        const bool hasDocument = GetDocumentList()->GetFrontDocument();
        const std::string last = hasDocument ? now() : std::string();
        const size_t at = out.played.size();
        try {
            hostrun::PlayStep(*registration, object, printed);
        } catch (const hostrun::StepError& e) {
            if (hasDocument && now() != last) {
                out.played.push_back(object);
                out.Fail("the step stopped with \"" + std::string(e.what()) +
                             "\" but changed the document: " + FirstDifference(last, state),
                         at, {kSaveAfter});
                break;
            }
            continue;
        }
        out.played.push_back(object);
        const int32_t made = UndoHistory::StepCount() - undoSteps;
        if (made == 0 && hasDocument && now() != last) {
            out.Fail("the step changed the document without an undo step: " + FirstDifference(last, state), at,
                     {kSaveAfter});
            break;
        }
        for (int32_t i = 0; i < made; ++i) {
            before.push_back(i == 0 && hasDocument ? last : std::string());
            madeBy.push_back(at);
        }
        if (made > 0)
            if (std::string why = ReopenProblem(now(), false, {}); !why.empty()) {
                out.Fail(why, at,
                         {S({{"step", "save"}, {"file", "state.json"}}),
                          S({{"step", "open-document"}, {"file", "state.json"}}),
                          S({{"step", "save"}, {"file", "opened.json"}})});
                break;
            }
    }
    // The last state also opens as a user opens it.
    if (out.failure.empty() && GetDocumentList()->GetFrontDocument())
        if (std::string why = ReopenProblem(now(), true, folder / "state.json"); !why.empty()) {
            out.Fail(
                why, out.played.size() - 1,
                {S({{"step", "save"}, {"file", "state.json"}}), S({{"step", "open-document"}, {"file", "state.json"}}),
                 S({{"step", "save"}, {"file", "opened.json"}})});
            out.saveBefore = out.needed;
        }
    // Back to the start, one undo step at a time.
    for (size_t i = before.size(); out.failure.empty() && i-- > 0;) {
        std::string why;
        if (!UndoHistory::Undo())
            why = "undo stopped early";
        else if (!before[i].empty() && now() != before[i])
            why = "undo did not give back the state before \"" +
                  std::string(out.played[madeBy[i]].at("step").as_string()) +
                  "\": " + FirstDifference(before[i], state);
        if (why.empty()) continue;
        // Saved before the step, then undone back to it.
        std::vector<json::object> show(before.size() - i, S({{"step", "undo"}}));
        show.push_back(kSaveAfter);
        out.Fail(why, madeBy[i], show);
        out.needed = out.played.size();
    }
    while (GetDocumentList()->GetDocCount() > 0) GetDocumentList()->CloseDocument(GetDocumentList()->GetNthDoc(0));
    return out;
}

// A host with both plug-ins, current until it goes.
std::unique_ptr<Host> StartHost() {
    auto host = std::make_unique<Host>();
    host->LoadPluginFolder(BM_PLUGIN_DIR);
    host->Start();
    EXPECT_TRUE(host->Problems().empty()) << host->Problems().front();
    return host;
}

// Plays the steps on a host of their own.
Outcome PlayAlone(const std::vector<json::object>& steps, const std::filesystem::path& folder) {
    std::unique_ptr<Host> host = StartHost();
    Outcome out = Play(steps, folder);
    host->Stop();
    return out;
}

int EnvNumber(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

// Sessions share a host, as a user's day does, until one fails; a failing
// one is played again on a host of its own, then its shortest failing
// prefix is looked for and the steps that the failure does not need are
// left out, each try on a host of its own. The sessions are dealt to a few
// shards, which CI runs side by side, each in a folder of its own (named
// after the process too, so that two runs on one machine keep apart).
class EditingSessions : public testing::TestWithParam<int> {};
constexpr int kShards = 4;

TEST_P(EditingSessions, UndoGivesBackEveryStateAndSavedStatesOpenAgain) {
    const int sessions = EnvNumber("BM_SESSIONS", kCiSessions);
    const int firstSeed = EnvNumber("BM_SESSION_SEED", 1);
    const std::filesystem::path folder =
        std::filesystem::path(testing::TempDir()) /
        ("editing-sessions-" + std::to_string(getpid()) + "-" + std::to_string(GetParam()));
    std::unique_ptr<Host> host;
    for (int seed = firstSeed + GetParam(); seed < firstSeed + sessions; seed += kShards) {
        if (!host) host = StartHost();
        const Outcome shared = Play(MakeSession(uint64_t(seed)), folder);
        if (shared.failure.empty()) continue;
        host->Stop();
        host.reset();
        Outcome failed = PlayAlone(shared.played, folder);
        if (failed.failure.empty()) {
            ADD_FAILURE() << "session seed " << seed << ": " << shared.failure
                          << "\n(only after the sessions before it on the same host)\nhostrun script:\n"
                          << shared.Script();
            continue;
        }
        const std::vector<json::object> played = failed.played;
        for (size_t n = 1; n < failed.needed; ++n) {
            Outcome shorter = PlayAlone({played.begin(), played.begin() + long(n)}, folder);
            if (!shorter.failure.empty()) {
                failed = shorter;
                break;
            }
        }
        // Then each step the same failure does not need is left out.
        const std::string kind = failed.failure.substr(0, failed.failure.find(':'));
        for (size_t i = failed.needed; i-- > 1;) {
            std::vector<json::object> fewer(failed.played.begin(), failed.played.begin() + long(failed.needed));
            fewer.erase(fewer.begin() + long(i));
            Outcome shorter = PlayAlone(fewer, folder);
            if (shorter.failure.substr(0, shorter.failure.find(':')) == kind) failed = shorter;
        }
        ADD_FAILURE() << "session seed " << seed << ": " << failed.failure << "\nhostrun script:\n" << failed.Script();
    }
    if (host) host->Stop();
    std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Shards, EditingSessions, testing::Range(0, kShards));

}  // namespace
