#pragma once
#include "host/base/HostAPI.h"
// Knowing a graphic file by its first bytes, and its size from its header.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

// How much of a file is read to know it: an image's header lies within it
// (a JPEG's frame header can follow large metadata).
constexpr size_t kGraphicHeadBytes = size_t(1) << 20;

struct GraphicFormat {
    enum Kind { kUnknown, kImage, kPDF, kEPS, kWMF };
    Kind kind = kUnknown;
    std::string format;  // "png", "jpeg", "gif", "bmp", "tiff", "webp", "pdf", "eps", "wmf"
    double width = 0;    // points: a pixel of an image is a point
    double height = 0;
};

// The graphic that the bytes (a file's head) begin; kUnknown for anything
// else, also for an image whose header gives no size. A PDF without a media
// box in the head is A4, an EPS without a bounding box US Letter, a WMF
// without a placeable header one inch square.
HOST_API GraphicFormat IdentifyGraphic(std::span<const uint8_t> head);

// The MIME type of a format ("image/png"); empty for one that has none a
// browser shows.
HOST_API std::string GraphicMimeType(const std::string& format);
