/*
 * Counts code points by stepping through the UTF-16 text, each surrogate pair as one.
 */
#include "host/strings/WideString.h"

int32_t WideString::CharCount() const {
    int32_t count = 0;
    for (size_t i = 0; i < fText.size(); ++count) {
        size_t units = 1;
        textencoding::CodePointAt(fText, i, &units);
        i += units;
    }
    return count;
}
