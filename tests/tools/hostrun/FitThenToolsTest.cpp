// Tools used on a frame after "Fit TextFrame Width", played through the
// runner's steps as a user works them: each gives the text it gives on the
// same frame without the fit, once "delete cr" has taken the fit's breaks
// out as a step of its own after the tool's.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "host/commands/detail/UndoHistory.h"
#include "host/core/detail/Host.h"
#include "host/document/IDocumentList.h"
#include "tools/hostrun/DocumentSteps.h"
#include "tools/hostrun/Step.h"

namespace json = boost::json;

namespace {

// 60 pt at 12 pt: five ideographs a line.
constexpr const char* kFrameA = R"({"step": "add-item", "kind": "text-frame", "bounds": [0, 0, 60, 200], "name": "a"})";
constexpr const char* kFit = R"([{"step": "select", "items": ["a"]},
    {"step": "action", "name": "kBrindlemaxFitTextFrameWidthActionID"}])";

class FitThenTools : public testing::Test {
protected:
    void SetUp() override {
        fHost = std::make_unique<Host>();
        fHost->LoadPluginFolder(BM_PLUGIN_DIR);
        fHost->Start();
        ASSERT_TRUE(fHost->Problems().empty()) << fHost->Problems().front();
        fFolder = std::filesystem::path(testing::TempDir()) / ("fit-then-tools-" + std::to_string(getpid()));
        std::filesystem::create_directories(fFolder);
        SetOutputFolder(fFolder);
    }
    void TearDown() override {
        IDocumentList* list = GetDocumentList();
        while (list->GetDocCount() > 0) list->CloseDocument(list->GetNthDoc(0));
        fHost->Stop();
        std::filesystem::remove_all(fFolder);
    }
    // Plays the steps (a step, or arrays of them); what they print.
    std::string Play(const std::string& steps) {
        std::ostringstream out;
        Play(json::parse(steps), out);
        return out.str();
    }
    void Play(const json::value& steps, std::ostream& out) {
        if (steps.is_array()) {
            for (const json::value& step : steps.as_array()) Play(step, out);
            return;
        }
        const auto* registration = hostrun::FindStep(std::string(steps.at("step").as_string()));
        ASSERT_TRUE(registration) << json::serialize(steps);
        hostrun::PlayStep(*registration, steps.as_object(), out);
    }
    // A new document with the frames and their text, fitted when asked, then the tool.
    std::string Session(const std::string& setup, bool fit, const std::string& tool) {
        IDocumentList* list = GetDocumentList();
        while (list->GetDocCount() > 0) list->CloseDocument(list->GetNthDoc(0));
        Play(R"({"step": "new-document", "name": "Fit", "width": 420, "height": 595})");
        Play(setup);
        if (fit) Play(kFit);
        Play(tool);
        return Shown();
    }
    // The text of each frame's story, its ruby and its notes.
    std::string Shown() {
        std::string shown;
        for (const char* frame : {"a", "b", "c"}) {
            const std::string item = std::string("\"item\": \"") + frame + "\"";
            try {
                shown += Play("{\"step\": \"print-text\", " + item + "}");
                shown += Play("{\"step\": \"print-ruby\", " + item + "}");
                shown += Play("{\"step\": \"print-footnotes\", " + item + "}");
            } catch (const hostrun::StepError&) {
                // no frame of that name
            }
        }
        return shown;
    }

    std::string LastStep() { return UndoHistory::LastStepName().GetUTF8String(); }
    // The first line that the step prints.
    std::string FirstLine(const std::string& step) {
        const std::string out = Play(step);
        return out.substr(0, out.find('\n'));
    }

    std::unique_ptr<Host> fHost;
    std::filesystem::path fFolder;
};

std::string Steps(std::initializer_list<std::string> steps) {
    std::string out = "[";
    for (const std::string& s : steps) out += (out.size() > 1 ? "," : "") + s;
    return out + "]";
}

TEST_F(FitThenTools, EachToolGivesTheTextItGivesWithoutTheFit) {
    const std::string text = R"({"step": "set-text", "item": "a", "text": "甲乙丙丁戊己庚辛壬癸甲乙丙丁戊"})";
    // Frame a shows two lines; b, threaded after it, the rest.
    const std::string thread =
        Steps({R"({"step": "add-item", "kind": "text-frame", "bounds": [0, 0, 60, 30], "name": "a"})",
               R"({"step": "add-item", "kind": "text-frame", "bounds": [0, 100, 60, 200], "name": "b"})",
               R"({"step": "link-frames", "items": ["a", "b"]})",
               R"({"step": "set-text", "item": "a", "text": "甲乙丙丁戊己庚辛壬癸子丑寅卯辰巳午未"})"});
    struct Case {
        const char* name;
        std::string setup;
        std::string tool;
    };
    const std::vector<Case> cases = {
        {"find and change", Steps({kFrameA, text}),
         Steps({R"({"step": "write-text", "file": "pairs.txt", "text": "甲\t子\n"})",
                R"({"step": "findchange", "list": "pairs.txt", "mode": "text", "scope": "documents"})"})},
        {"GREP, in order", Steps({kFrameA, text}),
         Steps({R"({"step": "write-text", "file": "grep.txt", "text": "丙丁\tY\n[庚辛]\tZ\n"})",
                R"({"step": "findchange", "dialog": "ordered", "list": "grep.txt", "mode": "grep",
                    "scope": "documents"})"})},
        {"ruby on every story", Steps({kFrameA, text}),
         Steps({R"({"step": "open-panel", "resource": "kBrindlemaxRubyPanelRsrcID"})",
                R"({"step": "click", "widget": "kBrindlemaxRubyPinyinRadioWidgetID"})",
                R"({"step": "click", "widget": "kBrindlemaxScopeDocumentsRadioWidgetID"})",
                R"({"step": "click", "widget": "kBrindlemaxRubyMonoButtonWidgetID"})"})},
        {"marked text to footnotes",
         Steps({kFrameA, R"({"step": "set-text", "item": "a", "text": "甲乙丙丁戊己【注文】壬癸甲乙丙丁戊"})"}),
         Steps({R"({"step": "open-dialog", "resource": "kBrindlemaxFootnotesDialogRsrcID"})",
                R"({"step": "type-text", "widget": "kBrindlemaxFootnotes1StartMarkerWidgetID", "text": "【"})",
                R"({"step": "type-text", "widget": "kBrindlemaxFootnotes1EndMarkerWidgetID", "text": "】"})",
                R"({"step": "ok", "resource": "kBrindlemaxFootnotesDialogRsrcID"})"})},
        {"break the thread before its second frame", thread,
         Steps({R"({"step": "select", "items": ["b"]})",
                R"({"step": "action", "name": "kBrindlemaxBreakTextFramesActionID"})"})},
        {"split the thread", thread,
         Steps({R"({"step": "select", "items": ["a"]})",
                R"({"step": "action", "name": "kBrindlemaxSplitTextFramesActionID"})"})},
        {"link another frame after it",
         Steps({kFrameA, text,
                R"({"step": "add-item", "kind": "text-frame", "bounds": [100, 0, 200, 100], "name": "c"})",
                R"({"step": "set-text", "item": "c", "text": "子丑\n寅"})"}),
         Steps({R"({"step": "select", "items": ["a", "c"]})",
                R"({"step": "action", "name": "kBrindlemaxLinkTextFramesActionID"})"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string without = Session(c.setup, false, c.tool);
        const std::string with = Session(c.setup, true, c.tool);
        EXPECT_EQ(with, without);
        EXPECT_EQ(LastStep(), "delete cr");
    }
}

// Undo takes back "delete cr" first (the breaks come back), then the tool.
TEST_F(FitThenTools, UndoBringsBackTheBreaksThenTakesTheToolBack) {
    Session(Steps({kFrameA, R"({"step": "set-text", "item": "a", "text": "甲乙丙丁戊己庚辛壬癸甲乙丙丁戊"})"}), true,
            Steps({R"({"step": "write-text", "file": "pairs.txt", "text": "甲\t子\n"})",
                   R"({"step": "findchange", "list": "pairs.txt", "mode": "text", "scope": "documents"})"}));
    const std::string story = R"({"step": "print-text", "item": "a"})";
    EXPECT_EQ(FirstLine(story), "Story: 子乙丙丁戊己庚辛壬癸子乙丙丁戊\\r");
    Play(R"({"step": "undo"})");
    EXPECT_EQ(FirstLine(story), "Story: 子乙丙丁戊\\n己庚辛壬癸\\n子乙丙丁戊\\r");
    Play(R"({"step": "undo"})");
    EXPECT_EQ(FirstLine(story), "Story: 甲乙丙丁戊\\n己庚辛壬癸\\n甲乙丙丁戊\\r");
}

// A tool cancelled half way changes nothing, and so answers nothing: the
// next tool that changes the frame is answered.
TEST_F(FitThenTools, ACancelledToolLeavesTheFitToTheNextOne) {
    const std::string ruby = Steps({R"({"step": "open-panel", "resource": "kBrindlemaxRubyPanelRsrcID"})",
                                    R"({"step": "click", "widget": "kBrindlemaxScopeDocumentsRadioWidgetID"})",
                                    R"({"step": "click", "widget": "kBrindlemaxRubyMonoButtonWidgetID"})"});
    // Two stories: the bar moves on after the fitted one has its ruby.
    const std::string setup =
        Steps({kFrameA, R"({"step": "set-text", "item": "a", "text": "甲乙丙丁戊己庚辛壬癸甲乙丙丁戊"})",
               R"({"step": "add-item", "kind": "text-frame", "bounds": [100, 0, 160, 200], "name": "b"})",
               R"({"step": "set-text", "item": "b", "text": "子丑"})"});
    const std::string without = Session(setup, false, ruby);
    Session(setup, true, Steps({R"({"step": "cancel-progress", "title": "Ruby", "position": 1})", ruby}));
    EXPECT_EQ(LastStep(), "Fit TextFrame Width");
    Play(ruby);
    EXPECT_EQ(Shown(), without);
    EXPECT_EQ(LastStep(), "delete cr");
}

}  // namespace
