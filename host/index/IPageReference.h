#pragma once
#include "host/base/HostAPI.h"
// A page reference: a place in a story that a topic refers to. It puts no
// character into the text: the story keeps where it stands and moves it with
// every edit before it, so that it always marks the same text.
#include "host/base/SelectionTypes.h"
#include "host/base/UIDRef.h"
#include "host/core/IPMUnknown.h"
#include "host/index/IndexIDs.h"

class IPageReference : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IPAGEREFERENCE;
    virtual UID GetTopic() const = 0;
    virtual UIDRef GetStory() const = 0;
    // Where it stands now; (-1, -1) when its story no longer holds it.
    virtual RangeData GetRange() const = 0;
    // The page of the frame that shows its start; kInvalidUID when no frame
    // shows it (overset text, a story without frames) or the frame lies on
    // no page.
    virtual UID GetPage() const = 0;

    // Set once by the add-page-reference command.
    virtual void Init(UID topic, UID story) = 0;
};

// Page numbers as the index prints them.
namespace HOST_API PageReferences {
// The page's number in the document (1 for its first page); 0 for none.
int32_t PageNumber(const UIDRef& page);
}  // namespace PageReferences
