#include "brindlemax/annotation/numerals/ReadingKey.h"

#include <utility>

namespace {

constexpr char16_t kSeparator = u';';

}  // namespace

bool BuildReadingKey(const ReadingCodeLookup& lookup, std::u16string_view text, std::u16string& key) {
    if (!lookup) {
        key.clear();
        return false;
    }

    // Works on UTF-16 units: every ideograph with a reading is a single unit and
    // a surrogate never is one, so a character outside the Basic Multilingual
    // Plane is copied whole and separated exactly as one character would be.
    std::u16string built;
    bool anyIdeograph = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (IsReadingCharacter(unit)) {
            anyIdeograph = true;
            const std::u16string code = lookup(unit);
            built += code;
            // Codes end with ';'; add it when one does not, so neighbours stay apart.
            if (code.empty() || code.back() != kSeparator) built += kSeparator;
        } else {
            built += unit;
            if (i + 1 < text.size() && IsReadingCharacter(text[i + 1])) built += kSeparator;
        }
    }

    if (!anyIdeograph) built.clear();
    if (!built.empty() && built.back() == kSeparator) built.pop_back();
    key = std::move(built);
    return true;
}
