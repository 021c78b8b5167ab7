// A PMString streams its text through the documents' stream; the definition
// lives beside the stream so that strings/ stays below documents.
#include "host/document/IPMStream.h"
#include "host/strings/PMString.h"

void PMString::ReadWrite(IPMStream* stream) { stream->XferString(fText); }
