#pragma once
// The characters of a stretch of a story with the runs of each of its
// strands over them (paragraph, character, ruby once added), without the
// objects anchored there: what a copy of text, of a note or of a cell takes
// along.
#include "host/base/HostAPI.h"
#include "host/text/ITextModel.h"

HOST_API TextScrap CopyTextWithRuns(const ITextModel* model, int32_t start, int32_t length);
// The second's text and runs after the first's (its objects stay behind).
HOST_API void AppendTextWithRuns(TextScrap& scrap, const TextScrap& more);
// Text from another document (its source) made to read as it did in `into`:
// the styles and other objects its paragraph and character runs name
// become the target's (WorkspaceReferences), and its source `into`.
// Nothing changes for text of `into` or of no source.
HOST_API void BringText(TextScrap& scrap, IDataBase* into);
