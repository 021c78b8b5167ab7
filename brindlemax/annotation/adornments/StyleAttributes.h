#pragma once
// Reading and writing a style's own attributes (its attribute list 0x21B),
// as the glyph dialog does. The readers give the kind's empty value (false,
// 0, the empty text, UID 0) when the style, its list or the attribute is
// missing; the writers put an attribute of the class with the value into the
// list, in place of one of that class, and write nothing when a step fails.
#include "host/base/IDs.h"
#include "host/base/UIDRef.h"
#include "host/geometry/PMTypes.h"
#include "host/strings/WideString.h"

bool16 GetStyleBoolAttribute(const UIDRef& style, ClassID attribute);
PMReal GetStyleRealAttribute(const UIDRef& style, ClassID attribute);
WideString GetStyleStringAttribute(const UIDRef& style, ClassID attribute);
UID GetStyleUIDAttribute(const UIDRef& style, ClassID attribute);
void SetStyleBoolAttribute(const UIDRef& style, ClassID attribute, bool16 value);
void SetStyleRealAttribute(const UIDRef& style, ClassID attribute, PMReal value);
void SetStyleStringAttribute(const UIDRef& style, ClassID attribute, const WideString& value);
void SetStyleUIDAttribute(const UIDRef& style, ClassID attribute, UID value);

// Processes the style utilities' refresh command for the style (after its
// attributes changed); the command's error code, 1 when the style or the
// command cannot be had.
ErrorCode RefreshStyle(const UIDRef& style);
