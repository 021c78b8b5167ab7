#pragma once
#include <string>

#include "host/core/detail/Host.h"
#include "host/ui/IDialog.h"

// A host with the plug-in's objects linked in (not loaded from its module),
// its resource definitions and the test dialogs of tests/brindlemax/common/fixture.
namespace uifixture {

constexpr RsrcID kSelectableDialog = 7900;
constexpr RsrcID kPlainDialog = 7920;
constexpr WidgetID kSwitcher = 0x7E0101;
constexpr WidgetID kPanel1 = 0x7E0111, kPanel2 = 0x7E0112, kPanel3 = 0x7E0113;
constexpr WidgetID kGroup = 0x7E0201, kBox = 0x7E0202, kRadio1 = 0x7E0203, kRadio2 = 0x7E0204, kRadio3 = 0x7E0205;
constexpr WidgetID kText = 0x7E0206, kNumber = 0x7E0207, kDropDown = 0x7E0208, kCounter = 0x7E0209;
constexpr WidgetID kStringTree = 0x7E020A;

// What the plain dialog's controller saw.
struct ControllerLog {
    int initialized = 0;
    int applied = 0;
};
ControllerLog& Log();

class UiTestHost {
public:
    UiTestHost();
    ~UiTestHost();
    Host host;
};

// Opens the selectable dialog as the palette does (through the driver): the
// creator through the service registry, the switcher handed the selector,
// switched to a panel.
IDialog* OpenSelectableDialog(WidgetID firstPanel);

}  // namespace uifixture
