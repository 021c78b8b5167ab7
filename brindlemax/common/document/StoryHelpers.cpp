/*
 * Finds the spread of a story through the hierarchy of the page item that holds it, and styles a
 * range with one call on the text model, where the strand decides between a character and a
 * paragraph style.
 */
#include "brindlemax/common/document/StoryHelpers.h"

#include "host/core/InterfacePtr.h"
#include "host/document/IHierarchy.h"
#include "host/document/IMasterSpread.h"
#include "host/document/Utils.h"
#include "host/text/ITextFrame.h"
#include "host/text/ITextModel.h"

bool16 IsMasterPageStory(const UIDRef& story) {
    Utils<ITextUtils> text;
    const UIDRef item = text ? text->GetStoryPageItem(story) : kInvalidUIDRef;
    InterfacePtr<IHierarchy> h{Instantiate<IHierarchy>(item)};
    if (!h) return 0;
    return bool(InterfacePtr<IMasterSpread>{Instantiate<IMasterSpread>({item.GetDataBase(), h->GetSpreadUID()})});
}

ErrorCode ApplyStyleToRange(ITextModel* story, UID style, const RangeData& range, ClassID strand) {
    if (!story || (strand != kCharAttrStrandBoss && strand != kParaAttrStrandBoss)) return kFailure;
    // The attribute list goes in empty, so the style is the sole thing handed over.
    return story->ApplyAttributes(range, {}, style, strand == kParaAttrStrandBoss);
}
