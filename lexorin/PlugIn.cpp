// The plug-in entry of Lexorin and its two implementations.
#include "host/core/PlugInMain.h"
#include "lexorin/Rubydata.h"
#include "lexorin/VlxstartShut.h"

namespace {

// The reading table's record carries an entry point that does nothing.
void NoOpEntry() {}

HOST_IMPLEMENTATION(Rubydata, kLexorinRubydataImpl, NoOpEntry);
HOST_IMPLEMENTATION(VlxstartShut, kLexorinVlxstartShutImpl);

}  // namespace
