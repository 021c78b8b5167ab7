#pragma once
// The data interfaces that the host's commands read from their own boss.
#include "host/commands/CommandIDs.h"
#include "host/commands/TransformTypes.h"
#include "host/core/IPMUnknown.h"
#include "host/document/UIDList.h"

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

// One UIDRef: of a command (the object it works on) or of a widget (a style
// drop-down's entry).
class IUIDData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IUIDDATA;
    virtual void Set(const UIDRef& ref) = 0;
    virtual UIDRef GetRef() const = 0;
    UID GetItemUID() const { return GetRef().GetUID(); }
};

// One class ID of a command (the kind of thing it makes).
class IClassIDData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ICLASSIDDATA;
    virtual void Set(ClassID cls) = 0;
    virtual ClassID GetClassID() const = 0;
};

class ITransformCmdData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITRANSFORMCMDDATA;
    virtual void Set(const TransformCoordinateSpace& space, const TransformReferencePoint& reference,
                     const TransformOperation& operation, int32_t mode) = 0;
    virtual const TransformReferencePoint& GetReferencePoint() const = 0;
    virtual const TransformOperation& GetOperation() const = 0;
};

// Resize: new pasteboard width and height (negative: keep) about a fixed point.
class IResizeCmdData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IRESIZECMDDATA;
    virtual void Set(PMReal width, PMReal height, const PMPoint& reference) = 0;
    virtual PMReal GetWidth() const = 0;
    virtual PMReal GetHeight() const = 0;
    virtual PMPoint GetReference() const = 0;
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
