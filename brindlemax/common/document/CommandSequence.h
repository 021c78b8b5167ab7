#pragma once
#include <functional>

#include "host/strings/PMString.h"

// An operation of a menu action or tool: 0 for success.
using Operation = std::function<int32_t()>;

// Runs the operation inside one abortable command sequence with the name, so
// that it is one undoable step; a non-zero status rolls the sequence back to
// its start, so the document is as it was. Returns the status.
int32_t RunInCommandSequence(Operation operation, const PMString& name);
// The same, with an identity transform applied inside the sequence first.
int32_t RunInCommandSequenceAfterTransform(Operation operation, const PMString& name);
// The same, but the sequence is ended whatever the status: what the
// operation did before it stopped stays, as one undoable step. With
// `transformFirst`, an identity transform is applied inside it first.
int32_t RunInKeptCommandSequence(Operation operation, const PMString& name, bool16 transformFirst = 0);
