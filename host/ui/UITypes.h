#pragma once
#include <cstdint>

// Plain values that widgets carry.
using PMReal = double;

// A widget's frame in its parent's coordinates.
struct ViewFrame {
    double left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const ViewFrame&, const ViewFrame&) = default;
};

// The number a resource request carries as its type.
constexpr uint32_t kViewRsrcType = 0x56494557;  // 'VIEW'

// A user-interface locale: the language ID that string tables are kept under.
struct PMLocaleId {
    int32_t language = 1;
    int32_t GetUserInterfaceId() const { return language; }
};
