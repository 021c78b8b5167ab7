/*
 * Feeds flat trees from the string list on the tree's own boss. The adapter reads the list anew
 * for each count or item and wraps a string in a node; the widget manager later takes the string
 * out of the node and writes it to the row's text widget. Nodes hold copies, so one already made
 * keeps its text when the list changes.
 */
#include "brindlemax/common/StringListTreeView.h"

#include "brindlemax/common/BrindlemaxIDs.h"
#include "host/core/Factory.h"
#include "host/core/InterfacePtr.h"
#include "host/ui/IListData.h"
#include "host/ui/IWidgetData.h"

PMString BrindlemaxNodeDescription() {
    PMString s("Override NodeID::GetDescription() to provide useful information here");
    s.SetTranslatable(false);
    return s;
}

NodeType stylistNodeID::GetNodeType() const { return kBrindlemaxStylistNodeType; }

// A node's identity is its text: two rows with equal strings compare as equal. The cast requires
// that the other node is a stylistNodeID too.
int32_t stylistNodeID::Compare(const NodeIDClass* other) const {
    return fText.Compare(1, static_cast<const stylistNodeID*>(other)->fText);
}

void stylistNodeID::Write(IPMStream* stream) const {
    // One call serves both directions; writing leaves the copy unchanged.
    PMString text = fText;
    text.ReadWrite(stream);
}

PMString stylistNodeID::GetDescription() const { return BrindlemaxNodeDescription(); }

NodeID StringListTreeViewAdapter::GetRootNode() const {
    PMString root("Root");
    root.Translate();
    return stylistNodeID::Create(root);
}

int32_t StringListTreeViewAdapter::CountListItems() const {
    InterfacePtr<IStringListData> list(this, IID_ISTRINGLISTDATA);
    return list ? int32_t(list->Get().size()) : 0;
}

NodeID StringListTreeViewAdapter::GetNthListItem(int32_t n) const {
    InterfacePtr<IStringListData> list(this, IID_ISTRINGLISTDATA);
    // With three strings, n = 2 gives the third one, while n = 3 or n = -1 gives a node with empty
    // text instead of reading outside the list.
    if (!list || n < 0 || size_t(n) >= list->Get().size()) return stylistNodeID::Create(PMString());
    return stylistNodeID::Create(list->Get()[size_t(n)]);
}

bool16 StringListTVWidgetMgr::RegisterStyles() {
    RegisterStyleWidget(2, fNodeWidget, kBrindlemaxPluginID);
    return 1;
}

bool16 StringListTVWidgetMgr::ApplyNodeDataToWidget(const NodeID& node, IPanelControlData* widget, int32_t) const {
    // Nodes of another type are skipped, because the cast below is valid only for stylistNodeID.
    if (node.GetNodeType() != kBrindlemaxStylistNodeType) return 1;
    IControlView* textView = widget ? widget->FindWidget(fTextWidget) : nullptr;
    InterfacePtr<ITextControlData> text(textView, IID_ITEXTCONTROLDATA);
    if (text) {
        PMString shown = static_cast<const stylistNodeID*>(node.Get())->GetString();
        // The strings are data, so they are shown as they stand even if one matches a translation
        // key.
        shown.SetTranslatable(false);
        text->SetString(shown, 1, 1);
    }
    return 1;
}

pageitemTVWidgetMgr::pageitemTVWidgetMgr(IPMUnknown* boss)
    : StringListTVWidgetMgr(boss, kBrindlemaxPageItemTreeNodeWidgetRsrcID, kBrindlemaxPageItemTreeNodeTextWidgetID) {}

DPKCmpTVWidgetMgr::DPKCmpTVWidgetMgr(IPMUnknown* boss)
    : StringListTVWidgetMgr(boss, kBrindlemaxDPKCmpNodeWidgetRsrcID, kBrindlemaxDPKCmpNodeTextWidgetID) {}

// The two adapters behave alike, as do the two managers apart from their widget IDs; each class
// still has its own implementation ID.
HOST_IMPLEMENTATION(PageitemTreeViewAdapter, kBrindlemaxPageitemTreeViewAdapterImpl);
HOST_IMPLEMENTATION(DPKCmpTreeViewAdapter, kBrindlemaxDPKCmpTreeViewAdapterImpl);
HOST_IMPLEMENTATION(pageitemTVWidgetMgr, kBrindlemaxPageitemTVWidgetMgrImpl);
HOST_IMPLEMENTATION(DPKCmpTVWidgetMgr, kBrindlemaxDPKCmpTVWidgetMgrImpl);
