// Session-script steps around the tool palette: hovering for tips, the mouse
// wheel and keys, the idle clock and application flags, fonts in text,
// page-item adornments, the host's log and scripts, and the local code-hosting server.
#include <boost/json.hpp>

#include <algorithm>

#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/HostLog.h"
#include "host/core/detail/IdleClock.h"
#include "host/document/IDocumentList.h"
#include "host/document/IPageItemAdornments.h"
#include "host/files/FileContents.h"
#include "host/scripting/IScriptUtils.h"
#include "host/text/IUsedFontList.h"
#include "host/ui/detail/UIDriver.h"
#include "tools/hostrun/DocumentSteps.h"
#include "tools/hostrun/LocalServer.h"
#include "tools/hostrun/Step.h"

namespace hostrun {

namespace {

// Turns a failed driver action into a step error that carries the driver's own explanation.
void Check(const uidriver::Result& result) {
    if (!result) throw StepError(result.Problem());
}

// The tip is printed only after the hover has succeeded; a widget that cannot be hovered over
// fails the step instead.
void Hover(Step& step) {
    std::string tip;
    Check(uidriver::Hover(nullptr, step.Id<WidgetID>("widget"), &tip));
    step.out << "Tip: " << tip << "\n";
}
HOSTRUN_STEP("hover", Hover, R"("widget": W
holds the mouse over a widget of an open dialog or shown panel and prints its tip)");

void Wheel(Step& step) {
    bool handled = false;
    Check(uidriver::TurnWheel(nullptr, step.Id<WidgetID>("widget"), PMPoint(0, step.Number("amount", -100, 100)),
                              step.Bool("modifier", false), &handled));
    // The driver can succeed in turning the wheel while nothing reacts to it, and this step counts
    // that as a failure too.
    if (!handled) throw StepError("the wheel was not handled");
}
HOSTRUN_STEP("wheel", Wheel, R"("widget": W, "amount": -1.0, "modifier": false
turns the mouse wheel over a widget (amount in lines, positive toward the top; the modifier takes larger steps))");

// Unlike the wheel step, a key that the widget does not keep is a normal outcome and is printed,
// so a script can check for either.
void PressKey(Step& step) {
    bool handled = false;
    Check(uidriver::PressKey(nullptr, step.Id<WidgetID>("widget"), step.Int("key", 0, 0xFFFF), &handled));
    step.out << "Key " << (handled ? "kept" : "passed on") << "\n";
}
HOSTRUN_STEP("press-key", PressKey, R"("widget": W, "key": 65
presses a key while the widget has the focus; prints whether it was kept or passed on)");

void Idle(Step& step) {
    // The clock's list of runs grows from step to step, so the count before advancing marks where
    // this step's runs begin: with 4 before and 6 after, entries 4 and 5 are printed.
    const size_t before = idleclock::Runs().size();
    idleclock::Advance(uint32_t(step.Int("ms", 0, 3600000)));
    for (size_t i = before; i < idleclock::Runs().size(); ++i) {
        const idleclock::Run& r = idleclock::Runs()[i];
        // The answer is the task's wait in milliseconds, except for one reserved value that means
        // waiting for a change of the application flags.
        step.out << "Idle " << r.at << " ms: " << r.task << " -> "
                 << (r.answer == 0xFFFFFFFE ? std::string("when the flags change") : std::to_string(r.answer) + " ms")
                 << "\n";
    }
}
HOSTRUN_STEP("idle", Idle, R"("ms": 3000
lets the idle clock advance, running the idle tasks whose time comes; prints each run)");

// The flags are bits and may be added: 5 is a modal dialog while in the background.
void AppFlags(Step& step) { idleclock::SetAppFlags(uint32_t(step.Int("flags", 0, 0xFFFF))); }
HOSTRUN_STEP("app-flags", AppFlags, R"("flags": 2
sets the application flags (1 modal dialog, 2 user active, 4 in background, 8 mouse tracking))");

void TimeLeft(Step& step) {
    std::vector<uint32_t> answers;
    // Negative values are raised to 0 first, because converting a negative double to an unsigned
    // integer is undefined; fractions are cut off, so 2.7 becomes 2.
    for (double v : step.Numbers("answers")) answers.push_back(uint32_t(std::max(0.0, v)));
    idleclock::SetTimeLeft(answers);
}
HOSTRUN_STEP("time-left", TimeLeft, R"("answers": [5, 0]
what the idle timer answers, query by query in each run ([] runs tasks without a timer))");

void SetFont(Step& step) {
    UIDRef story;
    NamedStory(step.Text("item"), &story);
    const int32_t start = step.Int("start", 0, 1 << 30), end = step.Int("end", 0, 1 << 30);
    // The end is exclusive and the call takes a length: start 2 and end 5 change three characters.
    if (DocumentFonts::SetFont(story, start, end - start, PMString(step.Text("family").c_str()),
                               PMString(step.Text("style").c_str())) != kSuccess)
        throw StepError("the story does not take the font there");
}
HOSTRUN_EDIT_STEP("set-font", SetFont, R"("item": "a", "start": 0, "end": 3, "family": "Brindle Serif", "style": "Bold"
sets the font family and style of a range of the frame's story)");

void UsedFonts(Step& step) {
    IDataBase* db = FrontDataBase();
    InterfacePtr<IUsedFontList> used{Instantiate<IUsedFontList>(UIDRef(db, db->GetRootUID()))};
    if (!used) throw StepError("the document has no used-font list");
    // The list is brought up to date before it is read, so the families and styles printed reflect
    // the text as it is now.
    used->UpdateUsedFonts();
    for (int32_t f = 0; f < used->GetFamilyCount(); ++f) {
        InterfacePtr<IDocFontFamily> family{Instantiate<IDocFontFamily>(UIDRef(db, used->GetNthFamilyUID(f)))};
        // A family that cannot be instantiated is shown as "?", which keeps its styles in the
        // output.
        step.out << "Font family " << (family ? family->GetFamilyName().GetUTF8String() : "?") << ":";
        for (const PMString& style : used->GetNthFamilyStyles(f)) step.out << " " << style.GetUTF8String();
        step.out << "\n";
    }
}
HOSTRUN_STEP("used-fonts", UsedFonts, R"(
prints the font families and styles the front document's text uses)");

void Adornments(Step& step) {
    InterfacePtr<IPageItemAdornmentList> list{Instantiate<IPageItemAdornmentList>(NamedItem(step.Text("item")))};
    if (!list) throw StepError("the item has no adornments list");
    step.out << "Adornments of " << step.Text("item") << ":";
    // The same -1 goes to the count and to the lookup, so that n runs over the same selection in
    // both.
    for (int32_t n = 0; n < list->GetAdornmentCount(-1); ++n) {
        // Room for "0x", the eight digits of a 32-bit value and the terminator.
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%X", list->GetNthAdornmentClass(-1, n).Get());
        step.out << " " << hex;
    }
    step.out << "\n";
}
HOSTRUN_STEP("adornments", Adornments, R"("item": "a"
prints the classes of the page item's adornments)");

void Log(Step& step) {
    for (const std::string& line : hostlog::Lines()) step.out << "Host log: " << line << "\n";
    // Cleared after printing, so each line appears in one step's output only.
    hostlog::Clear();
}
HOSTRUN_STEP("host-log", Log, R"(
prints what the host did not do and why since the last time, and clears it)");

void PublishVersion(Step& step) {
    // Start sets the version text itself, so a text given without a running server would have no
    // effect.
    if (!LocalServer::Running()) throw StepError("the script has no \"local-server\"");
    // Takes effect with the next GET request; replies already sent keep the earlier text.
    LocalServer::SetVersionText(step.Text("text"));
}
HOSTRUN_STEP("publish-version", PublishVersion, R"("text": "BM20240823"
the version text the local code-hosting server publishes from now on)");

void ServerLog(Step& step) {
    if (!LocalServer::Running()) throw StepError("the script has no \"local-server\"");
    // TakeLog empties the log as it returns it, so a second "server-log" prints just the requests
    // made in between.
    for (const std::string& line : LocalServer::TakeLog()) step.out << "Server: " << line << "\n";
}
HOSTRUN_STEP("server-log", ServerLog, R"(
prints what the local code-hosting server was asked since the last time (comment bodies in full))");

// How many of the host's script runs "script-log" has printed.
size_t gScriptsPrinted = 0;

// The host's records are not cleared here; gScriptsPrinted remembers how far earlier steps have
// printed.
void ScriptLog(Step& step) {
    InterfacePtr<IScriptUtils> scripts(GetExecutionContextSession(), IID_ISCRIPTUTILS);
    if (!scripts) throw StepError("the host has no script utility");
    const auto& records = scripts->GetRecords();
    // The minimum covers a record list shorter than the remembered count: with 5 printed and 3
    // records left, the loop starts at 3, prints nothing, and the count falls back to 3.
    for (size_t i = std::min(gScriptsPrinted, records.size()); i < records.size(); ++i) {
        std::string text;
        // Line breaks are written as visible escapes, so a script of several lines takes one line
        // of output.
        for (const char c : records[i].script)
            text += c == '\n' ? std::string("\\n") : c == '\r' ? std::string("\\r") : std::string(1, c);
        step.out << "Script (" << records[i].engine << ", " << records[i].result << "): " << text << "\n";
    }
    gScriptsPrinted = records.size();
}
HOSTRUN_STEP("script-log", ScriptLog, R"(
prints the host scripts run since the last time (engine, result, text; a web page opens as one))");

}  // namespace

}  // namespace hostrun

namespace hostrun {

namespace {

void WriteFile(Step& step) {
    const std::filesystem::path file = OutputFile(step.Text("file"));
    // The folders in the given name are made first, so "fonts/a.otf" works before "fonts" exists;
    // folders already there are left alone.
    std::filesystem::create_directories(file.parent_path());
    std::string error;
    if (!ReplaceFileContents(file, step.Text("text"), &error)) throw StepError(error);
}
HOSTRUN_STEP("write-file", WriteFile, R"("file": "fonts/a.otf", "text": "..."
writes a file in the output folder (a font file, a list file))");

}  // namespace

}  // namespace hostrun

namespace hostrun {

namespace {

void CloseDocument(Step& step) {
    IDataBase* db = FrontDataBase();
    // The document is reached through the root UID of the front database.
    InterfacePtr<IDocument> doc{Instantiate<IDocument>(UIDRef(db, db->GetRootUID()))};
    GetDocumentList()->CloseDocument(doc);
    // The count is read from the document list after the close, and the closed document's database
    // is not used again.
    step.out << "Open documents: " << GetDocumentList()->GetDocCount() << "\n";
}
HOSTRUN_STEP("close-document", CloseDocument, R"(
closes the front document)");

}  // namespace

}  // namespace hostrun
