#pragma once
#include <functional>

#include "host/base/UIDRef.h"

// What other modules keep at places of a story's text (page references)
// follows its edits as the attribute strands do: each hook is told every
// edit of the story's characters that a command or a direct edit of the text
// model makes, after the text changed: [start, start + removed) went and
// `inserted` characters came at start. It is not told of roll-backs and
// undo: like the strands, a hook that changes the document journals the
// inverse of its own change, which the roll-back undoes.
using TextEditHook = std::function<void(const UIDRef& story, int32_t start, int32_t removed, int32_t inserted)>;

// Entered at static initialisation by each module.
struct TextEditHookRecord {
    explicit TextEditHookRecord(TextEditHook hook);
};

namespace TextEditHooks {
void Run(const UIDRef& story, int32_t start, int32_t removed, int32_t inserted);
}
