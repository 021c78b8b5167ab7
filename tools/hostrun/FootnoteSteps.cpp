// Session-script steps on footnotes and anchored page items: make a
// footnote, anchor a named item in a story, set the footnote separator,
// print a story's notes.
#include "host/document/IDocument.h"
#include "host/text/IAnchoredItems.h"
#include "host/text/IFootnotes.h"
#include "tools/hostrun/DocumentSteps.h"
#include "tools/hostrun/Step.h"

namespace hostrun {

namespace {

void InsertFootnote(Step& step) {
    UIDRef story;
    InterfacePtr<ITextModel> model = NamedStory(step.Text("item"), &story);
    // The last index allowed is one short of the span, so the reference goes in before the story's
    // last character and never after it: a span of 6 allows 0 to 5.
    const int32_t index = step.Int("index", 0, model->GetPrimaryStoryThreadSpan() - 1);
    // A refused insertion shows as a reference that is not in the database. RefusedAt then throws,
    // choosing its words by whether the index splits a surrogate pair.
    if (!Footnotes::InsertFootnote(story, index, WideString(step.Text("text"))).ExistsInDB())
        RefusedAt(model.get(), index, "no footnote may stand there");
}
HOSTRUN_EDIT_STEP("insert-footnote", InsertFootnote, R"("item": "a", "index": 3, "text": "..."
inserts a footnote reference at the index of the frame's story, the note holding the text)");

void AnchorItem(Step& step) {
    UIDRef story;
    InterfacePtr<ITextModel> model = NamedStory(step.Text("item"), &story);
    const int32_t index = step.Int("index", 0, model->GetPrimaryStoryThreadSpan() - 1);
    // The object is looked up by name before anything is changed, so an unknown name ends the step
    // with the story untouched.
    const UIDRef object = NamedItem(step.Text("object"));
    if (!AnchoredItems::AnchorItem(story, index, object).ExistsInDB())
        RefusedAt(model.get(), index, "the item cannot be anchored there");
}
HOSTRUN_EDIT_STEP("anchor-item", AnchorItem, R"("item": "a", "index": 3, "object": "box"
anchors the named page item at a new U+FFFC at the index of the frame's story)");

void SetSeparator(Step& step) {
    IDataBase* db = FrontDataBase();
    // The options sit on the database's root object, so the separator holds for the whole document
    // and not for one story.
    InterfacePtr<IFootnoteOptions> options{Instantiate<IFootnoteOptions>({db, db->GetRootUID()})};
    if (!options) throw StepError("the document has no footnote options");
    options->SetSeparator(WideString(step.Text("separator")));
}
HOSTRUN_EDIT_STEP("footnote-separator", SetSeparator, R"("separator": ". "
sets what stands between a footnote's number and its text (a tab unless set))");

void PrintFootnotes(Step& step) {
    UIDRef story;
    InterfacePtr<ITextModel> model = NamedStory(step.Text("item"), &story);
    int32_t n = 0;
    for (UID u : Footnotes::StoryFootnotes(story)) {
        InterfacePtr<IFootnoteText> note{Instantiate<IFootnoteText>({story.GetDataBase(), u})};
        // The reference is another interface on the same note object, which is why it is queried
        // from the note and not instantiated from a UID of its own.
        InterfacePtr<IFootnoteReference> ref(note.get(), IID_IFOOTNOTEREFERENCE);
        // The note's text is read from the same story model as the main text. Leaving out its
        // first and last characters makes the output begin with the separator: a note at index 40
        // with length 9 prints the 7 characters from 41 to 47.
        step.out << "  note " << ++n << " at " << ref->GetReferenceIndex() << ": "
                 << model->GetText(note->GetFirstIndex() + 1, note->GetLength() - 2).ToUTF8() << "\n";
    }
    step.out << "Footnotes: " << n << "\n";
}
HOSTRUN_STEP("print-footnotes", PrintFootnotes, R"("item": "a"
prints each footnote of the frame's story: where its reference stands and its separator and text)");

}  // namespace

}  // namespace hostrun
