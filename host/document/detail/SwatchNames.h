#pragma once
#include <cstdint>

// Counts every change of a swatch's name or of a swatch list (rolled-back
// ones included), so that the lists' name indexes know when to rebuild.
uint64_t SwatchNamesEpoch();
void SwatchNamesChanged();
