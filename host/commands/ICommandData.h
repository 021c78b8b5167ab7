#pragma once
// The data interfaces that the host's commands read from their own boss.
#include "host/architecture/IPlainData.h"  // IBoolData (0x1003) of commands
#include "host/base/SelectionTypes.h"
#include "host/base/UIDList.h"
#include "host/commands/CommandIDs.h"
#include "host/commands/TransformTypes.h"
#include "host/core/IPMUnknown.h"
#include "host/strings/WideString.h"

class ICommand;

// Copy and duplicate commands: what to copy and where.
class ICopyCmdData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ICOPYCMDDATA;
    // Sets the command's item list too.
    virtual void Set(ICommand* command, const UIDList& items, const UIDRef& parent, int32_t option) = 0;
    virtual UIDRef GetParent() const = 0;
    virtual int32_t GetOption() const = 0;
};

// One integer of a command.
class IIntData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IINTDATA;
    virtual void Set(int32_t value) = 0;
    virtual int32_t Get() const = 0;
};

// A text range of a command (0x1015); a caret gives a text index.
class IRangeData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IRANGEDATA;
    virtual void Set(const RangeData& range) = 0;  // 3
    virtual RangeData Get() const = 0;
};

// One class ID of a command (the kind of thing it makes).
class IClassIDData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ICLASSIDDATA;
    virtual void Set(ClassID cls) = 0;
    virtual ClassID GetClassID() const = 0;
};

// One text of a command (a page item's name).
class IWideStringData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IWIDESTRINGDATA;
    virtual void Set(const WideString& value) = 0;
    virtual const WideString& Get() const = 0;
};

class ITransformCmdData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITRANSFORMCMDDATA;
    virtual void Set(const TransformCoordinateSpace& space, const TransformReferencePoint& reference,
                     const TransformOperation& operation, int32_t mode) = 0;
    virtual const TransformReferencePoint& GetReferencePoint() const = 0;
    virtual const TransformOperation& GetOperation() const = 0;
};

// The coordinate space in which a command's bounds are given (0x830): kept
// for callers; the resize command reads its sizes in pasteboard points.
class IBoundsData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IBOUNDSDATA;
    virtual void Set(int32_t coordinateSpace, const PMMatrix& matrix) = 0;
    virtual int32_t GetCoordinateSpace() const = 0;
    virtual PMMatrix GetMatrix() const = 0;
};

// Resize (0x2C17 on the resize command 0x2C28): each item's new pasteboard
// width and height (negative: keep) with the reference point (pasteboard)
// fixed; the transform is the identity (any other is refused).
class IResizeItemsCmdData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IRESIZEITEMSCMDDATA;
    virtual void Set(const PMMatrix& transform, const PMPoint& reference, PMReal width, PMReal height) = 0;
    virtual PMMatrix GetTransform() const = 0;
    virtual PMPoint GetReference() const = 0;
    virtual PMReal GetWidth() const = 0;
    virtual PMReal GetHeight() const = 0;
};

// Group (0x401 on the group command 0x405): the items to group.
class IGroupCmdData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IGROUPCMDDATA;
    // Sets the command's item list too.
    virtual void Set(ICommand* command, const UIDList& items) = 0;
};

// Which pages the spread command 0x508 moves (0x504).
enum PageSizeRule : int32_t { kPMPageSizeDefault = 0, kPMPageSizeNeighbor = 1 };
class IMovePagesCmdData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IMOVEPAGESCMDDATA;
    // The spread, its first page to move (from 1) and how many; the target
    // and its place are for moves into another spread and must be nil here;
    // the size rule is kept (pages keep their sizes).
    virtual void Set(const UIDRef& spread, int32_t firstPage, int32_t count, IPMUnknown* target, IPMUnknown* place,
                     PageSizeRule sizeRule) = 0;
    virtual UIDRef GetSpread() const = 0;
    virtual int32_t GetFirstPage() const = 0;
    virtual int32_t GetCount() const = 0;
    virtual bool16 HasTarget() const = 0;
};

// New page item: its class, parent and rectangle (parent coordinates), and shape.
class ICreateItemCmdData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ICREATEITEMCMDDATA;
    enum Shape : int32_t { kRectangle = 0, kOval = 1 };
    virtual void Set(ClassID cls, const UIDRef& parent, const PMRect& bounds, Shape shape) = 0;
    virtual ClassID GetClass() const = 0;
    virtual UIDRef GetParent() const = 0;
    virtual PMRect GetBounds() const = 0;
    virtual Shape GetShape() const = 0;
};

// The attributes that the apply-graphic-attribute command (0x6E4D) gives
// each of its items (0x6E30); attribute objects of 0x16D9.
class IApplyGraphicAttrData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IAPPLYGRAPHICATTRDATA;
    // Keeps a reference to the attribute object.
    virtual void AddAttribute(IPMUnknown* attribute) = 0;
    virtual int32_t GetAttributeCount() const = 0;
    virtual IPMUnknown* GetAttribute(int32_t index) const = 0;
};
