/*
 * Turns plain calls for moving, resizing, fitting and creating page items into commands, so that
 * callers need not build the commands themselves. Most calls go through one helper, which creates
 * the command, gives it its items, lets the caller fill in its data and processes it. The classes
 * hold no state of their own and are reached as interfaces of one utilities boss. Creating a frame
 * goes one step further: once the command has succeeded, it may mark the new frame's story as
 * vertical.
 */
#include "host/architecture/IPlainData.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommandData.h"
#include "host/commands/ICommandUtils.h"
#include "host/core/CPMUnknown.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/DocumentIDs.h"
#include "host/text/ITextFrame.h"
#include "host/text/TextIDs.h"

namespace {

// setData is called once, before this returns, so the callers' lambdas can capture their arguments
// by reference.
template <class Data, class F>
ErrorCode Run(ClassID cls, const UIDList& items, F&& setData, UIDList* result = nullptr) {
    InterfacePtr<ICommand> cmd{CmdUtils::CreateCommand(cls)};
    InterfacePtr<Data> data(cmd.get(), Data::kDefaultIID);
    // One test covers a command that could not be made and one without the expected data
    // interface; in both cases nothing is processed.
    if (!cmd || !data) return kFailure;
    cmd->SetItemList(items);
    setData(data.get());
    ErrorCode e = CmdUtils::ProcessCommand(cmd);
    // Read only after processing, because a command may put what it made in its item list. On
    // failure the caller's list keeps its old value.
    if (result && e == kSuccess) *result = cmd->GetItemList();
    return e;
}

class TransformUtils : public CPMUnknown<ITransformUtils> {
public:
    using InterfaceType = ITransformUtils;
    using CPMUnknown::CPMUnknown;
    ErrorCode TransformItems(const UIDList& items, const TransformCoordinateSpace& space,
                             const TransformReferencePoint& reference, const TransformOperation& operation,
                             int32_t mode) override {
        return Run<ITransformCmdData>(kTransformPageItemsCmdBoss, items,
                                      [&](ITransformCmdData* d) { d->Set(space, reference, operation, mode); });
    }
};

class GeometryUtils : public CPMUnknown<IGeometryUtils> {
public:
    using InterfaceType = IGeometryUtils;
    using CPMUnknown::CPMUnknown;
    ErrorCode ResizeItems(const UIDList& items, int32_t space, int32_t, const PMPoint& reference, int32_t, PMReal width,
                          PMReal height) override {
        // The two unnamed integers have no effect on the resize.
        return Run<IResizeItemsCmdData>(kResizeItemsCmdBoss, items, [&](IResizeItemsCmdData* d) {
            d->Set(PMMatrix(), reference, width, height);
            InterfacePtr<IBoundsData> bounds(d, IID_IBOUNDSDATA);
            // The space travels in a second interface of the same command; if that is absent, the
            // resize still runs without it.
            if (bounds) bounds->Set(space, PMMatrix());
        });
    }
};

class FrameFittingUtils : public CPMUnknown<IFrameFittingUtils> {
public:
    using InterfaceType = IFrameFittingUtils;
    using CPMUnknown::CPMUnknown;
    ErrorCode FitFrameToContent(const UIDList& frames) override {
        // Built by hand because this command gets no data, while Run fails without a data
        // interface.
        InterfacePtr<ICommand> cmd{CmdUtils::CreateCommand(kFitFrameToContentCmdBoss)};
        if (!cmd) return kFailure;
        cmd->SetItemList(frames);
        return CmdUtils::ProcessCommand(cmd);
    }
    ErrorCode FitContentToFrame(const UIDList& frames) override { return FitContent(frames, 23); }
    ErrorCode CenterContentInFrame(const UIDList& frames) override { return FitContent(frames, 24); }
    ErrorCode FitContentProportionally(const UIDList& frames) override { return FitContent(frames, 26); }

private:
    // The callers differ only in the operation number they pass.
    static ErrorCode FitContent(const UIDList& frames, int32_t operation) {
        return Run<IIntData>(kFitContentCmdBoss, frames, [&](IIntData* d) { d->Set(operation); });
    }
};

class PageItemCreationUtils : public CPMUnknown<IPageItemCreationUtils> {
public:
    using InterfaceType = IPageItemCreationUtils;
    using CPMUnknown::CPMUnknown;
    ErrorCode CreateFrame(ClassID cls, const UIDRef& parent, const PMRect& bounds, bool16, bool16 horizontal, bool16,
                          bool16, UIDRef* newFrame) override {
        // The list starts with the parent's database and no items; the command's own list replaces
        // it on success.
        UIDList made;
        ErrorCode e = Run<ICreateItemCmdData>(
            kCreatePageItemCmdBoss, UIDList(parent.GetDataBase()),
            [&](ICreateItemCmdData* d) { d->Set(cls, parent, bounds, ICreateItemCmdData::kRectangle); }, &made);
        // An empty list after success returns kSuccess with newFrame untouched, so the code alone
        // does not prove that a frame exists.
        if (e != kSuccess || made.IsEmpty()) return e;
        // Has to follow the command, since the story it marks is found through the new frame. Its
        // outcome does not alter the returned code.
        if (!horizontal) SetVertical(made.GetRef(0));
        if (newFrame) *newFrame = made.GetRef(0);
        return e;
    }

private:
    // A text frame made with the second flag false holds vertical text.
    static void SetVertical(const UIDRef& item) {
        InterfacePtr<ITextFrameColumn> column{
            Instantiate<ITextFrameColumn>({item.GetDataBase(), TextFrames::GetTextFrameUID(item)})};
        // The flag belongs to the story, not the frame, so composition turns the lines in every
        // frame of that story. An item without a text column or story is left as it is.
        InterfacePtr<IBoolData> vertical{
            column && column->GetStoryUID() != kInvalidUID
                ? Instantiate<IBoolData>({item.GetDataBase(), column->GetStoryUID()}, IID_IVERTICALSTORY)
                : nullptr};
        if (vertical) vertical->Set(true);
    }
};

HOST_IMPLEMENTATION(TransformUtils, kTransformUtilsImpl);
HOST_IMPLEMENTATION(GeometryUtils, kGeometryUtilsImpl);
HOST_IMPLEMENTATION(FrameFittingUtils, kFrameFittingUtilsImpl);
HOST_IMPLEMENTATION(PageItemCreationUtils, kPageItemCreationUtilsImpl);
HostClassAddIn gUtils(kUtilsBoss, nullptr,
                      {{IID_ITRANSFORMUTILS, kTransformUtilsImpl},
                       {IID_IGEOMETRYUTILS, kGeometryUtilsImpl},
                       {IID_IFRAMEFITTINGUTILS, kFrameFittingUtilsImpl},
                       {IID_IPAGEITEMCREATIONUTILS, kPageItemCreationUtilsImpl}});

}  // namespace
