#pragma once
// What turns a plug-in's ID table (a .def file of IDROW rows, see
// brindlemax/common/BrindlemaxIDs.def) into typed constants. A plug-in's ID
// header defines the row macros with these and includes its table once.
#include <type_traits>

#include "host/base/IDs.h"

// The number of a row: the plug-in ID plus the row's offset; a resource
// number stands as it is written.
template <class Space>
constexpr Space IDOfRow(PluginID plugin, uint32_t number) {
    if constexpr (std::is_same_v<Space, RsrcID>)
        return Space(number);
    else
        return Space(plugin.Get() + number);
}
