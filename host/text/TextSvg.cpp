// Pages' SVG shows each text frame's runs as the text drawing draws them.
#include "host/document/detail/SvgWriter.h"
#include "host/text/detail/TextRuns.h"

namespace {

struct Install {
    Install() { SetSvgTextDrawer(DrawFrameText); }
} gInstall;

}  // namespace
