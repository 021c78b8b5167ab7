#pragma once
// Utilities on the utilities boss that build and process commands.
#include "host/base/UIDList.h"
#include "host/commands/CommandIDs.h"
#include "host/commands/TransformTypes.h"
#include "host/core/IPMUnknown.h"

// Transforms page items (0x2C59).
class ITransformUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITRANSFORMUTILS;
    // Processes one transform command for the items; mode 2 is the only mode.
    virtual ErrorCode TransformItems(const UIDList& items, const TransformCoordinateSpace& space,
                                     const TransformReferencePoint& reference, const TransformOperation& operation,
                                     int32_t mode) = 0;  // 12
};

// Resizes page items (0x2C5A).
class IGeometryUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IGEOMETRYUTILS;
    // Gives each item the pasteboard width and height (negative: keep) with the
    // reference point fixed. Space and bounds kind 0 (pasteboard, path bounds);
    // dimension kind 2 (absolute).
    virtual ErrorCode ResizeItems(const UIDList& items, int32_t space, int32_t boundsKind, const PMPoint& reference,
                                  int32_t dimensionKind, PMReal width, PMReal height) = 0;  // 14
};

// Fits frames (0x2C56).
class IFrameFittingUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IFRAMEFITTINGUTILS;
    // The frame takes the bounds of its content (its children); a frame
    // without content stays as it is.
    virtual ErrorCode FitFrameToContent(const UIDList& frames) = 0;  // 22
    // The content (all of a frame's children as one) is stretched to fill
    // the frame's bounds exactly.
    virtual ErrorCode FitContentToFrame(const UIDList& frames) = 0;  // 23
    // The content's centre is moved onto the frame's; its size stays.
    virtual ErrorCode CenterContentInFrame(const UIDList& frames) = 0;  // 24
    // The content is scaled by one factor, as large as the frame holds it
    // whole, and centred in the frame.
    virtual ErrorCode FitContentProportionally(const UIDList& frames) = 0;  // 26
};

// Makes frames (0xCA16).
class IPageItemCreationUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IPAGEITEMCREATIONUTILS;
    // A rectangular frame of the class under the parent, in the parent's
    // coordinates. Of the flags the host reads the second: false gives a text
    // frame's story vertical text (0x257); the others are kept for callers.
    virtual ErrorCode CreateFrame(ClassID cls, const UIDRef& parent, const PMRect& bounds, bool16 f1, bool16 f2,
                                  bool16 f3, bool16 f4, UIDRef* newFrame) = 0;  // 4
};
