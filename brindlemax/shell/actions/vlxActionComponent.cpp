#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/shell/actions/ActionTable.h"
#include "host/actions/IActionComponent.h"
#include "host/core/Factory.h"

namespace {

// Every menu and context-menu choice of the plug-in enters here; the row of
// the action decides what runs. Actions without a row do nothing.
class vlxActionComponent : public CActionComponent {
public:
    using CActionComponent::CActionComponent;

    void DoAction(IActiveContext*, ActionID action, const PMPoint&, IPMUnknownWidget*) override {
        const ActionRow* row = FindActionRow(action);
        if (!row || !row->operation) return;
        // The status is the operation's business: a failed one has rolled back.
        switch (row->sequenceName ? row->runner : ActionRunner::kDirect) {
        case ActionRunner::kDirect: row->operation(); break;
        case ActionRunner::kSequence: RunInCommandSequence(row->operation, PMString(row->sequenceName)); break;
        case ActionRunner::kSequenceAfterTransform:
            RunInCommandSequenceAfterTransform(row->operation, PMString(row->sequenceName));
            break;
        }
    }
};

HOST_IMPLEMENTATION(vlxActionComponent, kBrindlemaxVlxActionComponentImpl);

}  // namespace
