#pragma once
// The palette buttons' tips: the tool and a reminder that an Alt-click opens
// its help video; empty for a widget without one.
#include <string>

#include "host/base/IDs.h"

std::string PaletteTipText(WidgetID widget);
