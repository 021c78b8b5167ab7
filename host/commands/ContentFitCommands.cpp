// Fitting a frame's content to the frame: stretched, centred, or scaled in
// proportion and centred. The content is all of the frame's children as one.
#include <algorithm>
#include <cmath>

#include "host/commands/Command.h"
#include "host/commands/ICommandData.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/IDataBase.h"
#include "host/document/IGeometry.h"
#include "host/document/IHierarchy.h"
#include "host/document/IPathGeometry.h"
#include "host/document/ITransform.h"

namespace {

// These values arrive as the command's integer data, so callers depend on the numbers; Do refuses
// every other value.
enum FitMode { kStretch = 23, kCenter = 24, kProportional = 26 };

// The map, in the frame's inner coordinates, that takes the content's box where the mode puts it.
PMMatrix FitMap(const PMRect& content, const PMRect& frame, int32_t mode) {
    // A side within the tolerance keeps scale 1, so a flat line or empty box is not divided by
    // almost nothing.
    auto ratio = [](PMReal want, PMReal have) { return have > kGeometryTolerance ? want / have : 1.0; };
    PMReal sx = 1, sy = 1;
    if (mode == kStretch) {
        sx = ratio(frame.Width(), content.Width());
        sy = ratio(frame.Height(), content.Height());
    } else if (mode == kProportional) {
        const bool wide = content.Width() > kGeometryTolerance, tall = content.Height() > kGeometryTolerance;
        // The smaller ratio keeps both sides inside: content 200 by 50 in a frame 100 by 100 has
        // ratios 0.5 and 2, and becomes 100 by 25. Flat content follows its one real side, since
        // the other side's ratio of 1 would stop a short line from growing.
        sx = sy = wide && tall
                      ? std::min(ratio(frame.Width(), content.Width()), ratio(frame.Height(), content.Height()))
                  : wide ? ratio(frame.Width(), content.Width())
                  : tall ? ratio(frame.Height(), content.Height())
                         : 1.0;
    }
    // Scaled about the content's centre, which then goes to the frame's
    // (for a stretch, the corners meet the frame's corners).
    const PMPoint from = content.GetCenter(), to = frame.GetCenter();
    // Order matters: the centre goes to the origin first, so scaling leaves it there. With centres
    // at x 100 and 50 and scale 0.5, the content's right edge at 200 goes to 100, then 50, then
    // 100.
    return PMMatrix::Translation(-from.X(), -from.Y())
        .Then(PMMatrix::Scaling(sx, sy))
        .Then(PMMatrix::Translation(to.X(), to.Y()));
}

class FitContentCmd : public Command {
public:
    explicit FitContentCmd(IPMUnknown* boss) : Command(boss, "Fit Content") {}

protected:
    ErrorCode Do() override {
        InterfacePtr<IIntData> mode{QueryData<IIntData>()};
        if (!mode || (mode->Get() != kStretch && mode->Get() != kCenter && mode->Get() != kProportional))
            return kFailure;
        IDataBase* db = fItems.GetDataBase();
        for (UID u : fItems) {
            InterfacePtr<IPathGeometry> paths{Instantiate<IPathGeometry>({db, u})};
            InterfacePtr<IGeometry> g{Instantiate<IGeometry>({db, u})};
            InterfacePtr<IHierarchy> h{Instantiate<IHierarchy>({db, u})};
            // Earlier items may already be fitted by now; the command processor rolls them back
            // when the command fails.
            if (!paths || !g || !h) return kFailure;
            const PMRect frame = g->GetBoundingBox();
            PMRect content;
            bool any = false;
            for (int32_t i = 0; i < h->GetChildCount(); ++i) {
                UIDRef child(db, h->GetChildUID(i));
                InterfacePtr<IGeometry> cg{Instantiate<IGeometry>(child)};
                InterfacePtr<ITransform> ct{Instantiate<ITransform>(child)};
                if (!cg || !ct) continue;
                // The child's matrix brings its box into the frame's inner coordinates, where the
                // frame's own box is measured too.
                PMRect r = cg->GetBoundingBox(ct->GetInnerToParentMatrix());
                content = any ? content.Union(r) : r;
                any = true;
            }
            // A frame without measurable children is left alone and does not fail the command.
            if (!any) continue;
            const PMMatrix map = FitMap(content, frame, mode->Get());
            for (int32_t i = 0; i < h->GetChildCount(); ++i) {
                InterfacePtr<ITransform> ct{Instantiate<ITransform>({db, h->GetChildUID(i)})};
                // The map comes after the child's own matrix because it works in the frame's
                // coordinates. All children share one map, so their arrangement holds.
                if (ct) ct->SetInnerToParentMatrix(ct->GetInnerToParentMatrix().Then(map));
            }
        }
        return kSuccess;
    }
};

HOST_IMPLEMENTATION(FitContentCmd, kFitContentCmdImpl);
HostClassAddIn gFitContent(kFitContentCmdBoss, "kFitContentCmdBoss",
                           {{IID_ICOMMAND, kFitContentCmdImpl}, {IID_IINTDATA, kIntDataImpl}});

}  // namespace
