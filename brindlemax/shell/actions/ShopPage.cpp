// The menu's shop action: the shop page of the settings, the address the
// palette's button opens too.
#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/shell/actions/ActionTable.h"
#include "brindlemax/shell/startup/ShellSettings.h"

namespace {

int32_t OpenShopPage() {
    OpenWebPage("shop_page");
    return 0;
}

BM_ACTION_ROW(kBrindlemaxOpenShopPageActionID, nullptr, OpenShopPage, ActionRunner::kDirect);

}  // namespace
