// Page items anchored in a story's main text: the holder at the anchor, the
// anchor command and what a deleted anchor takes along.
#include <set>

#include "host/commands/CmdUtils.h"
#include "host/commands/Command.h"
#include "host/commands/ICommandData.h"
#include "host/commands/detail/EditStep.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/DocumentIDs.h"
#include "host/document/IHierarchy.h"
#include "host/document/IKeyedData.h"
#include "host/document/detail/DocumentBuilder.h"
#include "host/document/detail/PageItemHooks.h"
#include "host/document/detail/TreeLevels.h"
#include "host/text/IAnchoredItems.h"
#include "host/text/ITextFrame.h"
#include "host/text/ITextModel.h"
#include "host/text/detail/AnchoredObjects.h"

namespace {

bool IsHolder(IDataBase* db, UID object) {
    return db && object != kInvalidUID && db->GetClass(object) == kAnchoredObjectBoss;
}

void RemoveHolder(const UIDRef& story, UID object) {
    IDataBase* db = story.GetDataBase();
    if (!IsHolder(db, object)) return;
    // The holder is the item's parent: deleting it takes the item and, for a
    // text frame left without frames, its story along.
    DeletePageItem({db, object});
}

// An item anchored in copied text: the item itself, copied when the text is
// pasted (so the text goes in before it leaves where it moves), and the keyed
// data of its holder.
struct HolderCopy final : AnchoredObjectCopy {
    UIDRef item;
    std::vector<std::pair<PersistKey, std::vector<uint8_t>>> keyed;
};

std::shared_ptr<const AnchoredObjectCopy> CopyHolder(const UIDRef& story, UID object) {
    IDataBase* db = story.GetDataBase();
    if (!IsHolder(db, object)) return nullptr;
    InterfacePtr<IHierarchy> h{Instantiate<IHierarchy>({db, object})};
    if (!h || h->GetChildCount() == 0) return nullptr;
    auto copy = std::make_shared<HolderCopy>();
    copy->item = {db, h->GetChildUID(0)};
    if (InterfacePtr<IKeyedData> keyed{Instantiate<IKeyedData>({db, object})})
        for (PersistKey key : keyed->GetKeys())
            if (auto bytes = keyed->GetData(key)) copy->keyed.push_back({key, *bytes});
    return copy;
}

// A copy of the item under a new holder, in the story's document (what the
// item uses comes along into another). An item whose copy is under way
// further up is not copied again: a damaged document may anchor an item in
// text that the item holds.
UID PasteHolder(const UIDRef& story, const AnchoredObjectCopy& from, int32_t) {
    static std::set<std::pair<IDataBase*, UID>> copying;
    auto* copy = dynamic_cast<const HolderCopy*>(&from);
    IDataBase* db = story.GetDataBase();
    if (!copy || !copy->item.ExistsInDB()) return kInvalidUID;
    const std::pair<IDataBase*, UID> key{copy->item.GetDataBase(), copy->item.GetUID()};
    if (!copying.insert(key).second) return kInvalidUID;
    const UIDRef item = CopyPageItem(copy->item, db, kInvalidUID);
    copying.erase(key);
    const UID holder = item.ExistsInDB() ? db->NewUID(kAnchoredObjectBoss) : kInvalidUID;
    InterfacePtr<IHierarchy> h{holder != kInvalidUID ? Instantiate<IHierarchy>({db, holder}) : nullptr};
    if (!h) return kInvalidUID;
    h->AddChild(item.GetUID());
    if (InterfacePtr<IKeyedData> keyed{Instantiate<IKeyedData>({db, holder})})
        for (const auto& [k, bytes] : copy->keyed) keyed->SetData(k, bytes.data(), bytes.size());
    return holder;
}

AnchoredObjectHookRecord gItemHooks(AnchoredObjectHooks{CopyHolder, PasteHolder, RemoveHolder, nullptr});

// The story whose text anchors the holder, and where; -1 when none does.
// A holder does not know its story: the document's stories are asked.
int32_t FindAnchor(IDataBase* db, UID holder, UIDRef* story) {
    InterfacePtr<IStoryList> stories{Instantiate<IStoryList>(GetDocumentRef(db))};
    for (int32_t i = 0; stories && i < stories->GetUserAccessibleStoryCount(); ++i) {
        *story = stories->GetNthUserAccessibleStoryUID(i);
        InterfacePtr<ITextModel> model{TextStories::QueryTextModel(*story)};
        if (const int32_t at = model ? model->GetAnchorIndex(holder) : -1; at >= 0) return at;
    }
    return -1;
}

// An anchored item deleted by itself takes its holder and anchor character
// along, so that the text keeps no anchor of an empty holder.
void HolderLostItem(const UIDRef& parent) {
    IDataBase* db = parent.GetDataBase();
    if (!IsHolder(db, parent.GetUID())) return;
    if (InterfacePtr<IHierarchy> h{Instantiate<IHierarchy>(parent)}; !h || h->GetChildCount() > 0) return;
    UIDRef story;
    const int32_t at = FindAnchor(db, parent.GetUID(), &story);
    InterfacePtr<ITextModel> model{at >= 0 ? TextStories::QueryTextModel(story) : nullptr};
    if (!model) return;
    // The holder goes here, not through its anchor's removal.
    model->DoDelete(at, 1);
    db->DeleteUID(parent.GetUID());
}

PageItemHookRecord gHolderHooks(PageItemHooks{nullptr, nullptr, nullptr, HolderLostItem, nullptr});

// Whether the story's text lies in the item: in a text frame of its, at any
// depth, or in the text of an item anchored there. Anchored in that text,
// the item would hold itself.
bool HoldsStory(const UIDRef& item, UID story, std::set<UID>& seen) {
    IDataBase* db = item.GetDataBase();
    if (!item.ExistsInDB() || !seen.insert(item.GetUID()).second) return false;
    InterfacePtr<ITextFrameColumn> frame{Instantiate<ITextFrameColumn>({db, TextFrames::GetTextFrameUID(item)})};
    if (frame && frame->GetStoryUID() == story) return true;
    InterfacePtr<ITextModel> model(frame ? frame->QueryTextModel() : nullptr);
    for (UID anchored : model ? model->GetAnchoredObjects(0, model->TotalLength()) : std::vector<UID>())
        if (HoldsStory({db, anchored}, story, seen)) return true;
    InterfacePtr<IHierarchy> h{Instantiate<IHierarchy>(item)};
    for (int32_t i = 0; h && i < h->GetChildCount(); ++i)
        if (HoldsStory({db, h->GetChildUID(i)}, story, seen)) return true;
    return false;
}

class AnchorItemCmd : public Command {
public:
    explicit AnchorItemCmd(IPMUnknown* boss) : Command(boss, "Anchor Object") {}

protected:
    ErrorCode Do() override {
        InterfacePtr<IRangeData> at{QueryData<IRangeData>()};
        InterfacePtr<IUIDData> item{QueryData<IUIDData>()};
        if (!at || !item || fItems.Length() != 1) return kFailure;
        const UIDRef story = fItems.GetRef(0);
        IDataBase* db = story.GetDataBase();
        InterfacePtr<ITextModel> model{TextStories::QueryTextModel(story)};
        const int32_t index = at->Get().start;
        const UIDRef page = item->GetRef();
        if (!model || page.GetDataBase() != db || !page.ExistsInDB()) return kFailure;
        // Any thread (the main text, a table cell), never at its end mark.
        int32_t start = 0, span = 0;
        if (model->GetStoryThread(index, &start, &span, nullptr) < 0 || index >= start + span - 1) return kFailure;
        if (model->GetText(index, 1).view() != std::u16string_view(u"\uFFFC") ||
            model->GetAnchoredObject(index) != kInvalidUID)
            return kFailure;
        InterfacePtr<IHierarchy> pageItem{Instantiate<IHierarchy>(page)};
        std::set<UID> seen;
        if (!pageItem || HoldsStory(page, story.GetUID(), seen)) return kFailure;
        // Its holder stands above it, at the top of its chain.
        if (!FitUnder(UIDRef(db, kInvalidUID), UIDList(page), 1)) return kFailure;
        if (const UID parent = pageItem->GetParentUID(); parent != kInvalidUID)
            if (InterfacePtr<IHierarchy> was{Instantiate<IHierarchy>({db, parent})}) was->RemoveChild(page.GetUID());
        const UID holder = db->NewUID(kAnchoredObjectBoss);
        InterfacePtr<IHierarchy> h{Instantiate<IHierarchy>({db, holder})};
        if (!h) return kFailure;
        h->AddChild(page.GetUID());
        model->DoSetAnchoredObject(index, holder);
        return kSuccess;
    }
};

HOST_IMPLEMENTATION(AnchorItemCmd, kAnchorItemCmdImpl);
HostClassAddIn gHolder(kAnchoredObjectBoss, "kAnchoredObjectBoss",
                       {{IID_IPMPERSIST, kPMPersistImpl},
                        {IID_IHIERARCHY, kHierarchyImpl},
                        {IID_IKEYEDDATA, kKeyedDataImpl}});
HostClassAddIn gAnchorCmd(kAnchorItemCmdBoss, "kAnchorItemCmdBoss",
                          {{IID_ICOMMAND, kAnchorItemCmdImpl},
                           {IID_IRANGEDATA, kRangeDataImpl},
                           {IID_IUIDDATA, kUIDDataImpl}});

UIDRef InsertAndAnchor(const UIDRef& story, int32_t index, const UIDRef& item) {
    InterfacePtr<ITextModel> model{TextStories::QueryTextModel(story)};
    if (!model || model->Insert(index, WideString(u"\uFFFC")) != kSuccess) return kInvalidUIDRef;
    InterfacePtr<ICommand> cmd{CmdUtils::CreateCommand(kAnchorItemCmdBoss)};
    InterfacePtr<IRangeData> at(cmd.get(), IID_IRANGEDATA);
    InterfacePtr<IUIDData> data(cmd.get(), IID_IUIDDATA);
    if (!cmd || !at || !data) return kInvalidUIDRef;
    cmd->SetItemList(UIDList(story));
    at->Set(RangeData(index, index));
    data->Set(item);
    if (CmdUtils::ProcessCommand(cmd) != kSuccess) return kInvalidUIDRef;
    return {story.GetDataBase(), model->GetAnchoredObject(index)};
}

}  // namespace

UIDRef AnchoredItems::ItemAt(const UIDRef& story, int32_t index) {
    InterfacePtr<ITextModel> model{TextStories::QueryTextModel(story)};
    const UID holder = model ? model->GetAnchoredObject(index) : kInvalidUID;
    if (!IsHolder(story.GetDataBase(), holder)) return kInvalidUIDRef;
    InterfacePtr<IHierarchy> h{Instantiate<IHierarchy>({story.GetDataBase(), holder})};
    return h && h->GetChildCount() > 0 ? UIDRef(story.GetDataBase(), h->GetChildUID(0)) : kInvalidUIDRef;
}

UIDRef AnchoredItems::AnchorItem(const UIDRef& story, int32_t index, const UIDRef& item) {
    // The anchor character and its item are one step: a failure leaves neither.
    EditStep step(PMString("Anchor Object"));
    const UIDRef holder = InsertAndAnchor(story, index, item);
    if (holder.GetUID() == kInvalidUID) step.Fail();
    return holder;
}