#pragma once
#include <vector>

#include "host/architecture/IPlainData.h"
#include "host/core/detail/ObjectModel.h"
#include "host/ui/IEventHandler.h"
#include "host/ui/UIIDs.h"

// The interfaces of every widget class: a view, a subject, a parent, a text
// and the tip of its resource, then the class's own (a class of a plug-in may
// bind its own tip).
inline std::vector<InterfaceBinding> Widget(std::vector<InterfaceBinding> more) {
    std::vector<InterfaceBinding> list = {
        {IID_ICONTROLVIEW, kControlViewImpl},   {IID_ISUBJECT, kSubjectImpl},
        {IID_IWIDGETPARENT, kWidgetParentImpl}, {IID_ITEXTCONTROLDATA, kTextControlDataImpl},
        {IID_ITIP, kResourceTipImpl},           {IID_IRESOURCETIPDATA, kStringDataImpl}};
    list.insert(list.end(), more.begin(), more.end());
    return list;
}

class IPMUnknown;
// A drop-down's choice changed: its subject is told kPopupChangedMessage
// under 0x637 and 0x603, and a style or swatch drop-down's (one with 0x6AA
// or 0x69A) also under 0x607.
void TellChoiceChanged(const IPMUnknown* dropDown);
