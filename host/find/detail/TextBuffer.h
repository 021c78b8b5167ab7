#pragma once
#include "host/base/HostAPI.h"
// A plain text buffer that the find commands search like a story: for tests
// and the runner. Its changes are not recorded for undo.
#include "host/find/ITextSource.h"

// A new buffer with a reference for the caller.
HOST_API ITextSource* NewTextBuffer(std::u16string text);
// Gives [start, end) a paragraph and a character style (kInvalidUID: none).
HOST_API void SetTextBufferStyles(ITextSource* buffer, int32_t start, int32_t end, UID paraStyle, UID charStyle);
HOST_API UID TextBufferParaStyleAt(const ITextSource* buffer, int32_t index);
HOST_API UID TextBufferCharStyleAt(const ITextSource* buffer, int32_t index);
