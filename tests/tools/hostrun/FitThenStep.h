#pragma once
// The editing sessions' "fit-then" step: Fit TextFrame Width on some frames,
// then a tool, which must leave the frames the text that the same tool
// leaves on the same breaks typed by hand (the tool sees them either way;
// "delete cr" comes after it), each without the breaks.
#include <boost/json.hpp>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "brindlemax/common/BrindlemaxIDs.h"
#include "host/document/IDocumentList.h"
#include "host/text/ITextModel.h"
#include "tools/hostrun/DocumentSteps.h"
#include "tools/hostrun/Step.h"

// The runner's steps a "fit-then" stands for: the frames selected and
// fitted, then the tool's steps.
inline std::vector<boost::json::object> FitThenSteps(const boost::json::object& fitThen) {
    std::vector<boost::json::object> steps = {{{"step", "select"}, {"items", fitThen.at("items")}},
                                              {{"step", "action"}, {"name", "kBrindlemaxFitTextFrameWidthActionID"}}};
    for (const boost::json::value& v : fitThen.at("tool").as_array()) steps.push_back(v.as_object());
    return steps;
}

// The line breaks of the story that carry a fit's mark: index and mark, in order.
inline std::vector<std::pair<int32_t, std::u16string>> FittedBreaksOf(ITextModel* story) {
    std::vector<std::pair<int32_t, std::u16string>> breaks;
    InterfacePtr<IAttributeStrand> runs(
        static_cast<IAttributeStrand*>(story->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
    runs->VisitRuns(0, story->TotalLength(), [&](int32_t start, const AttributeRun& run) {
        const auto mark = run.overrides.find(kBrindlemaxFittedBreakAttrBoss);
        const WideString* value = mark == run.overrides.end() ? nullptr : std::get_if<WideString>(&mark->second);
        for (int32_t i = start; value && i < start + run.length; ++i)
            if (story->GetCodePoint(i) == kTextChar_LF) breaks.emplace_back(i, value->str());
        return true;
    });
    return breaks;
}

// The text of each named frame's story in the front document, without the
// line breaks that carry one of the marks; the marks it holds in `marks`.
inline std::map<std::string, std::u16string> FitThenTexts(const std::vector<std::string>& frames,
                                                          const std::set<std::u16string>& leftOut = {},
                                                          std::set<std::u16string>* marks = nullptr) {
    std::map<std::string, std::u16string> texts;
    for (const std::string& name : frames) try {
            InterfacePtr<ITextModel> story = hostrun::NamedStory(name);
            std::u16string text = story->GetText(0, story->TotalLength()).str();
            const auto breaks = FittedBreaksOf(story.get());
            for (auto b = breaks.rbegin(); b != breaks.rend(); ++b) {
                if (marks) marks->insert(b->second);
                if (leftOut.count(b->second)) text.erase(size_t(b->first), 1);
            }
            texts[name] = std::move(text);
        } catch (const hostrun::StepError&) {
            // no frame of that name
        }
    return texts;
}

// Plays a "fit-then" on the front document: first on a copy opened from its
// file, fitted, saved and opened again (so that no record answers its
// breaks, which stay as if typed by hand), its tool (a step error there is
// the step's, with nothing changed); then the fit and the tool on the
// document. The problem when the texts, each without its fit's breaks, differ.
inline std::string PlayFitThen(const boost::json::object& fitThen, const std::vector<std::string>& frames,
                               std::ostream& out, const std::filesystem::path& folder) {
    auto play = [&](const boost::json::object& step) {
        hostrun::PlayStep(*hostrun::FindStep(std::string(step.at("step").as_string())), step, out);
    };
    // Plays the fit's steps (and the tool's, when asked); the marks the fit brought.
    auto fit = [&](bool tool) {
        std::set<std::u16string> before, marks;
        FitThenTexts(frames, {}, &before);
        for (const boost::json::object& step : FitThenSteps(fitThen)) {
            if (!tool && step.at("step") != "select" && step.at("step") != "action") break;
            play(step);
            if (step.at("step") == "action") {
                FitThenTexts(frames, {}, &marks);
                for (const std::u16string& mark : before) marks.erase(mark);
            }
        }
        return marks;
    };
    IDocumentList* list = GetDocumentList();
    IDocument* doc = list->GetFrontDocument();
    if (!doc) throw hostrun::StepError("no document is open");
    std::string error;
    if (!list->SaveDocument(doc, folder / "fit-copy.json", &error)) return "saving failed: " + error;
    IDocument* copy = list->OpenDocument(folder / "fit-copy.json", &error);
    if (!copy) return "the saved document does not open: " + error;
    list->SetFrontDocument(copy);
    std::set<std::u16string> byHand;
    try {
        byHand = fit(false);
    } catch (const hostrun::StepError&) {
        list->CloseDocument(copy);
        list->SetFrontDocument(doc);
        throw;
    }
    const bool saved = list->SaveDocument(copy, folder / "fit-copy.json", &error);
    list->CloseDocument(copy);
    copy = saved ? list->OpenDocument(folder / "fit-copy.json", &error) : nullptr;
    if (!copy) {
        list->SetFrontDocument(doc);
        return "the fitted copy does not save and open: " + error;
    }
    list->SetFrontDocument(copy);
    std::map<std::string, std::u16string> expected;
    try {
        for (const boost::json::value& v : fitThen.at("tool").as_array()) play(v.as_object());
        expected = FitThenTexts(frames, byHand);
    } catch (const hostrun::StepError&) {
        list->CloseDocument(copy);
        list->SetFrontDocument(doc);
        throw;
    }
    list->CloseDocument(copy);
    list->SetFrontDocument(doc);
    const std::map<std::string, std::u16string> with = FitThenTexts(frames, fit(true));
    for (const auto& [name, text] : expected)
        if (with.count(name) && with.at(name) != text)
            return "after Fit TextFrame Width the tool left frame " + name + " with \"" +
                   WideString(with.at(name)).ToUTF8() + "\", with the same breaks typed by hand \"" +
                   WideString(text).ToUTF8() + "\"";
    return {};
}
