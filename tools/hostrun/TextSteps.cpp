// Session-script steps on text: put text into a frame, select a range of a
// frame's story, print a story and what each of its frames shows.
#include "host/document/IPageItemName.h"
#include "host/document/Utils.h"
#include "host/selection/ISelection.h"
#include "host/text/ITextFrame.h"
#include "tools/hostrun/DocumentSteps.h"
#include "tools/hostrun/Step.h"

namespace hostrun {

namespace {

// Each carriage return or line feed becomes a backslash and a letter, so a text of several
// paragraphs prints on one line. Going byte by byte is enough, because in UTF-8 neither value
// occurs inside a longer character.
std::string Visible(const WideString& text) {
    std::string out;
    for (char c : text.ToUTF8())
        out += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
    return out;
}

void SetText(Step& step) {
    InterfacePtr<ITextModel> model = NamedStory(step.Text("item"));
    const WideString text(step.Text("text"));
    // The range stops one short of the primary thread's span: with a span of 12 it covers [0, 11),
    // and the story's last character stays.
    if (model->Replace(0, model->GetPrimaryStoryThreadSpan() - 1, text) != kSuccess)
        throw StepError("the story does not take the text");
}
HOSTRUN_EDIT_STEP("set-text", SetText, R"("item": "a", "text": "..."
replaces the story of the text frame ("\r" ends a paragraph))");

void SelectText(Step& step) {
    UIDRef story;
    InterfacePtr<ITextModel> model = NamedStory(step.Text("item"), &story);
    const int32_t start = step.Int("start", 0, INT32_MAX);
    // The start just read is the least end accepted, so the start must be read first. An end equal
    // to it gives an empty range.
    const int32_t end = step.Int("end", start, INT32_MAX);
    // The clipped range is both selected and printed, so the output can differ from the numbers in
    // the step.
    const RangeData range = model->ClipRange(RangeData(start, end));
    GetSelectionState()->SelectText(story, range);
    step.out << "Selected [" << range.start << ", " << range.end << ")\n";
}
HOSTRUN_STEP("select-text", SelectText, R"("item": "a", "start": 0, "end": 3
selects [start, end) of the frame's story, clipped to its text)");

void PrintText(Step& step) {
    UIDRef story;
    InterfacePtr<ITextModel> model = NamedStory(step.Text("item"), &story);
    step.out << "Story: " << Visible(model->GetText(0, model->TotalLength())) << "\n";
    InterfacePtr<IFrameList> frames{Instantiate<IFrameList>(story)};
    // Without a frame list the loop does not run, and the step prints the story line alone.
    for (int32_t i = 0; frames && i < frames->GetFrameCount(); ++i) {
        InterfacePtr<ITextFrameColumn> f{
            Instantiate<ITextFrameColumn>({story.GetDataBase(), frames->GetNthFrameUID(i)})};
        InterfacePtr<IPageItemName> n{Instantiate<IPageItemName>({story.GetDataBase(), f->GetPageItemUID()})};
        // A frame without a name still gets its line, with nothing between "frame" and the colon.
        step.out << "  frame " << (n ? n->GetName().ToUTF8() : "") << ": "
                 << Visible(model->GetText(f->TextStart(), f->TextSpan())) << "\n";
    }
}
HOSTRUN_STEP("print-text", PrintText, R"("item": "a"
prints the frame's story and what each of its frames shows)");

}  // namespace

}  // namespace hostrun
