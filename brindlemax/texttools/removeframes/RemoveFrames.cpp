/*
 * Deletes the page items that hold the text of short stories once OK is pressed in the dialog.
 * Update passes the work to RemoveShortStoryFrames inside one command sequence, which receives its
 * result code. That function reads the limit, walks the stories from last to first, and for each
 * one within the limit gathers its items before deleting them one by one.
 */
#include "brindlemax/texttools/removeframes/RemoveFrames.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/document/CommandSequence.h"
#include "brindlemax/common/document/DocumentHelpers.h"
#include "brindlemax/common/document/PageItemHelpers.h"
#include "brindlemax/common/document/StoryHelpers.h"
#include "host/alerts/RangeProgressBar.h"
#include "host/core/Factory.h"
#include "host/core/InterfacePtr.h"
#include "host/document/IHierarchy.h"
#include "host/text/ITextModel.h"
#include "host/ui/IControlView.h"
#include "host/ui/IWidgetData.h"
#include "host/ui/UIIDs.h"

namespace {

// The number typed, truncated toward zero into 32 bits; false for no number.
bool MaxLength(const ITextValue* value, int32_t& n) {
    const PMReal real = value->GetTextAsValue(0, 0);
    if (std::isnan(real)) return false;
    // The clamp comes before the cast because converting a value outside the 32-bit range is
    // undefined; NaN is dealt with above since a clamp would let it through. So 12.9 gives 12,
    // -0.5 gives 0 and 5000000000 gives 2147483647.
    n = int32_t(std::clamp<PMReal>(real, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    return true;
}

// The page items of the story's frames, in thread order.
UIDList FrameItems(const ITextModel* model, IDataBase* db) {
    UIDList items(db);
    InterfacePtr<IFrameList> frames(model, IID_IFRAMELIST);
    for (int32_t i = 0; frames && i < frames->GetFrameCount(); ++i) {
        InterfacePtr<IHierarchy> frame{Instantiate<IHierarchy>({db, frames->GetNthFrameUID(i)})};
        // What is listed is each frame's parent in the hierarchy, since that is the item to
        // delete; a frame without a parent is left out. A story without a frame list gives an
        // empty list.
        if (frame && frame->GetParentUID() != kInvalidUID) items.Append(frame->GetParentUID());
    }
    return items;
}

}  // namespace

void removeFramesDialogObserver::Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) {
    // OK closes the dialog, and with it this observer's boss; keep it for the run.
    InterfacePtr<IPMUnknown> self(this, IID_IOBSERVER);
    CDialogObserver::Update(change, subject, protocol, changedBy);
    InterfacePtr<IControlView> view(subject, IID_ICONTROLVIEW);
    IPanelControlData* panel = GetPanelControlData();
    if (!view || !panel || view->GetWidgetID() != kOKButtonWidgetID || change != kTrueStateMessage) return;
    RunInCommandSequence([&] { return RemoveShortStoryFrames(panel); }, PMString("remove"));
}

int32_t RemoveShortStoryFrames(IPanelControlData* panel) {
    InterfacePtr<ITextValue> value(panel ? panel->FindWidget(kBrindlemaxRemoveFramesMaxLengthWidgetID) : nullptr,
                                   IID_ITEXTVALUE);
    if (!value) return 1;
    int32_t n = 0;
    if (!MaxLength(value.get(), n)) return 0;
    IDocument* document = GetFrontDocument();
    InterfacePtr<IStoryList> stories(document, IID_ISTORYLIST);
    if (!document || !stories) return 1;
    IDataBase* db = GetDataBase(document);
    const int32_t count = stories->GetUserAccessibleStoryCount();
    RangeProgressBar bar(PMString("chuli"), 0, count, true);
    // The count is read once, so the walk goes downwards: should a deletion take a story off the
    // list, the lower indexes still to be visited stay valid.
    for (int32_t i = count - 1; i >= 0; --i) {
        // The bar rises while the index falls: of 3 stories, index 2 shows 1 and index 0 shows 3.
        bar.SetPosition(count - i);
        if (bar.WasCancelled()) return 1;
        const UIDRef story = stories->GetNthUserAccessibleStoryUID(i);
        InterfacePtr<ITextModel> model{Instantiate<ITextModel>(story)};
        // The limit is inclusive, by the model's own length: with 5 typed, a story of length 5
        // loses its frames and one of 6 keeps them. A negative number matches no story.
        if (!model || IsMasterPageStory(story) || n < model->TotalLength()) continue;
        const UIDList items = FrameItems(model.get(), db);
        // The items are already collected, so the model is released here and no reference to it is
        // held while its frames are deleted.
        model.reset();
        for (int32_t k = items.Length() - 1; k >= 0; --k)
            if (ErrorCode e = DeleteItems(UIDList(items.GetRef(k))); e != kSuccess) return e;
    }
    return 0;
}

HOST_IMPLEMENTATION(RemoveFramesDialogController, kBrindlemaxRemoveFramesDialogControllerImpl);
HOST_IMPLEMENTATION(removeFramesDialogObserver, kBrindlemaxRemoveFramesDialogObserverImpl);
