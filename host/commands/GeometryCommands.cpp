// Transform, resize and fit-to-content.
#include <cmath>

#include "host/commands/Command.h"
#include "host/commands/ICommandData.h"
#include "host/commands/detail/FrameFitHooks.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/IDataBase.h"
#include "host/document/IGeometry.h"
#include "host/document/IHierarchy.h"
#include "host/document/ILockPosition.h"
#include "host/document/IPathGeometry.h"
#include "host/document/ITransform.h"
#include "host/document/TransformUtils.h"

namespace {

bool Finite(const PMPoint& p) { return std::isfinite(p.X()) && std::isfinite(p.Y()); }

// One NaN or infinite coefficient out of the six is enough to reject the matrix.
bool Finite(const PMMatrix& m) {
    for (PMReal v : {m.A(), m.B(), m.C(), m.D(), m.Tx(), m.Ty()})
        if (!std::isfinite(v)) return false;
    return true;
}

// The map that applies m about the point p: x -> p + m(x - p).
PMMatrix About(const PMMatrix& m, PMPoint p) {
    // The steps run left to right: p goes to the origin, m acts there, then p goes back. With p =
    // (10, 0) and a scaling by 2, x = 15 becomes 5, then 10, then 20, while p itself stays at 10.
    return PMMatrix::Translation(-p.X(), -p.Y()).Then(m).Then(PMMatrix::Translation(p.X(), p.Y()));
}

// An item with no hierarchy or no parent gets the default matrix, so its parent space counts as
// the pasteboard itself.
PMMatrix ParentToPasteboard(const UIDRef& item) {
    InterfacePtr<IHierarchy> h{Instantiate<IHierarchy>(item)};
    if (!h || h->GetParentUID() == kInvalidUID) return {};
    return InnerToPasteboardMatrix(UIDRef(item.GetDataBase(), h->GetParentUID()));
}

// Moves the item's paths, or those of everything below it, by a pasteboard map.
bool MapPaths(const UIDRef& item, const PMMatrix& pasteboardMap) {
    if (InterfacePtr<IPathGeometry> paths{Instantiate<IPathGeometry>(item)}) {
        // Path points are stored in the item's inner coordinates while the map is given in
        // pasteboard ones. Each point therefore goes out to the pasteboard, through the map and
        // back again; an item whose matrix cannot be inverted has no way back and fails.
        PMMatrix toPb = InnerToPasteboardMatrix(item), fromPb;
        if (!toPb.Invert(fromPb)) return false;
        PMMatrix m = toPb.Then(pasteboardMap).Then(fromPb);
        // The work is done on a copy, so a point that overflows part way leaves this item's stored
        // paths untouched.
        std::vector<PMPath> mapped = paths->GetPaths();
        for (PMPath& path : mapped)
            for (PMPathPoint& p : path.points) {
                // The two direction points take the same map as the anchor, which keeps the
                // curve's shape consistent.
                p = {m.Transform(p.left), m.Transform(p.anchor), m.Transform(p.right)};
                if (!Finite(p.left) || !Finite(p.anchor) || !Finite(p.right)) return false;
            }
        paths->SetPaths(mapped);
        // An item with paths of its own ends here: its children are not visited, so resizing a
        // frame changes its outline and not its content.
        return true;
    }
    // Without paths of its own, the item passes the map on to its children. The map needs no
    // conversion on the way down because it is in pasteboard coordinates, and each child works out
    // its own matrix.
    InterfacePtr<IHierarchy> h{Instantiate<IHierarchy>(item)};
    for (int32_t i = 0; h && i < h->GetChildCount(); ++i)
        if (!MapPaths({item.GetDataBase(), h->GetChildUID(i)}, pasteboardMap)) return false;
    // An item with a hierarchy but no children succeeds with nothing to do; one with neither paths
    // nor hierarchy fails.
    return bool(h);
}

// A locked item stays where it is: the whole command is refused.
bool AnyLocked(const UIDList& items) {
    // Only the listed items are asked, not their parents or children, and an item without a lock
    // interface counts as unlocked.
    for (UID u : items) {
        InterfacePtr<ILockPosition> lock{Instantiate<ILockPosition>({items.GetDataBase(), u})};
        if (lock && lock->IsLocked()) return true;
    }
    return false;
}

// Changes only each item's inner-to-parent matrix; its path points stay as they are.
class TransformCmd : public Command {
public:
    explicit TransformCmd(IPMUnknown* boss) : Command(boss, "Transform") {}

protected:
    ErrorCode Do() override {
        InterfacePtr<ITransformCmdData> data{QueryData<ITransformCmdData>()};
        // The lock check covers the whole list before the loop starts, so a locked item late in
        // the list is found before an earlier one has moved.
        if (!data || AnyLocked(fItems)) return kFailure;
        const TransformOperation& op = data->GetOperation();
        PMPoint p = data->GetReferencePoint().point;
        // What is not a number moves nothing anywhere: refused whole.
        if (!Finite(op.matrix) || !Finite(p)) return kFailure;
        for (UID u : fItems) {
            UIDRef item(fItems.GetDataBase(), u);
            InterfacePtr<ITransform> t{Instantiate<ITransform>(item)};
            if (!t) return kFailure;
            PMMatrix toPb = InnerToPasteboardMatrix(item), change;
            // A concatenation is applied as given. An absolute rotation turns the item by the
            // difference from its present pasteboard angle: an item at 30 that is asked for 90
            // turns by 60. An operation of neither kind is refused.
            if (op.IsConcatenation())
                change = op.matrix;
            else if (op.IsAbsoluteRotation())
                change.Rotate(op.matrix.RotationAngle() - toPb.RotationAngle());
            else
                return kFailure;
            // The stored matrix ends in the parent's space, so the parent's own map has to be
            // undone; a parent that cannot be inverted makes this impossible.
            PMMatrix parentInverse;
            if (!ParentToPasteboard(item).Invert(parentInverse)) return kFailure;
            // Reads from left to right: inner to pasteboard, the change about the reference point,
            // then pasteboard to parent.
            const PMMatrix moved = toPb.Then(About(change, p)).Then(parentInverse);
            // Finite inputs can still overflow when multiplied, so the product is checked again
            // before it is stored.
            if (!Finite(moved)) return kFailure;
            t->SetInnerToParentMatrix(moved);
        }
        return kSuccess;
    }
};

// Resizes by moving path points and leaves the items' matrices alone, unlike TransformCmd.
class ResizeCmd : public Command {
public:
    explicit ResizeCmd(IPMUnknown* boss) : Command(boss, "Resize") {}

protected:
    ErrorCode Do() override {
        InterfacePtr<IResizeItemsCmdData> data{QueryData<IResizeItemsCmdData>()};
        if (!data || !data->GetTransform().IsIdentity() || AnyLocked(fItems)) return kFailure;
        if (!Finite(data->GetReference()) || !std::isfinite(data->GetWidth()) || !std::isfinite(data->GetHeight()))
            return kFailure;
        for (UID u : fItems) {
            UIDRef item(fItems.GetDataBase(), u);
            InterfacePtr<IGeometry> g{Instantiate<IGeometry>(item)};
            if (!g) return kFailure;
            // The size is measured on the box aligned to the pasteboard, so for a rotated item the
            // width and height are those of its upright bounds, not of its own sides.
            PMRect bounds = g->GetBoundingBox(InnerToPasteboardMatrix(item));
            // Scale leaves a factor untouched when that extent is to be kept, so both must start
            // at 1.
            double sx = 1, sy = 1;
            if (!Scale(bounds.Width(), data->GetWidth(), sx) || !Scale(bounds.Height(), data->GetHeight(), sy) ||
                !std::isfinite(sx) || !std::isfinite(sy))
                return kFailure;
            // Widening 50 to 100 gives sx = 2; with the reference at x = 10, a point at x = 30
            // lands on 50.
            if (!MapPaths(item, About(PMMatrix::Scaling(sx, sy), data->GetReference()))) return kFailure;
        }
        return kSuccess;
    }

private:
    // A negative target keeps the extent; a zero extent can only stay zero.
    static bool Scale(PMReal extent, PMReal target, double& factor) {
        // This test comes first so that a zero extent with a zero target succeeds with the factor
        // left at 1, and the division below never sees an extent near zero. An extent of 40 with a
        // target of 100 gives 2.5.
        if (target < 0 || std::abs(target - extent) < kGeometryTolerance) return true;
        if (std::abs(extent) < kGeometryTolerance) return false;
        factor = target / extent;
        return true;
    }
};

// Gives a frame the bounds of its content (its children); a frame without
// content stays as it is. A text frame takes the height of its lines (text/).
class FitFrameToContentCmd : public Command {
public:
    explicit FitFrameToContentCmd(IPMUnknown* boss) : Command(boss, "Fit Frame to Content") {}

protected:
    ErrorCode Do() override {
        for (UID u : fItems) {
            UIDRef frame(fItems.GetDataBase(), u);
            if (!frame.ExistsInDB()) return kFailure;
            // Hooks are asked before anything else is looked up; a frame that one of them takes
            // skips the fitting by children below.
            if (FrameFitHooks::Fit(frame)) continue;
            InterfacePtr<IPathGeometry> paths{Instantiate<IPathGeometry>(frame)};
            InterfacePtr<IHierarchy> h{Instantiate<IHierarchy>(frame)};
            if (!paths || !h) return kFailure;
            if (h->GetChildCount() == 0) continue;
            PMRect content;
            for (int32_t i = 0; i < h->GetChildCount(); ++i) {
                UIDRef child(frame.GetDataBase(), h->GetChildUID(i));
                InterfacePtr<IGeometry> g{Instantiate<IGeometry>(child)};
                // A child's parent space is the frame's inner space, the one in which the frame's
                // paths are stored, so the union can be used without conversion. A child without
                // geometry adds nothing.
                if (g) content = content.Union(g->GetBoundingBox(InnerToParentMatrix(child)));
            }
            // All of the frame's paths give way to a single rectangle, whatever shape it had. Its
            // matrix does not change, so the children stay where they are.
            paths->SetPaths({RectanglePath(content)});
        }
        return kSuccess;
    }
};

HOST_IMPLEMENTATION(TransformCmd, kTransformCmdImpl);
HOST_IMPLEMENTATION(ResizeCmd, kResizeCmdImpl);
HOST_IMPLEMENTATION(FitFrameToContentCmd, kFitFrameToContentCmdImpl);

// Command and data interface are put on the same boss, which is where QueryData in Do looks for
// the data.
HostClassAddIn gTransform(kTransformPageItemsCmdBoss, "kTransformPageItemsCmdBoss",
                          {{IID_ICOMMAND, kTransformCmdImpl}, {IID_ITRANSFORMCMDDATA, kTransformCmdDataImpl}});
HostClassAddIn gResize(kResizeItemsCmdBoss, "kResizeItemsCmdBoss",
                       {{IID_ICOMMAND, kResizeCmdImpl},
                        {IID_IRESIZEITEMSCMDDATA, kResizeCmdDataImpl},
                        {IID_IBOUNDSDATA, kBoundsDataImpl}});
HostClassAddIn gFit(kFitFrameToContentCmdBoss, "kFitFrameToContentCmdBoss",
                    {{IID_ICOMMAND, kFitFrameToContentCmdImpl}});

}  // namespace
