// Random editing sessions played through the runner's own steps, as a user
// works the tools (the ruby panel, the find-and-change, footnote and
// anchored-object dialogs, the frame actions, the text, style, font, table
// and drawing steps) over one document or two: a second one made, items
// copied from one into the other, either brought to front, undo in the front
// one. Every state of each document is kept as the canonical dump that
// "save" writes; a step that leaves a document no undo step must not change
// it, each state must open again and save the same, and an undo, in the
// session or back to the start in each document in turn, must give back its
// document's state before its step exactly and leave the others as they were.
// Frames copied into the other document, and split, lose no character and
// no anchored object of what they show, nor of a story's overset text when
// its last frame is among them.
//
// BM_SESSIONS=N plays N sessions (CI plays kCiSessions), BM_SESSION_SEED=S
// starts from seed S; the session being played is kept as a hostrun script
// (session.json in its run's and shard's folder under the test's temporary
// folder, editing-sessions-<process>-<shard>) for a crash to leave behind. A failing session prints its seed, what
// failed and the shortest failing prefix of its steps, less the steps the failure does not need, as a hostrun script.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/commands/detail/UndoHistory.h"
#include "host/core/detail/Host.h"
#include "host/document/IDocumentList.h"
#include "host/document/Utils.h"
#include "host/document/detail/DocumentFile.h"
#include "host/files/FileContents.h"
#include "host/selection/ISelection.h"
#include "host/text/ITextFrame.h"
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

// The documents a session has open and which is in front, as its steps leave them.
struct Documents {
    int open = 1;
    int front = 0;
    std::vector<std::string> drawn[2];  // the tilings' rectangles of each
};

// A square of that side made and selected, then the drawing dialog opened at the panel.
void OpenDrawingDialogOver(std::vector<json::object>& s, const std::string& name, int side, const char* panel) {
    s.push_back(S(
        {{"step", "add-item"}, {"kind", "rectangle"}, {"bounds", {300, 480, 300 + side, 480 + side}}, {"name", name}}));
    s.push_back(S({{"step", "select"}, {"items", {name}}}));
    s.push_back(
        S({{"step", "open-dialog"}, {"resource", "kBrindlemaxMathGlyDialogRsrcID"}, {"type", 2}, {"panel", panel}}));
}

// One operation of a kind, as the steps a user would take.
Operation MakeOperation(Random& r, const std::string& kind, int serial, Documents& documents) {
    Operation op{kind, {}};
    auto& s = op.steps;
    const std::string frame = r.Pick(kFrames);
    if (kind == "copy-into") {
        // Into the other document, made first when there is none; the
        // target comes to front.
        if (documents.open == 1) {
            s.push_back(S({{"step", "new-document"}, {"name", "Second"}, {"width", 420}, {"height", 595}}));
            s.push_back(S({{"step", "show-document"}, {"index", documents.front}}));
            documents.open = 2;
        }
        json::array items;
        for (const std::string& name : kFrames)
            if (r.Chance(50)) items.push_back(json::value(name));
        std::vector<std::string>& drawn = documents.drawn[documents.front];
        if (!drawn.empty() && (items.empty() || r.Chance(50))) {
            const std::string tiles = r.Pick(drawn);
            items.push_back(json::value(tiles));
            documents.drawn[1 - documents.front].push_back(tiles);
        }
        if (items.empty()) items.push_back(json::value(frame));
        documents.front = 1 - documents.front;
        s.push_back(S({{"step", "copy-into"}, {"items", items}, {"document", documents.front}}));
    } else if (kind == "show-document") {
        if (documents.open == 2) documents.front = r.Below(2);
        s.push_back(S({{"step", "show-document"}, {"index", documents.front}}));
    } else if (kind == "undo") {
        s.push_back(S({{"step", "undo"}}));
    } else if (kind == "set-text") {
        // Now and then more than the small frames show.
        s.push_back(S({{"step", "set-text"}, {"item", frame}, {"text", Text(r, r.Chance(30) ? 90 : 24)}}));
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
    } else if (kind == "style") {
        const bool paragraph = r.Chance(50);
        const std::string name = r.Pick(std::vector<std::string>{"Body", "Note", "Head"});
        json::object attributes = {{"0xF4A100", 8 + r.Below(10)}};
        // A text colour: a drawn swatch where the document has one.
        if (r.Chance(60))
            attributes["0xF4A101"] = documents.drawn[documents.front].empty() ? "Cyan" : "C=0 M=100 Y=100 K=0";
        json::object create = {
            {"step", "create-style"}, {"kind", paragraph ? "paragraph" : "character"}, {"name", name}};
        create.emplace("attributes", std::move(attributes));
        if (r.Chance(40)) create.emplace("group", "Set");
        if (r.Chance(40)) create.emplace("based-on", r.Pick(std::vector<std::string>{"Body", "Note", "Head"}));
        if (r.Chance(40))
            s.push_back(
                S({{"step", "create-style-group"}, {"kind", paragraph ? "paragraph" : "character"}, {"name", "Set"}}));
        s.push_back(std::move(create));
        const int start = r.Below(20);
        s.push_back(S({{"step", "apply-style"},
                       {"item", frame},
                       {"kind", paragraph ? "paragraph" : "character"},
                       {"style", name},
                       {"start", start},
                       {"end", start + 1 + r.Below(10)}}));
    } else if (kind == "font") {
        const int start = r.Below(20);
        s.push_back(S({{"step", "set-font"},
                       {"item", frame},
                       {"start", start},
                       {"end", start + 1 + r.Below(8)},
                       {"family", r.Chance(50) ? "Brindle Kai" : "Brindle Song"},
                       {"style", "Regular"}}));
    } else if (kind == "table-style") {
        const std::string name = r.Chance(50) ? "Grid" : "Hot";
        s.push_back(S({{"step", "create-table-style"}, {"kind", name == "Grid" ? "table" : "cell"}, {"name", name}}));
        json::object apply = {{"step", "table-style"}, {"item", frame}, {"table", 0}};
        if (name == "Grid")
            apply.emplace("table-style", name);
        else
            apply.emplace("cell-style", name), apply.emplace("area", json::array{0, 0, 1, 1});
        s.push_back(std::move(apply));
    } else if (kind == "draw") {
        // A Penrose tiling in colour: process swatches in a colour group, and
        // an object style filled with one of them.
        const std::string name = "tiles" + std::to_string(serial);
        documents.drawn[documents.front].push_back(name);
        OpenDrawingDialogOver(s, name, 40, "kBrindlemaxMathGlyOpenPanelWidgetID");
        s.push_back(S({{"step", "click"}, {"widget", "kBrindlemaxMathGlyPenroseRhombEvenRadioWidgetID"}}));
        s.push_back(S({{"step", "set-value"}, {"widget", "kBrindlemaxMathGlyPenroseEdgeWidgetID"}, {"value", 24}}));
        s.push_back(S(
            {{"step", "set-checked"}, {"widget", "kBrindlemaxMathGlyPenroseColourCheckWidgetID"}, {"checked", true}}));
        s.push_back(S({{"step", "click"}, {"widget", "kBrindlemaxMathGlyPenroseButtonWidgetID"}}));
        s.push_back(S({{"step", "cancel"}, {"resource", "kBrindlemaxMathGlyDialogRsrcID"}}));
        s.push_back(
            S({{"step", "object-style"}, {"name", "Box"}, {"fill", "C=0 M=0 Y=100 K=0"}, {"stroke-weight", 2}}));
        s.push_back(S({{"step", "apply-object-style"}, {"style", "Box"}, {"items", {name}}}));
    } else if (kind == "containers") {
        // The two containers are made outside any command, then tiled over a
        // rectangle by copies.
        const std::string name = "field" + std::to_string(serial);
        OpenDrawingDialogOver(s, name, 60, "kBrindlemaxMathGlyPanel5WidgetID");
        s.push_back(S({{"step", "click"}, {"widget", "kBrindlemaxMathGlyAddContainersButtonWidgetID"}}));
        s.push_back(S({{"step", "set-value"}, {"widget", "kBrindlemaxMathGlyContainerEdgeWidgetID"}, {"value", 12}}));
        s.push_back(S({{"step", "click"}, {"widget", "kBrindlemaxMathGlyTileContainersButtonWidgetID"}}));
        s.push_back(S({{"step", "cancel"}, {"resource", "kBrindlemaxMathGlyDialogRsrcID"}}));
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
    "set-text",        "ruby-mono",       "ruby-group",    "ruby-remove", "findchange",  "footnote", "table",
    "cell-text",       "anchor",          "attributes",    "link",        "break",       "split",    "anchor-dialog",
    "marked-to-notes", "notes-to-marked", "style",         "font",        "table-style", "draw",     "containers",
    "copy-into",       "copy-into",       "show-document", "undo"};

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
    Documents documents;
    for (int i = 0; i < kOperationsPerSession; ++i)
        for (json::object& step : MakeOperation(r, r.Pick(kKinds), i, documents).steps)
            steps.push_back(std::move(step));
    return steps;
}

DataBase* DataBaseOf(IDocument* doc) { return static_cast<DataBase*>(GetDataBase(doc)); }

std::string NameOf(IDocument* doc) { return "\"" + doc->GetName().ToUTF8() + "\""; }

// The document's undo steps, as the Edit menu counts them with it in front.
int32_t StepsOf(IDocument* doc) {
    IDocumentList* list = GetDocumentList();
    IDocument* front = list->GetFrontDocument();
    list->SetFrontDocument(doc);
    const int32_t steps = UndoHistory::StepCount();
    list->SetFrontDocument(front);
    return steps;
}

// Text as copies of frames must keep it: the characters of a stretch of a
// story's main text (never its end mark) and how many objects they anchor.
using Held = std::vector<std::pair<std::u16string, size_t>>;

std::pair<std::u16string, size_t> HeldIn(const UIDRef& story, int32_t start, int32_t end) {
    InterfacePtr<ITextModel> model{TextStories::QueryTextModel(story)};
    end = std::min(end, model->GetPrimaryStoryThreadSpan() - 1);
    if (end <= start) return {};
    return {model->GetText(start, end - start).str(), model->GetAnchoredObjects(start, end - start).size()};
}

InterfacePtr<ITextFrameColumn> FrameOf(IDataBase* db, UID item) {
    return InterfacePtr<ITextFrameColumn>{Instantiate<ITextFrameColumn>({db, TextFrames::GetTextFrameUID({db, item})})};
}

// What copies of the page items must hold, a story's stretch each: from the
// first copied frame of the story to the last one's end, or to the story's
// end when the last copied frame ends the thread.
Held ToBeCopied(IDataBase* db, const UIDList& items) {
    std::map<UID, std::pair<int32_t, int32_t>> copied;  // story: its first and last frame copied
    for (UID item : items)
        if (InterfacePtr<ITextFrameColumn> frame = FrameOf(db, item)) {
            InterfacePtr<IFrameList> list{Instantiate<IFrameList>({db, frame->GetStoryUID()})};
            const int32_t at = list->GetFrameIndex(TextFrames::GetTextFrameUID({db, item}));
            auto [it, made] = copied.try_emplace(frame->GetStoryUID(), at, at);
            it->second = {std::min(it->second.first, at), std::max(it->second.second, at)};
        }
    Held out;
    for (const auto& [story, frames] : copied) {
        InterfacePtr<IFrameList> list{Instantiate<IFrameList>({db, story})};
        InterfacePtr<ITextFrameColumn> first{Instantiate<ITextFrameColumn>({db, list->GetNthFrameUID(frames.first)})};
        InterfacePtr<ITextFrameColumn> last{Instantiate<ITextFrameColumn>({db, list->GetNthFrameUID(frames.second)})};
        out.push_back(HeldIn({db, story}, first->TextStart(),
                             last->IsLastFrame() ? INT32_MAX : last->TextStart() + last->TextSpan()));
    }
    std::sort(out.begin(), out.end());
    return out;
}

// What the stories of the text frames made since `before` hold, in the
// order they were made; joined into one when asked.
Held MadeSince(IDataBase* db, const std::set<UID>& before, bool joined) {
    std::vector<UID> stories;
    for (UID u : db->GetUIDs())
        if (!before.count(u) && db->GetClass(u) == kTextFrameBoss)
            if (InterfacePtr<ITextFrameColumn> frame = FrameOf(db, u);
                frame && std::find(stories.begin(), stories.end(), frame->GetStoryUID()) == stories.end())
                stories.push_back(frame->GetStoryUID());
    Held out;
    for (UID story : stories) {
        auto held = HeldIn({db, story}, 0, INT32_MAX);
        if (joined && !out.empty()) {
            out[0].first += held.first;
            out[0].second += held.second;
        } else {
            out.push_back(std::move(held));
        }
    }
    if (!joined) std::sort(out.begin(), out.end());
    return out;
}

// A step that copies frames (into another document, or splitting a thread)
// and what the copies must hold.
struct CopyCheck {
    IDocument* into = nullptr;
    std::set<UID> before;  // the objects of `into` before the step
    Held expected;
    bool split = false;  // the copies of one thread's frames, joined in order
    int32_t steps = 0;   // the undo steps of `into` before the step
};

std::optional<CopyCheck> CopyCheckFor(const json::object& step) {
    IDocumentList* list = GetDocumentList();
    IDocument* front = list->GetFrontDocument();
    if (!front) return std::nullopt;
    IDataBase* db = GetDataBase(front);
    CopyCheck check;
    const std::string name(step.at("step").as_string());
    if (name == "copy-into") {
        UIDList items(db);
        try {
            for (const json::value& item : step.at("items").as_array())
                items.Append(hostrun::NamedItem(std::string(item.as_string())).GetUID());
        } catch (const hostrun::StepError&) {
            return std::nullopt;
        }
        const int64_t target = step.at("document").as_int64();
        if (target < 0 || target >= list->GetDocCount()) return std::nullopt;
        check.into = list->GetNthDoc(int32_t(target));
        check.expected = ToBeCopied(db, items);
    } else if (name == "action" && step.at("name").as_string() == "kBrindlemaxSplitTextFramesActionID") {
        const UIDList& selected = GetSelectionState()->GetItems();
        InterfacePtr<ITextFrameColumn> frame{selected.IsEmpty() ? nullptr : FrameOf(db, selected[0])};
        if (!frame) return std::nullopt;
        check.into = front;
        check.split = true;
        check.expected = {HeldIn({db, frame->GetStoryUID()}, 0, INT32_MAX)};
    } else {
        return std::nullopt;
    }
    for (UID u : GetDataBase(check.into)->GetUIDs()) check.before.insert(u);
    check.steps = StepsOf(check.into);
    return check;
}

std::string Shown(const Held& held) {
    std::string out;
    for (const auto& [text, objects] : held)
        out += "[\"" + WideString(text).ToUTF8() + "\" " + std::to_string(objects) + " anchored]";
    return out.empty() ? "nothing" : out;
}
// The first object whose dump differs, for the message.
std::string FirstDifference(const std::string& a, const std::string& b) {
    const json::value first = json::parse(a), second = json::parse(b);
    const json::array &x = first.as_array(), &y = second.as_array();
    for (size_t i = 0; i < std::max(x.size(), y.size()); ++i) {
        if (i < x.size() && i < y.size() && x[i] == y[i]) continue;
        auto shown = [](const json::array& v, size_t n) {
            std::string text = n < v.size() ? json::serialize(v[n]) : "nothing";
            return text.size() > 300 ? text.substr(0, 300) + "..." : text;
        };
        return "object " + std::to_string(i) + " differs: " + shown(x, i) + " against " + shown(y, i);
    }
    // Alike as the parser reads them: where the texts part.
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    const size_t from = at < 60 ? 0 : at - 60;
    return "the texts part at byte " + std::to_string(at) + ": " + a.substr(from, 120) + " against " +
           b.substr(from, 120);
}

// The document written as its file and read again dumps the same; the
// empty text, or why not. Through the document list, which tells the
// plug-ins of the opened document as a user's opening does, when asked.
std::string ReopenProblem(IDocument* doc, const std::string& saved, bool throughDocumentList,
                          const std::filesystem::path& file) {
    std::string error, again;
    if (throughDocumentList) {
        IDocumentList* list = GetDocumentList();
        IDocument* front = list->GetFrontDocument();
        if (!list->SaveDocument(doc, file, &error)) return "saving failed: " + error;
        IDocument* opened = list->OpenDocument(file, &error);
        if (!opened) return "the saved document does not open: " + error;
        again = CanonicalDump(DataBaseOf(opened));
        list->CloseDocument(opened);
        list->SetFrontDocument(front);
    } else {
        const std::unique_ptr<DataBase> opened =
            DocumentFromJsonText(json::serialize(DocumentToJson(*DataBaseOf(doc))), &error);
        if (!opened) return "the saved document does not open: " + error;
        again = CanonicalDump(opened.get());
    }
    return saved == again ? std::string()
                          : "the saved document " + NameOf(doc) + " opens as another: " + FirstDifference(saved, again);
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

// What the session knows of one document: its state as last dumped, and
// the state before each of its undo steps (empty where a step made several)
// with the played step that made it.
struct Track {
    std::string state;
    std::optional<uint64_t> changes;  // the document's change count when its state was dumped
    std::vector<std::string> before;
    std::vector<size_t> madeBy;
};

// Plays the steps on the current host and checks every state of every
// document; the session's documents are closed afterwards.
Outcome Play(const std::vector<json::object>& steps, const std::filesystem::path& folder) {
    Outcome out;
    std::string error;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(ReplaceFileContents(folder / "session.json", ScriptText(steps), &error)) << error;
    SetOutputFolder(folder);
    std::ostringstream printed;
    IDocumentList* list = GetDocumentList();
    std::map<const DataBase*, Track> tracks;
    auto now = [&](IDocument* doc) -> const std::string& {
        DataBase* db = DataBaseOf(doc);
        Track& t = tracks[db];
        if (t.changes != db->ChangeCount()) {
            t.changes = db->ChangeCount();
            t.state = CanonicalDump(db);
        }
        return t.state;
    };
    auto reopenSteps = [](int32_t index) {
        return std::vector<json::object>{
            S({{"step", "show-document"}, {"index", index}}), S({{"step", "save"}, {"file", "state.json"}}),
            S({{"step", "open-document"}, {"file", "state.json"}}), S({{"step", "save"}, {"file", "opened.json"}})};
    };
    struct Before {
        IDocument* doc;
        std::string state;
        int32_t steps;
    };
    for (const json::object& object : steps) {
        const auto* registration = hostrun::FindStep(std::string(object.at("step").as_string()));
        std::vector<Before> before;
        for (int32_t d = 0; d < list->GetDocCount(); ++d)
            before.push_back({list->GetNthDoc(d), now(list->GetNthDoc(d)), StepsOf(list->GetNthDoc(d))});
        const size_t at = out.played.size();
        const std::optional<CopyCheck> copies = CopyCheckFor(object);
        try {
            hostrun::PlayStep(*registration, object, printed);
        } catch (const hostrun::StepError& e) {
            for (const Before& b : before)
                if (now(b.doc) != b.state) {
                    out.played.push_back(object);
                    out.Fail("the step stopped with \"" + std::string(e.what()) + "\" but changed the document " +
                                 NameOf(b.doc) + ": " + FirstDifference(b.state, now(b.doc)),
                             at, {kSaveAfter});
                    break;
                }
            if (!out.failure.empty()) break;
            continue;
        }
        out.played.push_back(object);
        for (size_t d = 0; d < before.size() && out.failure.empty(); ++d) {
            const Before& b = before[d];
            Track& t = tracks[DataBaseOf(b.doc)];
            int32_t made = StepsOf(b.doc) - b.steps;
            if (made == 0 && now(b.doc) != b.state) {
                out.Fail("the step changed the document " + NameOf(b.doc) +
                             " without an undo step: " + FirstDifference(b.state, now(b.doc)),
                         at, {kSaveAfter});
                break;
            }
            // An undo in the front document gives back its state before
            // its newest step, and leaves the other documents as they were.
            for (; made < 0 && out.failure.empty(); ++made) {
                if (t.before.empty()) {
                    out.Fail("an undo took a step of " + NameOf(b.doc) + " that the session did not make", at,
                             {kSaveAfter});
                } else if (!t.before.back().empty() && now(b.doc) != t.before.back()) {
                    out.Fail("undo did not give back the state of " + NameOf(b.doc) + " before \"" +
                                 std::string(out.played[t.madeBy.back()].at("step").as_string()) +
                                 "\": " + FirstDifference(t.before.back(), now(b.doc)),
                             at, {kSaveAfter});
                } else {
                    t.before.pop_back();
                    t.madeBy.pop_back();
                }
            }
            for (int32_t i = 0; i < made; ++i) {
                t.before.push_back(i == 0 ? b.state : std::string());
                t.madeBy.push_back(at);
            }
            // Every state a step leaves opens again.
            if (made > 0)
                if (std::string why = ReopenProblem(b.doc, now(b.doc), false, {}); !why.empty())
                    out.Fail(why, at, reopenSteps(int32_t(d)));
        }
        // Copies of frames lose nothing of what they show, nor the overset text of a story's last frame.
        if (copies && out.failure.empty() && StepsOf(copies->into) > copies->steps) {
            const Held held = MadeSince(GetDataBase(copies->into), copies->before, copies->split);
            if (held != copies->expected)
                out.Fail("the copies hold " + Shown(held) + " where the frames held " + Shown(copies->expected), at,
                         {kSaveAfter});
        }
        if (!out.failure.empty()) break;
        // A document the step made starts its history here.
        for (int32_t d = int32_t(before.size()); d < list->GetDocCount(); ++d) {
            Track& t = tracks[DataBaseOf(list->GetNthDoc(d))];
            for (int32_t i = StepsOf(list->GetNthDoc(d)); i > 0; --i) {
                t.before.push_back(std::string());
                t.madeBy.push_back(at);
            }
        }
    }
    // The last states also open as a user opens them.
    for (int32_t d = 0; out.failure.empty() && d < list->GetDocCount(); ++d) {
        IDocument* doc = list->GetNthDoc(d);
        if (std::string why = ReopenProblem(doc, now(doc), true, folder / "state.json"); !why.empty()) {
            out.Fail(why, out.played.size() - 1, reopenSteps(d));
            out.saveBefore = out.needed;
        }
    }
    // Back to the start, one undo step at a time, in each document in turn:
    // each gives back its document's state before the step and leaves the
    // others as they were.
    std::vector<json::object> undone;
    for (bool more = true; more && out.failure.empty();) {
        more = false;
        for (int32_t d = 0; d < list->GetDocCount() && out.failure.empty(); ++d) {
            IDocument* doc = list->GetNthDoc(d);
            Track& t = tracks[DataBaseOf(doc)];
            if (t.before.empty()) {
                if (StepsOf(doc) != 0)
                    out.Fail("undo steps of " + NameOf(doc) + " are left over", out.played.size() - 1, {});
                continue;
            }
            more = true;
            std::vector<std::string> others;
            for (int32_t o = 0; o < list->GetDocCount(); ++o) others.push_back(now(list->GetNthDoc(o)));
            list->SetFrontDocument(doc);
            undone.push_back(S({{"step", "show-document"}, {"index", d}}));
            undone.push_back(S({{"step", "undo"}}));
            std::string why;
            if (!UndoHistory::Undo())
                why = "undo in " + NameOf(doc) + " stopped early";
            else if (!t.before.back().empty() && now(doc) != t.before.back())
                why = "undo did not give back the state of " + NameOf(doc) + " before \"" +
                      std::string(out.played[t.madeBy.back()].at("step").as_string()) +
                      "\": " + FirstDifference(t.before.back(), now(doc));
            for (int32_t o = 0; o < list->GetDocCount() && why.empty(); ++o)
                if (o != d && now(list->GetNthDoc(o)) != others[size_t(o)])
                    why = "undo in " + NameOf(doc) + " changed " + NameOf(list->GetNthDoc(o)) + ": " +
                          FirstDifference(others[size_t(o)], now(list->GetNthDoc(o)));
            if (!why.empty()) {
                // Saved before the step, then undone back to it.
                std::vector<json::object> show = undone;
                show.push_back(kSaveAfter);
                out.Fail(why, t.madeBy.back(), show);
                out.needed = out.played.size();
                break;
            }
            t.before.pop_back();
            t.madeBy.pop_back();
        }
    }
    while (list->GetDocCount() > 0) list->CloseDocument(list->GetNthDoc(0));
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
// shards, which CI runs side by side, each in a folder of its own.
class EditingSessions : public testing::TestWithParam<int> {};
constexpr int kShards = 4;

TEST_P(EditingSessions, UndoGivesBackEveryStateAndSavedStatesOpenAgain) {
    const int sessions = EnvNumber("BM_SESSIONS", kCiSessions);
    const int firstSeed = EnvNumber("BM_SESSION_SEED", 1);
    // A folder of this run's own: other runs of the test on the machine
    // write their states to theirs.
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
    // What a passing run wrote is of no use; a failing run leaves its folder.
    if (!HasFailure()) std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Shards, EditingSessions, testing::Range(0, kShards));

}  // namespace
