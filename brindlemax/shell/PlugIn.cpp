// The plug-in entry of Brindlemax.
#include "host/core/PlugInMain.h"
