// The host's command data implementations: plain values on the command boss.
#include "host/commands/ICommand.h"
#include "host/commands/ICommandData.h"
#include "host/core/CPMUnknown.h"
#include "host/core/detail/ObjectModel.h"

namespace {

class CopyCmdData : public CPMUnknown<ICopyCmdData> {
public:
    using InterfaceType = ICopyCmdData;
    using CPMUnknown::CPMUnknown;
    void Set(ICommand* command, const UIDList& items, const UIDRef& parent, int32_t option) override {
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

class IntData : public CPMUnknown<IIntData> {
public:
    using InterfaceType = IIntData;
    using CPMUnknown::CPMUnknown;
    void Set(int32_t v) override { fValue = v; }
    int32_t Get() const override { return fValue; }

private:
    int32_t fValue = 0;
};

class UIDData : public CPMUnknown<IUIDData> {
public:
    using InterfaceType = IUIDData;
    using CPMUnknown::CPMUnknown;
    void Set(const UIDRef& ref) override { fRef = ref; }
    UIDRef GetRef() const override { return fRef; }

private:
    UIDRef fRef;
};

class ClassIDData : public CPMUnknown<IClassIDData> {
public:
    using InterfaceType = IClassIDData;
    using CPMUnknown::CPMUnknown;
    void Set(ClassID cls) override { fClass = cls; }
    ClassID GetClassID() const override { return fClass; }

private:
    ClassID fClass;
};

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
    const TransformReferencePoint& GetReferencePoint() const override { return fReference; }
    const TransformOperation& GetOperation() const override { return fOperation; }

private:
    TransformCoordinateSpace fSpace;
    TransformReferencePoint fReference;
    TransformOperation fOperation;
    int32_t fMode = 0;
};

class ResizeCmdData : public CPMUnknown<IResizeCmdData> {
public:
    using InterfaceType = IResizeCmdData;
    using CPMUnknown::CPMUnknown;
    void Set(PMReal w, PMReal h, const PMPoint& reference) override {
        fWidth = w;
        fHeight = h;
        fReference = reference;
    }
    PMReal GetWidth() const override { return fWidth; }
    PMReal GetHeight() const override { return fHeight; }
    PMPoint GetReference() const override { return fReference; }

private:
    PMReal fWidth = -1, fHeight = -1;
    PMPoint fReference;
};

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
    Shape fShape = kRectangle;
};

HOST_IMPLEMENTATION(CopyCmdData, kCopyCmdDataImpl);
HOST_IMPLEMENTATION(IntData, kIntDataImpl);
HOST_IMPLEMENTATION(UIDData, kUIDDataImpl);
HOST_IMPLEMENTATION(ClassIDData, kClassIDDataImpl);
HOST_IMPLEMENTATION(TransformCmdData, kTransformCmdDataImpl);
HOST_IMPLEMENTATION(ResizeCmdData, kResizeCmdDataImpl);
HOST_IMPLEMENTATION(CreateItemCmdData, kCreateItemCmdDataImpl);

}  // namespace
