/*
 * Places a file into an existing frame in a fixed order: remove what the frame holds, import over
 * its pasteboard bounds, then fit frame and content as the option asks. A result of 0 means no
 * error was reported, which includes an item turned away at the start.
 */
#include "brindlemax/common/document/PlaceFile.h"

#include "brindlemax/common/document/PageItemHelpers.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommandUtils.h"
#include "host/core/InterfacePtr.h"
#include "host/document/IGeometry.h"
#include "host/document/IHierarchy.h"
#include "host/document/TransformUtils.h"
#include "host/document/Utils.h"
#include "host/links/IPlaceFile.h"
#include "host/text/ITextFrame.h"

int32_t PlaceFileInFrame(const UIDRef& item, const IDFile& file, UIDRef* placed, int32_t option) {
    InterfacePtr<IHierarchy> h{Instantiate<IHierarchy>(item)};
    // A group, or an item without a hierarchy, is left as it is and reported as 0, with placed
    // unwritten.
    if (!h || item.GetDataBase()->GetClass(item.GetUID()) == kGroupItemBoss) return 0;
    if (h->GetChildCount() > 0) {
        UIDList children(item.GetDataBase());
        // The children are gathered before the delete, so removing them cannot shift the indices
        // being read.
        for (int32_t i = 0; i < h->GetChildCount(); ++i) children.Append(h->GetChildUID(i));
        DeleteItems(children);  // what fails here, the place fails too
    }
    InterfacePtr<ICommand> place{CmdUtils::CreateCommand(kImportAndPlaceCmdBoss)};
    if (!place) return 1;
    InterfacePtr<IGeometry> g{Instantiate<IGeometry>(item)};
    if (!g) return 1;
    const PMRect bounds = g->GetBoundingBox(InnerToPasteboardMatrix(item));
    InterfacePtr<IPlaceData> where(place.get(), IID_IPLACEDATA);
    InterfacePtr<IImportData> what(place.get(), IID_IIMPORTDATA);
    Utils<IURIUtils> uris;
    if (!where || !what || !uris) return 1;
    where->Set(item, bounds.GetPoint(4), bounds.GetPoint(6), 0, 1);  // top left, bottom right
    URI uri;
    uris->IDFileToURI(file, uri);
    what->Set(item.GetDataBase(), uri, 0, 0, 0, 0);
    if (CmdUtils::ProcessCommand(place) != kSuccess) return 1;
    const UIDList& made = place->GetItemList();
    // An import that does not yield a graphic frame is reported as 1, although the command has
    // already run.
    if (made.IsEmpty() || !InterfacePtr<IGraphicFrameData>{Instantiate<IGraphicFrameData>(made.GetRef(0))}) return 1;
    // Written before fitting, so the caller has the frame even when the fitting fails.
    if (placed) *placed = made.GetRef(0);
    Utils<IFrameFittingUtils> fitting;
    if (!fitting) return 1;
    const UIDList frame(made.GetRef(0));
    // Any other option, such as -1, leaves the content as it was placed.
    switch (option) {
    case 0: return fitting->FitContentProportionally(frame);
    case 1: return fitting->CenterContentInFrame(frame);
    case 2: return fitting->FitFrameToContent(frame);
    case 3: return fitting->FitContentToFrame(frame);
    default: return 0;
    }
}
