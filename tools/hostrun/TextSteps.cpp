#include "tools/hostrun/TextSteps.h"
#include "tools/hostrun/StepArgs.h"

#include <boost/json.hpp>

#include <iostream>

#include "host/core/InterfacePtr.h"
#include "host/document/IDocumentList.h"
#include "host/document/IPageItemName.h"
#include "host/selection/ISelection.h"
#include "host/text/ITextFrame.h"
#include "host/text/ITextModel.h"

namespace json = boost::json;
using namespace steps;

const char* const kTextStepsHelp = R"(text steps (frames by name):
  {"step": "set-text", "item": "a", "text": "..."}   replaces the story's text ("\r" ends a paragraph)
  {"step": "select-text", "item": "a", "start": 0, "end": 3}
  {"step": "print-text", "item": "a"}                prints the story and what each of its frames shows
)";

namespace {

// The text frame of that name in the front document, and its text-frame object.
bool FindFrame(const std::string& name, UIDRef* item, InterfacePtr<ITextFrameColumn>* frame) {
    IDocumentList* list = GetDocumentList();
    IDocument* doc = list ? list->GetFrontDocument() : nullptr;
    IDataBase* db = doc ? GetDataBase(doc) : nullptr;
    for (UID u : db ? db->GetUIDs() : std::vector<UID>()) {
        InterfacePtr<IPageItemName> n{Instantiate<IPageItemName>({db, u})};
        if (!n || n->GetName() != WideString(name)) continue;
        *item = {db, u};
        frame->reset(Instantiate<ITextFrameColumn>({db, TextFrames::GetTextFrameUID(*item)}));
        return bool(*frame);
    }
    return false;
}

std::string Visible(const WideString& text) {
    std::string out;
    for (char c : text.ToUTF8()) out += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
    return out;
}

}  // namespace

int PlayTextStep(const json::object& step, std::ostream& out) {
    std::string kind = Text(step, "step");
    if (kind != "set-text" && kind != "select-text" && kind != "print-text") return -1;
    UIDRef item;
    InterfacePtr<ITextFrameColumn> frame;
    if (!FindFrame(Text(step, "item"), &item, &frame)) return Fail("no text frame named \"" + Text(step, "item") + "\"");
    InterfacePtr<ITextModel> model(frame->QueryTextModel());
    if (!model) return Fail("the frame has no story");
    UIDRef story(item.GetDataBase(), frame->GetStoryUID());
    if (kind == "set-text") {
        WideString text(Text(step, "text"));
        return model->Replace(0, model->GetPrimaryStoryThreadSpan() - 1, text) == kSuccess ? 0 : Fail("cannot set the text");
    }
    if (kind == "select-text") {
        auto number = [&](const char* key) {
            const json::value* v = step.if_contains(key);
            return v && v->is_number() ? v->to_number<int32_t>() : 0;
        };
        RangeData range = model->ClipRange(RangeData(number("start"), number("end")));
        GetSelectionState()->SelectText(story, range);
        out << "Selected [" << range.start << ", " << range.end << ")\n";
        return 0;
    }
    out << "Story: " << Visible(model->GetText(0, model->TotalLength())) << "\n";
    InterfacePtr<IFrameList> frames{Instantiate<IFrameList>(story)};
    for (int32_t i = 0; frames && i < frames->GetFrameCount(); ++i) {
        InterfacePtr<ITextFrameColumn> f{Instantiate<ITextFrameColumn>({item.GetDataBase(), frames->GetNthFrameUID(i)})};
        InterfacePtr<IPageItemName> n{Instantiate<IPageItemName>({item.GetDataBase(), f->GetPageItemUID()})};
        out << "  frame " << (n ? n->GetName().ToUTF8() : "") << ": "
            << Visible(model->GetText(f->TextStart(), f->TextSpan())) << "\n";
    }
    return 0;
}
