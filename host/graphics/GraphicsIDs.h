#pragma once
#include "host/base/IDs.h"

// IDs of the graphics module. The drawing utilities carry the number the
// plug-ins name; the rest are the host's private IDs (0xF4E000 and above).
constexpr PMIID IID_IGRAPHICSPORT = 0xF4E000;
constexpr PMIID IID_IDRAWINGUTILS = 0x16107;

constexpr ImplementationID kRecordingGraphicsPortImpl = 0xF4E000;
constexpr ImplementationID kDrawingUtilsImpl = 0xF4E001;

constexpr ClassID kGraphicsPortBoss = 0xF4E000;

// The colour spaces of a port's colour and of a swatch (ISwatchData): none
// paints nothing; RGB takes three values 0..1, a process colour (CMYK) four.
enum PortColorSpace : int32_t { kPortNoColor = 0, kPortRGB = 1, kPortCMYK = 6 };
