#pragma once
// The style drop-down: a drop-down list (0x636) whose entries are widgets of
// their own, each carrying the UIDRef of a style or style group (0x1004).
#include "host/architecture/IPlainData.h"
#include "host/base/UIDRef.h"
#include "host/core/IPMUnknown.h"
#include "host/strings/PMString.h"

constexpr PMIID IID_ISTYLELISTCONTROL = 0x6AA;

// Private IDs of the style drop-down.
constexpr ClassID kStyleDropDownWidgetBoss = 0xF4D040;
constexpr ClassID kStyleDropDownEntryWidgetBoss = 0xF4D041;
constexpr ImplementationID kStyleListControlImpl = 0xF4D040;

// The style list of a style drop-down (0x6AA).
class IStyleListControl : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISTYLELISTCONTROL;
    // Removes every entry and the selection; keeps the workspace and the kind.
    virtual void Clear(bool16 invalidate = 1, bool16 notify = 0) = 0;
    virtual void SetWorkspace(const UIDRef& workspace) = 0;
    // The workspace's style group interface (0xCA0C paragraph, 0xCA0D character styles).
    virtual void SetStyleGroupIID(PMIID kind) = 0;
    // Selects the entry that carries the style; remembered for the next
    // Rebuild when no entry carries it yet.
    virtual void SelectStyle(UID style, bool16 invalidate = 1, bool16 notify = 0) = 0;
    // Makes one entry widget per entry. Without added entries, the entries are
    // the bound group's nodes below its root, depth first, groups disabled.
    virtual void Rebuild(bool16 notify = 0) = 0;
    // An entry whose widget Rebuild makes with this text and no UIDRef.
    virtual void AddEntry(const PMString& text, bool16 invalidate = 1, bool16 notify = 0) = 0;
    // The UID of the selected entry; kInvalidUID when nothing is selected.
    virtual UID GetChosenStyleUID() const = 0;
};
