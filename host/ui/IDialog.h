#pragma once
#include <vector>

#include "host/base/K2Vector.h"
#include "host/base/UIDRef.h"
#include "host/core/IPMUnknown.h"
#include "host/strings/PMString.h"
#include "host/ui/IControlView.h"
#include "host/ui/UIIDs.h"
#include "host/ui/UITypes.h"

// Where a 'VIEW' resource is found: locale, plug-in, type and number.
struct RsrcSpec {
    PMLocaleId locale;
    PluginID plugin;
    uint32_t type = kViewRsrcType;
    RsrcID id;
};

// A dialog (private interface on the dialog's boss).
class IDialog : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IDIALOG;
    enum DialogType { kMovableModal = 1, kModeless = 2 };
    // Initialises the controller's fields, attaches the observers of the
    // dialog and its widgets, and tells the dialog's observer kDialogOpenedMessage.
    virtual void Open(void* parentWindow = nullptr, bool16 selectFirstField = 1) = 0;
    // Detaches the observers and gives the dialog up.
    virtual void Close() = 0;
    virtual bool16 IsOpen() const = 0;
    virtual int32_t GetDialogType() const = 0;
    virtual void SetDialogType(int32_t type) = 0;
    virtual RsrcSpec GetResourceSpec() const = 0;
    virtual void SetResourceSpec(const RsrcSpec& spec) = 0;
    // The further call a dialog creator makes on the dialog it made, with a
    // value whose meaning is the host's own; the host only records it.
    virtual void PrepareDialog(int32_t value) = 0;
    // The values of every such call, in order.
    virtual std::vector<int32_t> GetPrepareCalls() const = 0;
};

// The dialog manager (0x11C on the application).
class IDialogMgr : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IDIALOGMGR;
    // A new dialog from the view resource, with a reference; null when the
    // resource is missing or its top widget is not a dialog.
    virtual IDialog* CreateNewDialog(const RsrcSpec& spec, int32_t dialogType, bool16 allowModal = 1,
                                     bool16 useFullLayout = 1, bool16 isPanel = 0) = 0;
    virtual int32_t CountOpenDialogs() const = 0;
    // No reference is added.
    virtual IDialog* GetNthOpenDialog(int32_t n) const = 0;
    virtual void DialogOpened(IDialog* dialog) = 0;
    virtual void DialogClosed(IDialog* dialog) = 0;
};

// A dialog's fields (private interface); its observers do the work.
class IDialogController : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IDIALOGCONTROLLER;
    virtual void InitializeDialogFields() = 0;
    // The widget ID of an invalid field, or kDefaultWidgetId when all are valid.
    virtual WidgetID ValidateDialogFields() = 0;
    virtual void ApplyDialogFields(WidgetID widget) = 0;
};

class IDialogCreator : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IDIALOGCREATOR;
    // The new dialog, with a reference, or null.
    virtual IDialog* CreateDialog() = 0;
    // The boss classes of the dialog's panel creators, in panel order.
    virtual void GetOrderedPanelIDs(K2Vector<ClassID>& panels) = 0;
    virtual RsrcID GetPanelOrderRsrcID() const = 0;
};

class IPanelCreator : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IPANELCREATOR;
    virtual RsrcID GetPanelRsrcID() const = 0;
};

// Switches the panels of a selectable dialog (0x62C).
class ISelectableDialogSwitcher : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISELECTABLEDIALOGSWITCHER;
    // Names the dialog's panel set and loads its panels.
    virtual void SetDialogInfo(ServiceID selector, PMIID creatorIID, PMIID panelIID, PMIID switcherIID) = 0;
    virtual void LoadDialogPanels() = 0;
    virtual int32_t GetNumDialogPanels() const = 0;
    // kDefaultWidgetId for an index out of range.
    virtual WidgetID GetPanelWidgetID(int32_t index) const = 0;
    // No reference is added; null when there is no such panel.
    virtual IControlView* GetDialogPanel(WidgetID panel) const = 0;
    // Shows the panel and hides the others; false when there is no such panel.
    virtual bool16 SwitchDialogPanelByID(WidgetID panel) = 0;
    virtual bool16 SwitchDialogPanel(int32_t index) = 0;
    virtual int32_t GetCurrentPanelIndex() const = 0;
};

// Panels outside dialogs (private interface on the application).
class IPanelMgr : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IPANELMGR;
    virtual bool16 IsPanelWithWidgetIDShown(WidgetID panel) const = 0;
    virtual bool16 DoesPanelExist(WidgetID panel) const = 0;
    virtual void RegisterPanel(int32_t kind, IControlView* view, int32_t menuPosition, const PMString& menuPath,
                               int32_t order, const PMString& name, int32_t flags, uint32_t containerType,
                               PluginID plugin, int32_t reserved) = 0;
    // Shows a registered panel and attaches the observers of its widgets.
    virtual bool16 ShowPanelByWidgetID(WidgetID panel, bool16 activate = 1) = 0;
    virtual bool16 HidePanelByWidgetID(WidgetID panel) = 0;
    // No reference is added.
    virtual IControlView* GetPanelFromWidgetID(WidgetID panel) const = 0;
    virtual int32_t GetPanelCount() const = 0;
    virtual IControlView* GetNthPanel(int32_t n) const = 0;
    // Panels are no document's objects: each registered panel has a UID of
    // its own (from 1, in registration order) by which the panel utilities
    // (0x682) name it. The UID of the panel whose boss the object belongs to;
    // kInvalidUID for anything else.
    virtual UID GetPanelUID(const IPMUnknown* object) const = 0;
    // No reference is added; null for a UID that names no panel.
    virtual IControlView* GetPanelFromUID(UID panel) const = 0;
    // Every call of the panel utilities' operation 5, in order: the UID it
    // was given and whether it closed a panel.
    struct CloseRequest {
        UID panel;
        bool closed;
    };
    virtual const std::vector<CloseRequest>& GetCloseRequests() const = 0;
    // A new panel view from a 'VIEW' resource, with a reference, not yet
    // registered; null (and a line in the host log) when there is no such view.
    virtual IControlView* CreatePanelView(const RsrcSpec& spec) = 0;
};

// The panel utilities (0x682, on the utilities boss).
class IPanelUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IPANELUTILS;
    // Operation 5: when no document is open, closes (hides) the panel of the
    // UID; otherwise, or for a UID of no panel, changes nothing. Every call
    // is recorded (IPanelMgr::GetCloseRequests).
    virtual void CloseIfNoDocument(UID panel) = 0;  // 5
};
