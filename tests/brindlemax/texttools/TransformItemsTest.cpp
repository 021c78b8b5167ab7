// The transform dialog: each mode over a small selection, the order of the
// items, the exclusions between modes, and the live preview.
#include "tests/brindlemax/texttools/ItemToolsFixture.h"

namespace {

// Creates rectangles, drives the dialog's widgets over a selection and compares the resulting
// points with positions worked out by hand. OpenTransform hands back the open dialog, Enter
// applies the inputs in order, and PressOK or PressCancel ends it. The tests read the document and
// the session's undo history, so a step count is taken after the rectangles exist and before the
// dialog opens. The last test also calls the sort functions directly, without the dialog.
class TransformItemsTest : public ItemToolsTest {
protected:
    IDialog* OpenTransform() { return Open(kBrindlemaxTransformDialogRsrcID); }
};

std::string Show(const PMPoint& p) { return "(" + std::to_string(p.X()) + ", " + std::to_string(p.Y()) + ")"; }

TEST_F(TransformItemsTest, EachModePlacesTheReferencePointsWhereExpected) {
    // The three items around the key lie at 30, 150 and 270 degrees. At 30 degrees that is s = 50
    // * sin 60 = 43.3 across and c = 50 * sin 30 = 25 up, so the first one is centred at (153.3,
    // 85).
    const double s = 100 * std::sin(M_PI / 3) / 2, c = 25;  // a circle of radius 50, steps of 120 degrees
    struct Case {
        const char* name;
        std::vector<PMRect> rects;
        int key;  // index of the key item; -1 for none
        // The mode's radio button comes before its fields, because the fields are disabled while
        // the mode is off.
        std::vector<Input> inputs;
        // As used below, 4 is the top-left corner, 8 the centre and 1 the middle of the left edge.
        int32_t point;                  // the bounds point checked
        std::vector<PMPoint> expected;  // per item, in creation order
    };
    // With steps, an item lands at the key's point plus (its rank - the key's rank) * step. In the
    // second case the reversed y order is item 1 (top 100), item 2 (50), item 0 (0). The key is
    // item 0 with rank 2, so item 1 goes to (0 - 2) * (10, 5) = (-20, -10). Four items on a circle
    // are 90 degrees apart, and y grows downwards, so 90 degrees is (110, 10). Distributing keeps
    // the outer left edges at 0 and 100 and puts the middle one at 50.
    const Case cases[] = {
        {"steps (10, 0) around a middle key, centres",
         {{0, 0, 20, 20}, {100, 50, 120, 70}, {200, 0, 220, 20}},
         1,
         {{kBrindlemaxTransformStepsRadioWidgetID},
          {kBrindlemaxTransformStepXTextWidgetID, "10"},
          {kBrindlemaxTransformStepYTextWidgetID, "0"}},
         8,
         {{100, 60}, {110, 60}, {120, 60}}},
        {"steps by top-left corners, ordered by y reversed, first selected is the key",
         {{0, 0, 10, 10}, {50, 100, 70, 130}, {200, 50, 230, 60}},
         -1,
         {{kBrindlemaxTransformStepsRadioWidgetID},
          {kBrindlemaxTransformStepsPoint1WidgetID},
          {kBrindlemaxTransformStepXTextWidgetID, "10"},
          {kBrindlemaxTransformStepYTextWidgetID, "5"},
          {kBrindlemaxTransformOrderYRadioWidgetID},
          {kBrindlemaxTransformOrderReverseCheckWidgetID}},
         4,
         {{0, 0}, {-20, -10}, {-10, -5}}},
        {"four items on a circle of radius 100 from angle 0",
         {{0, 0, 20, 20}, {200, 0, 220, 20}, {0, 200, 20, 220}, {200, 200, 220, 220}},
         -1,
         {{kBrindlemaxTransformCircleRadioWidgetID},
          {kBrindlemaxTransformRadiusTextWidgetID, "100"},
          {kBrindlemaxTransformStartAngleTextWidgetID, "0"}},
         8,
         {{210, 110}, {110, 10}, {10, 110}, {110, 210}}},
        {"a circle around the key, which stays",
         {{100, 100, 120, 120}, {0, 0, 10, 10}, {300, 0, 310, 10}, {0, 300, 10, 310}},
         0,
         {{kBrindlemaxTransformCircleRadioWidgetID},
          {kBrindlemaxTransformCircleKeyCentreRadioWidgetID},
          {kBrindlemaxTransformRadiusTextWidgetID, "50"}},
         8,
         {{110, 110}, {110 + s, 110 - c}, {110 - s, 110 - c}, {110, 160}}},
        {"distributing three items by their left edges",
         {{0, 0, 10, 10}, {13, 50, 23, 60}, {100, 0, 120, 10}},
         -1,
         {{kBrindlemaxTransformDistributeRadioWidgetID},
          {kBrindlemaxTransformDistributeXCheckWidgetID},
          {kBrindlemaxTransformDistributePoint4WidgetID}},
         1,
         {{0, 5}, {50, 55}, {100, 5}}},
        {"distributing two items changes nothing",
         {{0, 0, 10, 10}, {13, 50, 23, 60}},
         -1,
         {{kBrindlemaxTransformDistributeRadioWidgetID},
          {kBrindlemaxTransformDistributeXCheckWidgetID},
          {kBrindlemaxTransformDistributeYCheckWidgetID}},
         4,
         {{0, 0}, {13, 50}}},
        {"all modes off, the selection only moves",
         {{0, 0, 10, 10}, {13, 50, 23, 60}},
         1,
         {{kBrindlemaxTransformRotateRadioWidgetID, nullptr, 0},
          {kBrindlemaxTransformMoveCheckWidgetID},
          {kBrindlemaxTransformMoveXTextWidgetID, "5"},
          {kBrindlemaxTransformMoveYTextWidgetID, "-7"}},
         4,
         {{5, -7}, {18, 43}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<UIDRef> items;
        for (const PMRect& r : k.rects) items.push_back(Rect(r));
        // An invalid reference means that no key is set; the second case then expects the first
        // selected item to act as the key.
        SelectWithKey(items, k.key < 0 ? kInvalidUIDRef : items[size_t(k.key)]);
        const int32_t steps = UndoHistory::StepCount();
        IDialog* d = OpenTransform();
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(Enter(d, k.inputs));
        ASSERT_DONE(uidriver::PressOK(d));
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_TRUE(Near(Point(items[i], k.point), k.expected[i]))
                << i << ": " << Show(Point(items[i], k.point)) << " != " << Show(k.expected[i]);
            // No case enters an angle, so the items must stay upright even when they are spread
            // over a circle.
            EXPECT_NEAR(Rotation(items[i]), 0, 1e-9) << i;
        }
        bool moved = false;
        // One item off its first rectangle is enough, since a key item can stay while the others
        // move.
        for (size_t i = 0; i < items.size(); ++i) moved = moved || Bounds(items[i]) != k.rects[i];
        // A run that moves nothing, such as distributing two items, must not leave an empty step
        // in the undo history.
        EXPECT_EQ(UndoHistory::StepCount(), steps + (moved ? 1 : 0));
        if (moved) {
            EXPECT_EQ(UndoHistory::LastStepName().GetUTF8String(), "transform Items");
            ASSERT_TRUE(UndoHistory::Undo());
        }
        // Holds on both paths: after the undo, and without one when nothing moved.
        for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(Bounds(items[i]), k.rects[i]) << i;
        for (const UIDRef& r : items) DeletePageItem(r);
    }
}

// The second run works on items already turned by 30 degrees, which shows whether an angle
// replaces the old one or is added to it.
TEST_F(TransformItemsTest, RotationSetsOneAngleAndTheCircleCanKeepItsOwn) {
    const UIDRef a = Rect({0, 0, 20, 10}), b = Rect({100, 0, 140, 10});
    SelectWithKey({a, b}, kInvalidUIDRef);
    IDialog* d = OpenTransform();
    ASSERT_TRUE(Enter(d, {{kBrindlemaxTransformAngleTextWidgetID, "30"}}));
    ASSERT_DONE(uidriver::PressOK(d));
    // Only the size of the angle is checked here; the next line makes both items turn the same
    // way.
    EXPECT_NEAR(std::abs(Rotation(a)), 30, 1e-9);
    EXPECT_NEAR(Rotation(b), Rotation(a), 1e-9);
    EXPECT_TRUE(Near(Point(a, 8), {10, 5}));  // about the centre by default

    d = OpenTransform();
    ASSERT_TRUE(Enter(d, {{kBrindlemaxTransformCircleRadioWidgetID},
                          {kBrindlemaxTransformKeepRotationCheckWidgetID},
                          {kBrindlemaxTransformRadiusTextWidgetID, "50"}}));
    ASSERT_DONE(uidriver::PressOK(d));
    EXPECT_NEAR(std::abs(Rotation(a)), 180, 1e-9);  // 180 then 360: the step of two items
    // A turn of 360 degrees reads back as 0. Had it been added to the earlier 30, this would be
    // 30.
    EXPECT_NEAR(Rotation(b), 0, 1e-9);
}

// The checks build on one another: each group starts from the state that the clicks before it
// left.
TEST_F(TransformItemsTest, ModesExcludeOneAnotherAndEnableTheirSettings) {
    Rect({0, 0, 10, 10});
    IDialog* d = OpenTransform();
    // Searches the description for this exact text, so a space after the colon would make every
    // widget look switched off.
    auto on = [&](WidgetID w) { return uidriver::DescribeWidget(d, w).find("\"selected\":true") != std::string::npos; };
    // Enabled itself and in every group around it.
    auto usable = [&](WidgetID w) {
        InterfacePtr<IPMUnknown> at(uidriver::FindWidget(d, w), IID_ICONTROLVIEW);
        while (at) {
            InterfacePtr<IControlView> view(at, IID_ICONTROLVIEW);
            if (view && !view->IsEnabled()) return false;
            InterfacePtr<IWidgetParent> parent(at, IID_IWIDGETPARENT);
            // The smart pointer releases what it holds, so the parent it takes over here needs the
            // reference added on the next line.
            at.reset(parent && parent->GetParent() ? parent->GetParent() : nullptr);
            if (at) at->AddRef();
        }
        return true;
    };
    EXPECT_TRUE(on(kBrindlemaxTransformRotateRadioWidgetID));
    EXPECT_TRUE(on(kBrindlemaxTransformOrderUIDRadioWidgetID));
    EXPECT_TRUE(on(kBrindlemaxTransformStepsPoint5WidgetID));
    EXPECT_TRUE(usable(kBrindlemaxTransformAngleTextWidgetID));
    EXPECT_FALSE(usable(kBrindlemaxTransformStepXTextWidgetID));
    ASSERT_TRUE(Enter(d, {{kBrindlemaxTransformStepsRadioWidgetID}, {kBrindlemaxTransformStepsPoint9WidgetID}}));
    EXPECT_TRUE(on(kBrindlemaxTransformRotateRadioWidgetID));  // rotate goes with steps
    EXPECT_TRUE(on(kBrindlemaxTransformStepsPoint9WidgetID));
    EXPECT_FALSE(on(kBrindlemaxTransformStepsPoint5WidgetID));
    EXPECT_TRUE(usable(kBrindlemaxTransformStepXTextWidgetID));
    ASSERT_TRUE(Enter(d, {{kBrindlemaxTransformDistributeRadioWidgetID}}));
    for (WidgetID w : {kBrindlemaxTransformStepsRadioWidgetID, kBrindlemaxTransformRotateRadioWidgetID,
                       kBrindlemaxTransformCircleRadioWidgetID})
        EXPECT_FALSE(on(w)) << w.Get();
    // These fields were not clicked; they become unusable because distributing switched their
    // modes off.
    for (WidgetID w : {kBrindlemaxTransformStepXTextWidgetID, kBrindlemaxTransformAngleTextWidgetID,
                       kBrindlemaxTransformRadiusTextWidgetID})
        EXPECT_FALSE(usable(w)) << w.Get();
    EXPECT_TRUE(usable(kBrindlemaxTransformDistributeXCheckWidgetID));
    // The order buttons form a group of their own: choosing x switches off the UID order chosen at
    // the start.
    ASSERT_TRUE(Enter(d, {{kBrindlemaxTransformOrderXRadioWidgetID}}));
    EXPECT_FALSE(on(kBrindlemaxTransformOrderUIDRadioWidgetID));
    ASSERT_DONE(uidriver::PressCancel(d));
}

TEST_F(TransformItemsTest, ThePreviewIsRedoneFromThePositionsBeforeTheDialog) {
    const UIDRef a = Rect({0, 0, 10, 10}), b = Rect({50, 0, 60, 10}), k = Rect({100, 0, 110, 10});
    // Cancel comes first: it must put the items back, so the OK round starts from the same
    // positions.
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        SelectWithKey({a, b, k}, k);
        const std::string before = Dump();
        const int32_t steps = UndoHistory::StepCount();
        IDialog* d = OpenTransform();
        // The preview is switched on before the step is typed, so typing alone has to update the
        // items.
        ASSERT_TRUE(Enter(d, {{kBrindlemaxTransformStepsRadioWidgetID},
                              {kBrindlemaxTransformPreviewCheckWidgetID},
                              {kBrindlemaxTransformStepXTextWidgetID, "30"}}));
        // The key k is centred at x = 105 and a is two ranks before it: 105 - 2 * 30 = 45.
        EXPECT_TRUE(Near(Point(a, 8), {45, 5}));
        ASSERT_TRUE(Enter(d, {{kBrindlemaxTransformStepXTextWidgetID, "20"}}));
        // With a step of 20, a goes to 105 - 40 = 65 and b to 105 - 20 = 85, while the key stays.
        EXPECT_TRUE(Near(Point(a, 8), {65, 5}));
        EXPECT_TRUE(Near(Point(b, 8), {85, 5}));
        EXPECT_EQ(UndoHistory::StepCount(), steps);  // an open sequence is no step yet
        if (!ok) {
            ASSERT_DONE(uidriver::PressCancel(d));
            EXPECT_EQ(Dump(), before);
            EXPECT_EQ(UndoHistory::StepCount(), steps);
            continue;
        }
        ASSERT_DONE(uidriver::PressOK(d));
        EXPECT_TRUE(Near(Point(b, 8), {85, 5}));
        EXPECT_EQ(UndoHistory::StepCount(), steps + 1);
        EXPECT_EQ(UndoHistory::LastStepName().GetUTF8String(), "transform Items");
        // One undo must take back the whole run, the earlier preview with a step of 30 included.
        ASSERT_TRUE(UndoHistory::Undo());
        EXPECT_EQ(Dump(), before);
    }
}

TEST_F(TransformItemsTest, SortsAreStableAndAnEmptySelectionDoesNothing) {
    const UIDRef a = Rect({0, 0, 10, 10}), b = Rect({0, 50, 10, 60}), c = Rect({0, 20, 10, 30});
    UIDList items(fDB);
    // The order c, a, b is neither the order of creation nor that of the y values, so a sort that
    // does nothing is noticed.
    for (const UIDRef& r : {c, a, b}) items.Append(r.GetUID());
    UIDList byX = items;
    // Sorting upwards and then turning the list round would give b, a, c and fail here.
    SortItemsByCorner(byX, 1, 1);  // all equal in x: the selection order stays, also reversed
    EXPECT_EQ(byX, items);
    UIDList byY = items;
    // The tops are 50 for b, 20 for c and 0 for a, so the reversed order is b, c, a.
    SortItemsByCorner(byY, 0, 1);
    EXPECT_EQ(byY.At(0), b.GetUID());
    EXPECT_EQ(byY.At(2), a.GetUID());
    // The expected order is that of creation: a, b, c.
    SortItemsByUID(items, 0);
    EXPECT_EQ(items.At(0), a.GetUID());
    EXPECT_EQ(items.At(2), c.GetUID());

    // A move of 5 is entered with nothing selected: OK must still succeed and leave the document
    // as it was.
    GetSelectionState()->Clear();
    const std::string before = Dump();
    IDialog* d = OpenTransform();
    ASSERT_TRUE(Enter(d, {{kBrindlemaxTransformMoveCheckWidgetID}, {kBrindlemaxTransformMoveXTextWidgetID, "5"}}));
    ASSERT_DONE(uidriver::PressOK(d));
    EXPECT_EQ(Dump(), before);
}

}  // namespace
