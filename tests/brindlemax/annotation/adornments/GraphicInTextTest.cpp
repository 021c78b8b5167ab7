// The graphic-in-text adornment paints its linked item's paths in the
// default swatch, in front of the text.
#include <gtest/gtest.h>

#include "brindlemax/common/document/PageItemHelpers.h"
#include "host/document/IPathGeometry.h"
#include "tests/support/AdornmentsFixture.h"

namespace {

using GraphicInText = AdornmentsTest;

PMPath Path(std::vector<PMPathPoint> points, bool closed) { return PMPath{std::move(points), closed}; }

TEST_F(GraphicInText, TheLinkedItemsPathsArePaintedAfterTheText) {
    const std::string black = "set-color space 1 [0 0 0] swatch " + std::to_string(Swatch("Black"));
    // A point made from one place has both its handles on it, so its curves are straight lines:
    // from a to b the log says "curve-to 0 0 10 0 10 0".
    const PMPathPoint a(PMPoint(0, 0)), b(PMPoint(10, 0)), c(PMPoint(10, 10));
    // Left handle, anchor, right handle. A curve leaving the point starts with 22 20, and one
    // arriving ends with 18 20 20 20, so swapped handles would show.
    const PMPathPoint curved(PMPoint(18, 20), PMPoint(20, 20), PMPoint(22, 20));
    struct Row {
        const char* name;
        std::vector<PMPath> paths;
        std::vector<std::string> path;  // what is drawn between new-path and fill-path
    };
    // A closed path has one more segment, from its last point to its first, and then close-path. A
    // single closed point therefore curves onto itself, a single open one gives just a move, and a
    // path without points adds nothing, not even a close.
    const Row rows[] = {
        {"two closed paths",
         {Path({a, b, c}, true), Path({curved, a}, true)},
         {"move-to 0 0", "curve-to 0 0 10 0 10 0", "curve-to 10 0 10 10 10 10", "curve-to 10 10 0 0 0 0", "close-path",
          "move-to 20 20", "curve-to 22 20 0 0 0 0", "curve-to 0 0 18 20 20 20", "close-path"}},
        {"an open path",
         {Path({a, b, c}, false)},
         {"move-to 0 0", "curve-to 0 0 10 0 10 0", "curve-to 10 0 10 10 10 10"}},
        {"one point", {Path({b}, true)}, {"move-to 10 0", "curve-to 10 0 10 0 10 0", "close-path"}},
        {"no points", {Path({}, true), Path({c}, false)}, {"move-to 10 10"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        UIDRef item = Rect({0, 0, 1, 1});
        // Replaces the rectangle's own outline; the item is only a carrier for the row's paths.
        InterfacePtr<IPathGeometry> { Instantiate<IPathGeometry>(item) } -> SetPaths(row.paths);
        UIDRef frame = Frame({0, 300, 300, 400}, u"ab");
        ASSERT_EQ(Model(frame)->ApplyAttributes(
                      {0, 1}, {{kBrindlemaxTestGGAttrBoss, true}, {kBrindlemaxTestGGItemAttrBoss, item.GetUID()}},
                      kInvalidUID, 1),
                  kSuccess);
        // One new-path and one fill-path enclose all the item's paths. Their coordinates are not
        // moved to the text, which stands at 312, the frame's top plus 12.
        std::vector<std::string> expected = {"text \"ab\" at 0 312 size 12 width 12", "save", black, "new-path"};
        expected.insert(expected.end(), row.path.begin(), row.path.end());
        expected.insert(expected.end(), {"fill-path", "restore"});
        EXPECT_EQ(Drawn(frame), expected);
    }
}

TEST_F(GraphicInText, NoItemOrADeletedItemPaintsNothing) {
    UIDRef item = Rect({0, 0, 5, 5});
    UIDRef frame = Frame({0, 300, 300, 400}, u"ab");
    // The adornment is on but has no item yet. The log must then lack even the save and restore
    // pair.
    ASSERT_EQ(Model(frame)->ApplyAttributes({0, 1}, {{kBrindlemaxTestGGAttrBoss, true}}, kInvalidUID, 1), kSuccess);
    const std::vector<std::string> textOnly = {"text \"ab\" at 0 312 size 12 width 12"};
    EXPECT_EQ(Drawn(frame), textOnly);
    ASSERT_EQ(Model(frame)->ApplyAttributes({0, 1}, {{kBrindlemaxTestGGItemAttrBoss, item.GetUID()}}, kInvalidUID, 1),
              kSuccess);
    // Text, save, colour, new-path, one move, four curves, close-path, fill-path and restore make
    // 12.
    EXPECT_EQ(Drawn(frame).size(), 12u);  // the rectangle: a move, four curves, close
    // The attribute still names the deleted item, so drawing has to cope with a UID that no longer
    // leads to one.
    ASSERT_EQ(DeleteItems(UIDList(item)), kSuccess);
    EXPECT_EQ(Drawn(frame), textOnly);
}

}  // namespace
