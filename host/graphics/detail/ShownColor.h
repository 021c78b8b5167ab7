#pragma once
// Colours as the pictures (SVG, PDF) show them: one conversion for page
// items, text and what adornments paint.
#include <optional>
#include <string>
#include <vector>

// Red, green and blue, each 0..1.
struct ShownColor {
    double r = 0, g = 0, b = 0;
};

// The colour of the values in the space (PortColorSpace): RGB as given, a
// process colour by the plain conversion r = (1 - c)(1 - k) and so on. None
// for no colour, a space the host does not model, or values that do not
// suit the space.
std::optional<ShownColor> ShowColor(int32_t space, const std::vector<double>& values);

// "#rrggbb", each value taken within 0..1; a tint below 1 mixes the colour
// with white.
std::string SvgColor(const ShownColor& color, double tint = 1);
