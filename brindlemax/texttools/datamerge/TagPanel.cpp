/*
 * Keeps a panel in step with the page-item selection and writes a typed name back to the selected
 * items. Selection messages rebuild the list of names, and the apply button reads the edit field
 * and names the items inside a command sequence. The panel also listens to the document list
 * through the active context, so that it can close when no document is left.
 */
#include "brindlemax/texttools/datamerge/TagPanel.h"

#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/WidgetHelpers.h"
#include "brindlemax/common/document/CommandSequence.h"
#include "brindlemax/common/document/DocumentHelpers.h"
#include "host/commands/IPageItemNameUtils.h"
#include "host/core/Factory.h"
#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"
#include "host/document/DocumentSignals.h"
#include "host/document/IDocumentList.h"
#include "host/document/Utils.h"
#include "host/ui/IControlView.h"
#include "host/ui/IDialog.h"
#include "host/ui/UIIDs.h"

namespace {

// The subject of the session's active context, with a reference.
InterfacePtr<ISubject> ActiveContextSubject() {
    // Without a session the result is an empty pointer, which the callers hand on as a null
    // subject.
    ISession* session = GetExecutionContextSession();
    return InterfacePtr<ISubject>(session ? session->GetActiveContext() : nullptr, IID_ISUBJECT);
}

}  // namespace

IPanelControlData* DatamergeDialogObserver::Panel() const {
    InterfacePtr<IPanelControlData> panel(this, IID_IPANELCONTROLDATA);
    return panel.get();  // the boss holds it as long as we live
}

void DatamergeDialogObserver::AutoAttach() {
    ActiveSelectionObserver::AutoAttach();
    AttachObserver(this, ActiveContextSubject().get(), IID_IDOCUMENTLIST);
    if (IPanelControlData* panel = Panel()) {
        // The list is filled at once, as the selection may have been made before the panel was
        // attached.
        InitPanel(panel);
        AttachWidgetObserver(panel, this, kBrindlemaxTagApplyButtonWidgetID, IID_IBOOLEANCONTROLDATA);
    }
}

// Takes back the attachments of AutoAttach, with the same subjects and protocols.
void DatamergeDialogObserver::AutoDetach() {
    ActiveSelectionObserver::AutoDetach();
    DetachObserver(this, ActiveContextSubject().get(), IID_IDOCUMENTLIST);
    DetachWidgetObserver(Panel(), this, kBrindlemaxTagApplyButtonWidgetID, IID_IBOOLEANCONTROLDATA);
}

void DatamergeDialogObserver::Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) {
    IPanelControlData* panel = Panel();
    if (!panel) return;
    // Closing the last document closes the panel too.
    if (protocol == IID_IDOCUMENTLIST && ChangedByNames(changedBy, kCloseDocCmdBoss)) {
        ClosePanelIfNoDocument(this);
        return;
    }
    // Selection messages are recognised by the sender's class, whatever the change was, and are
    // handled before the sender is asked for a widget.
    if (GetClass(subject) == kSelectionBoss) {
        RefreshSelectionNames(panel);
        return;
    }
    InterfacePtr<IControlView> view(subject, IID_ICONTROLVIEW);
    // The opening message needs no work here, since AutoAttach has already filled the panel.
    if (!view || change == kDialogOpenedMessage) return;
    if (view->GetWidgetID() == kBrindlemaxTagApplyButtonWidgetID && change == kTrueStateMessage) ApplyTagName(panel);
}

void DatamergeDialogObserver::InitPanel(IPanelControlData* panel) {
    PreparePanel(InterfacePtr<IControlView>(panel, IID_ICONTROLVIEW).get());
    RefreshSelectionNames(panel);
}

PMString DatamergeDialogObserver::GetSelectionNames() const {
    const UIDList items = GetSelectedItems(IID_ILAYOUTTARGET.Get());
    Utils<IPageItemNameUtils> names;
    WideString text;
    // Without the name utility, or with nothing selected, the text is empty, which clears the list
    // on a refresh. Two items A and B give A, CR, B, CR.
    for (int32_t i = 0; names && i < items.Length(); ++i) {
        text.Append(names->GetPageItemName(items.GetRef(i)));
        text.Append(WideString(u"\r"));
    }
    return PMString(text);
}

void DatamergeDialogObserver::RefreshSelectionNames(IPanelControlData* panel) {
    SetWidgetText(panel, kBrindlemaxTagNamesTextWidgetID, GetSelectionNames());
}

// The name is read before the field is emptied for the next entry. Afterwards the list shows the
// new name once, however many items got it, until the next selection message lists them one by
// one.
void DatamergeDialogObserver::ApplyTagName(IPanelControlData* panel) {
    const PMString name = GetWidgetText(panel, kBrindlemaxTagNameEditWidgetID);
    SetWidgetText(panel, kBrindlemaxTagNameEditWidgetID, PMString());
    NameSelectedItems(name);
    SetWidgetText(panel, kBrindlemaxTagNamesTextWidgetID, name);
}

void DatamergeDialogObserver::NameSelectedItems(const PMString& name) {
    // The selection is taken once before the sequence starts, so the naming works on a fixed list.
    const UIDList items = GetSelectedItems(IID_ILAYOUTTARGET.Get());
    RunInCommandSequence(
        [&]() -> int32_t {
            Utils<IPageItemNameUtils> names;
            for (int32_t i = 0; names && i < items.Length(); ++i)
                if (ErrorCode e = names->SetPageItemName(items.GetRef(i), name.GetWideString()); e != kSuccess)
                    return e;
            // A missing name utility counts as failure, while an empty selection is a success that
            // changes nothing.
            return names ? 0 : 1;
        },
        PMString("Name items"));
}

HOST_IMPLEMENTATION(DatamergeDialogObserver, kBrindlemaxDatamergeDialogObserverImpl);
