/*
 * Converts port colours to red, green and blue and writes them as hexadecimal text, mixing in
 * white for a tint.
 */
#include "host/graphics/detail/ShownColor.h"

#include <algorithm>
#include <cmath>

#include "host/graphics/GraphicsIDs.h"

std::optional<ShownColor> ShowColor(int32_t space, const std::vector<double>& values) {
    if (space == kPortRGB && values.size() == 3) return ShownColor{values[0], values[1], values[2]};
    if (space != kPortCMYK || values.size() != 4) return std::nullopt;
    // Black scales all three: (0, 1, 0, 0.5) gives 0.5, 0, 0.5.
    const double white = 1 - values[3];
    return ShownColor{(1 - values[0]) * white, (1 - values[1]) * white, (1 - values[2]) * white};
}

std::string SvgColor(const ShownColor& color, double tint) {
    // Moves the value towards 1 as the tint falls: 0 at tint 0.5 gives 127.5, rounded to 128.
    auto byte = [tint](double v) { return int(std::lround((1 - tint * (1 - std::clamp(v, 0.0, 1.0))) * 255)); };
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text = "#";
    for (const int b : {byte(color.r), byte(color.g), byte(color.b)}) {
        text += kDigits[(b >> 4) & 15];
        text += kDigits[b & 15];
    }
    return text;
}
