#pragma once
#include "host/base/HostAPI.h"
// Object styles: named sets of page-item attributes that the workspace keeps.
// Applying a style sets its attributes on page items (their IGraphicStyle).
#include "host/base/K2Vector.h"
#include "host/base/UIDRef.h"
#include "host/core/IPMUnknown.h"
#include "host/strings/PMString.h"
#include "host/strings/WideString.h"

class IDataBase;

constexpr PMIID IID_IWORKSPACESTYLES = 0x2201;
constexpr PMIID IID_IOBJECTSTYLEATTRIBUTES = 0x1B90F;
constexpr PMIID IID_IOBJECTSTYLEGROUPMANAGER = 0x1B924;  // the style tree, on the workspace
constexpr PMIID IID_IOBJECTSTYLEINFO = 0x1B904;
constexpr PMIID IID_IAPPLIEDOBJECTSTYLE = 0x1B908;
constexpr ImplementationID kObjectStyleInfoImpl = 0xF00142;
constexpr ImplementationID kAppliedObjectStyleImpl = 0xF00143;
constexpr ImplementationID kObjectStyleGroupManagerImpl = 0xF00144;
constexpr ImplementationID kWorkspaceStylesImpl = 0xF00140;
constexpr ImplementationID kObjectStyleAttributesImpl = 0xF00141;
constexpr ClassID kObjectStyleBoss = 0xF00140;

// The attributes an object style can set, by class: the fill and stroke
// swatches and the stroke weight in points.
constexpr ClassID kFillSwatchAttrBoss = 0xF00141;
constexpr ClassID kStrokeSwatchAttrBoss = 0xF00142;
constexpr ClassID kStrokeWeightAttrBoss = 0xF00143;

// The workspace's object styles (0x2201 on the workspace), in the order made.
class IWorkspaceStyles : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IWORKSPACESTYLES;
    virtual int32_t GetObjectStyleCount() const = 0;
    virtual UID GetNthObjectStyle(int32_t index) const = 0;  // kInvalidUID out of range
    virtual bool16 HasObjectStyle(UID style) const = 0;
    virtual void AddObjectStyle(UID style) = 0;
};

// An object style's name and attributes (0x1B90F). Setting a value adds its
// class to the list; a class the style lacks leaves that attribute alone.
class IObjectStyleAttributes : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IOBJECTSTYLEATTRIBUTES;
    virtual WideString GetName() const = 0;
    virtual void SetName(const WideString& name) = 0;
    // The classes the style sets, in the order first set.
    virtual K2Vector<ClassID> GetAttributeClasses() const = 0;
    virtual bool16 HasAttribute(ClassID cls) const = 0;
    virtual void RemoveAttribute(ClassID cls) = 0;
    virtual UID GetFillSwatch() const = 0;  // kInvalidUID: no fill
    virtual void SetFillSwatch(UID swatch) = 0;
    virtual UID GetStrokeSwatch() const = 0;
    virtual void SetStrokeSwatch(UID swatch) = 0;
    virtual double GetStrokeWeight() const = 0;
    virtual void SetStrokeWeight(double weight) = 0;
};

// What a style is called (0x1B904): built-in styles' names are translatable.
class IObjectStyleInfo : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IOBJECTSTYLEINFO;
    virtual PMString GetName() const = 0;  // 5
    virtual bool16 IsBuiltIn() const = 0;
    virtual void SetBuiltIn(bool16 builtIn) = 0;
};

// The object style last applied to a page item (0x1B908); kInvalidUID for none.
class IAppliedObjectStyle : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IAPPLIEDOBJECTSTYLE;
    virtual UID GetAppliedStyle() const = 0;  // 4
    virtual void SetAppliedStyle(UID style) = 0;
};

// A new object style with no attributes, added to the workspace of the
// database's document, last in its style tree (0x1B924); kInvalidUIDRef when
// there is no workspace with styles. A new document has four built-in styles
// first: "[None]", "[Basic Graphics Frame]", "[Basic Text Frame]", "[Basic Grid]".
HOST_API UIDRef CreateObjectStyle(IDataBase* db, const WideString& name);
// The first of the workspace's object styles with that name; kInvalidUID when none.
HOST_API UID FindObjectStyle(IDataBase* db, const WideString& name);
