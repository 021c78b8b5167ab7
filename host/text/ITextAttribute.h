#pragma once
#include "host/base/HostAPI.h"
// Text attributes as objects: an attribute boss's class is the attribute
// class, and it carries the value interface of its kind (boolean 0x1B02, real
// 0x1B06, UID 0x1B01, wide string 0x1B11) and the attribute interface 0x232,
// under which it goes into an AttributeBossList. A new attribute holds its
// class's registered default (TextAttributes::Default), else the initial
// value of its kind (false, 0, kInvalidUID, the empty string).
#include <map>
#include <memory>

#include "host/core/IPMUnknown.h"
#include "host/core/InterfacePtr.h"
#include "host/geometry/PMTypes.h"
#include "host/strings/PMString.h"
#include "host/text/TextAttributes.h"
#include "host/text/TextIDs.h"

// The value of an attribute of one kind.
template <class T, PMIID kIID>
class ITextAttrValueOf : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = kIID;
    virtual T Get() const = 0;
    virtual void Set(const T& value) = 0;
};
using ITextAttrBoolean = ITextAttrValueOf<bool16, IID_ITEXTATTRBOOLEAN>;
using ITextAttrReal = ITextAttrValueOf<PMReal, IID_ITEXTATTRREAL>;
using ITextAttrUID = ITextAttrValueOf<UID, IID_ITEXTATTRUID>;
using ITextAttrWideString = ITextAttrValueOf<WideString, IID_ITEXTATTRWIDESTRING>;
// The font-style attribute's value (0x1B0D): the style name, held as a wide string.
class ITextAttrFont : public ITextAttrValueOf<WideString, IID_ITEXTATTRFONT> {
public:
    virtual PMString GetFontName() const = 0;
    // The second argument (whether the name is a style rather than a full font name) is kept for callers.
    virtual void SetFontName(const PMString& name, bool16 styleName) = 0;
};

// The attribute (0x232): its class and its value, whatever its kind.
class ITextAttribute : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTATTRIBUTE;
    // The class of the attribute's boss.
    virtual ClassID GetAttributeClass() const = 0;
    // The value held by the boss's value interface; none without one.
    virtual std::optional<TextAttrValue> GetValue() const = 0;
    // False, with nothing changed, for a value of another kind than the boss's.
    virtual bool16 SetValue(const TextAttrValue& value) = 0;
};

// A new attribute of the class with the value, as its 0x232, with a
// reference; null for a class that is not an attribute class or a value of
// another kind.
HOST_API ITextAttribute* CreateTextAttribute(ClassID attribute, const TextAttrValue& value);

// A list of attributes, at most one per class, kept in ascending class order;
// callers share it (std::shared_ptr) with the commands they build from it.
// It holds a reference to each attribute and reads their values when a
// command is built.
class HOST_API AttributeBossList {
public:
    AttributeBossList() = default;
    // Adds the attribute (any interface of an attribute boss), replacing one
    // of its class; false, with nothing added, for an object without 0x232.
    bool16 ApplyAttribute(const IPMUnknown* attribute);
    void RemoveAttribute(ClassID attribute);
    bool16 ContainsAttribute(ClassID attribute) const;
    int32_t CountBossIDs() const { return int32_t(fAttributes.size()); }
    // The n-th class in ascending order; 0 out of range.
    ClassID GetClassN(int32_t n) const;
    // The attribute of the n-th class, with a reference; null out of range.
    ITextAttribute* QueryBossN(int32_t n) const;
    // Each attribute's class and current value.
    TextAttrMap GetValues() const;
    // The same, shared: the same map while no attribute value changes.
    SharedAttrMap SharedValues() const;

private:
    std::map<ClassID, InterfacePtr<ITextAttribute>> fAttributes;
    // The values as last read, good while no attribute value anywhere has
    // been set since (0: none read): a list is mostly built once and read
    // for many commands.
    mutable SharedAttrMap fValues;
    mutable uint64_t fValuesRead = 0;
};
