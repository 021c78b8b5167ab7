#pragma once
#include "host/core/IPMUnknown.h"
#include "host/ui/IControlView.h"

// The children of a container widget (0x607), in order.
class IPanelControlData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IPANELCONTROLDATA;
    static constexpr int32_t kWholeTree = 9999;
    virtual int32_t Length() const = 0;
    // The n-th child, or null; no reference is added.
    virtual IControlView* GetWidget(int32_t index) const = 0;
    virtual int32_t GetIndex(const IControlView* widget) const = 0;
    // The first widget with the ID below this panel, depth first in child order,
    // at most `depth` levels down (1: the children only); no reference is added.
    virtual IControlView* FindWidget(WidgetID id, int32_t depth = kWholeTree) const = 0;
    // Adds a child (taking a reference of its own) at the index, or at the end.
    virtual void AddWidget(IControlView* widget, int32_t at = -1) = 0;
    virtual void RemoveWidget(IControlView* widget) = 0;
    virtual void ReleaseAll() = 0;
};

// The way up from a widget (0x60B).
class IWidgetParent : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IWIDGETPARENT;
    // The parent widget's boss, or null; no reference is added.
    virtual IPMUnknown* GetParent() const = 0;
    virtual void SetParent(IPMUnknown* parent) = 0;
    // The interface of the nearest ancestor that has it, with a reference, or null.
    virtual IPMUnknown* QueryParentFor(PMIID iid) const = 0;
};
