/*
 * Wraps a 32-bit value with implicit conversion both ways; the range is not checked.
 */
#pragma once
#include <cstdint>

// One Unicode code point.
class UTF32TextChar {
public:
    constexpr UTF32TextChar() = default;
    constexpr UTF32TextChar(uint32_t value) : fValue(value) {}
    constexpr uint32_t GetValue() const { return fValue; }
    constexpr operator uint32_t() const { return fValue; }

private:
    uint32_t fValue = 0;
};
