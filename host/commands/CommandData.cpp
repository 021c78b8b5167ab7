// The host's command data implementations: plain values on the command boss.
#include "host/commands/ICommand.h"
#include "host/commands/ICommandData.h"
#include "host/core/CPMUnknown.h"
#include "host/core/detail/ObjectModel.h"

namespace {

// Splits a copy request in two: the items go to the command itself, the parent and option stay
// here.
class CopyCmdData : public CPMUnknown<ICopyCmdData> {
public:
    using InterfaceType = ICopyCmdData;
    using CPMUnknown::CPMUnknown;
    void Set(ICommand* command, const UIDList& items, const UIDRef& parent, int32_t option) override {
        // This replaces the command's whole item list. Without a command the items are dropped,
        // but the parent and option are still kept.
        if (command) command->SetItemList(items);
        fParent = parent;
        fOption = option;
    }
    UIDRef GetParent() const override { return fParent; }
    int32_t GetOption() const override { return fOption; }

private:
    UIDRef fParent;
    int32_t fOption = 0;
};

// One plain number whose meaning is up to the command that reads it: the lock command takes 1 as
// lock and 0 as unlock.
class IntData : public CPMUnknown<IIntData> {
public:
    using InterfaceType = IIntData;
    using CPMUnknown::CPMUnknown;
    void Set(int32_t v) override { fValue = v; }
    int32_t Get() const override { return fValue; }

private:
    int32_t fValue = 0;
};

// The add-adornment command reads this class twice: to make the shape that supplies the flags, and
// as the class added to each item.
class ClassIDData : public CPMUnknown<IClassIDData> {
public:
    using InterfaceType = IClassIDData;
    using CPMUnknown::CPMUnknown;
    void Set(ClassID cls) override { fClass = cls; }
    ClassID GetClassID() const override { return fClass; }

private:
    ClassID fClass;
};

// Named apart from RangeData, the value type it holds.
class RangeDataImpl : public CPMUnknown<IRangeData> {
public:
    using InterfaceType = IRangeData;
    using CPMUnknown::CPMUnknown;
    void Set(const RangeData& range) override { fRange = range; }
    RangeData Get() const override { return fRange; }

private:
    // A start of -1 tells a range never set from the empty range 0 to 0. Length() can't tell them
    // apart, since it is 0 for both.
    RangeData fRange = RangeData(-1, -1);
};

// Keeps copies of what describes a transform; the items to transform are not part of it.
class TransformCmdData : public CPMUnknown<ITransformCmdData> {
public:
    using InterfaceType = ITransformCmdData;
    using CPMUnknown::CPMUnknown;
    void Set(const TransformCoordinateSpace& space, const TransformReferencePoint& reference,
             const TransformOperation& operation, int32_t mode) override {
        fSpace = space;
        fReference = reference;
        fOperation = operation;
        fMode = mode;
    }
    // This and the next getter return references into this object: they last no longer than it
    // does, and a later Set changes what they show.
    const TransformReferencePoint& GetReferencePoint() const override { return fReference; }
    const TransformOperation& GetOperation() const override { return fOperation; }

private:
    TransformCoordinateSpace fSpace;
    TransformReferencePoint fReference;
    TransformOperation fOperation;
    int32_t fMode = 0;
};

// Holds a matrix together with the coordinate space number it was given for, so both are always
// set in one call.
class BoundsData : public CPMUnknown<IBoundsData> {
public:
    using InterfaceType = IBoundsData;
    using CPMUnknown::CPMUnknown;
    void Set(int32_t space, const PMMatrix& matrix) override {
        fSpace = space;
        fMatrix = matrix;
    }
    int32_t GetCoordinateSpace() const override { return fSpace; }
    PMMatrix GetMatrix() const override { return fMatrix; }

private:
    int32_t fSpace = 0;
    PMMatrix fMatrix;
};

// Holds the new size along with the transform and reference point it was given with. Values are
// stored as they come, with no check of sign or range.
class ResizeItemsCmdData : public CPMUnknown<IResizeItemsCmdData> {
public:
    using InterfaceType = IResizeItemsCmdData;
    using CPMUnknown::CPMUnknown;
    void Set(const PMMatrix& transform, const PMPoint& reference, PMReal w, PMReal h) override {
        fTransform = transform;
        fReference = reference;
        fWidth = w;
        fHeight = h;
    }
    PMMatrix GetTransform() const override { return fTransform; }
    PMPoint GetReference() const override { return fReference; }
    PMReal GetWidth() const override { return fWidth; }
    PMReal GetHeight() const override { return fHeight; }

private:
    PMMatrix fTransform;
    PMPoint fReference;
    // Until Set is called both sizes are -1, which can be told from a real size of 0.
    PMReal fWidth = -1, fHeight = -1;
};

// Has no state of its own: it only hands the items to the command, where GetItemList finds them.
class GroupCmdData : public CPMUnknown<IGroupCmdData> {
public:
    using InterfaceType = IGroupCmdData;
    using CPMUnknown::CPMUnknown;
    void Set(ICommand* command, const UIDList& items) override {
        // A null command makes the call do nothing.
        if (command) command->SetItemList(items);
    }
};

// Describes a run of pages by its spread, first page and count. The numbers are not checked
// against the spread here.
class MovePagesCmdData : public CPMUnknown<IMovePagesCmdData> {
public:
    using InterfaceType = IMovePagesCmdData;
    using CPMUnknown::CPMUnknown;
    void Set(const UIDRef& spread, int32_t firstPage, int32_t count, IPMUnknown* target, IPMUnknown* place,
             PageSizeRule) override {
        fSpread = spread;
        fFirst = firstPage;
        fCount = count;
        // Only the fact that a target or a place was given is kept, not the pointers, so no
        // reference is taken. A null target with a place still gives 1.
        fTarget = target || place;
    }
    UIDRef GetSpread() const override { return fSpread; }
    int32_t GetFirstPage() const override { return fFirst; }
    int32_t GetCount() const override { return fCount; }
    bool16 HasTarget() const override { return fTarget; }

private:
    UIDRef fSpread;
    int32_t fFirst = 0, fCount = 0;
    bool16 fTarget = 0;
};

// Gathers what a new page item needs: its class, parent, bounds and shape. Nothing is created
// here, and Set replaces all four values at once.
class CreateItemCmdData : public CPMUnknown<ICreateItemCmdData> {
public:
    using InterfaceType = ICreateItemCmdData;
    using CPMUnknown::CPMUnknown;
    void Set(ClassID cls, const UIDRef& parent, const PMRect& bounds, Shape shape) override {
        fClass = cls;
        fParent = parent;
        fBounds = bounds;
        fShape = shape;
    }
    ClassID GetClass() const override { return fClass; }
    UIDRef GetParent() const override { return fParent; }
    PMRect GetBounds() const override { return fBounds; }
    Shape GetShape() const override { return fShape; }

private:
    ClassID fClass;
    UIDRef fParent;
    PMRect fBounds;
    // The shape is a rectangle until Set is called, while class and parent start out as 0 and the
    // null reference.
    Shape fShape = kRectangle;
};

// The classes above are local to this file, so bosses reach them by these implementation IDs. The
// add-adornment boss, for one, pairs IID_ICLASSIDDATA with kClassIDDataImpl.
HOST_IMPLEMENTATION(CopyCmdData, kCopyCmdDataImpl);
HOST_IMPLEMENTATION(IntData, kIntDataImpl);
HOST_IMPLEMENTATION(ClassIDData, kClassIDDataImpl);
HOST_IMPLEMENTATION(RangeDataImpl, kRangeDataImpl);
HOST_IMPLEMENTATION(TransformCmdData, kTransformCmdDataImpl);
HOST_IMPLEMENTATION(BoundsData, kBoundsDataImpl);
HOST_IMPLEMENTATION(ResizeItemsCmdData, kResizeCmdDataImpl);
HOST_IMPLEMENTATION(GroupCmdData, kGroupCmdDataImpl);
HOST_IMPLEMENTATION(MovePagesCmdData, kMovePagesCmdDataImpl);
HOST_IMPLEMENTATION(CreateItemCmdData, kCreateItemCmdDataImpl);

}  // namespace
