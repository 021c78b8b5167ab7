/*
 * Hooks recorded by TextEditHookRecord constructors collect in one list, built on first use so
 * that static records can register early; Run calls them in order.
 */
#include "host/text/detail/TextEditHooks.h"

#include <vector>

namespace {
std::vector<TextEditHook>& Hooks() {
    static std::vector<TextEditHook> hooks;
    return hooks;
}
}  // namespace

TextEditHookRecord::TextEditHookRecord(TextEditHook hook) { Hooks().push_back(std::move(hook)); }

void TextEditHooks::Run(const UIDRef& story, int32_t start, int32_t removed, int32_t inserted) {
    for (const auto& h : Hooks()) h(story, start, removed, inserted);
}
