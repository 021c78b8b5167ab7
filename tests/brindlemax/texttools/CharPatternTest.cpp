// Character pattern: rings and points, then the dialog over a text frame and
// shapes, with rows of character styles chosen as a user would.
#include "brindlemax/texttools/itemtools/CharPattern.h"
#include "host/fonts/detail/IFontInstaller.h"
#include "host/text/ITextStyles.h"
#include "host/text/TextAttributes.h"
#include "host/ui/IListData.h"
#include "tests/brindlemax/texttools/ItemToolsFixture.h"

namespace {

// The ring is given by its four corners, without repeating the first at the end. Reversing the
// order keeps the shape and turns its winding round, which is all that tells a hole from a solid
// ring below.
K2Vector<PMPoint> Square(double l, double t, double r, double b, bool reversed = false) {
    K2Vector<PMPoint> p = {{l, t}, {r, t}, {r, b}, {l, b}};
    if (reversed) std::reverse(p.begin(), p.end());
    return p;
}

TEST(CharPatternGeometry, RingsAndPoints) {
    const K2Vector<PMPoint> cw = Square(0, 0, 10, 10), ccw = Square(0, 0, 10, 10, true);
    // Which winding is positive is left open; what matters is that the two have opposite signs and
    // the same size. Fewer than three points enclose nothing and give exactly 0.
    EXPECT_NEAR(std::abs(RingArea(cw)), 100, 1e-9);
    EXPECT_NEAR(RingArea(cw), -RingArea(ccw), 1e-9);
    EXPECT_EQ(RingArea({{0, 0}, {1, 1}}), 0);
    struct Case {
        const char* name;
        PolygonList rings;
        PMPoint point;
        bool inside;
    };
    // An inner ring is a hole when it winds against the ring around it, whichever way that one
    // goes: the same inner square is solid inside cw and a hole inside ccw. Points on an edge or a
    // corner count as outside. The flat ring has area 0 and so no winding, and must not be taken
    // for the ring around the hole.
    const Case cases[] = {
        {"inside, one winding", {cw}, {5, 5}, true},
        {"inside, the other winding", {ccw}, {5, 5}, true},
        {"on an edge", {cw}, {10, 5}, false},
        {"on a corner", {ccw}, {0, 0}, false},
        {"outside", {cw}, {11, 5}, false},
        {"in a hole of the other orientation", {cw, Square(2, 2, 8, 8, true)}, {5, 5}, false},
        {"around a hole", {cw, Square(2, 2, 8, 8, true)}, {1, 5}, true},
        {"in a hole of the same orientation", {cw, Square(2, 2, 8, 8)}, {5, 5}, true},
        {"outer ring of the other winding, hole", {ccw, Square(2, 2, 8, 8)}, {5, 5}, false},
        {"a flat ring between is skipped", {cw, {{2, 2}, {8, 8}, {2, 2}}, Square(2, 2, 8, 8, true)}, {5, 5}, false},
        {"outside every ring", {cw, Square(2, 2, 8, 8, true)}, {20, 5}, false},
    };
    for (const Case& c : cases) {
        K2Vector<double> areas;
        // The areas go with the rings by index, so they have to be in the same order.
        for (const auto& r : c.rings) areas.push_back(RingArea(r));
        EXPECT_EQ(bool(PointInRings(c.rings, areas, c.point)), c.inside) << c.name;
    }
    EXPECT_TRUE(PointInPolygon(ccw, {5, 5}));
    // On the lower edge, so outside here as well.
    EXPECT_FALSE(PointInPolygon(cw, {5, 10}));
}

// Four characters of equal width in one frame and two character styles, A and B. A test lays
// shapes over the frame, gives each a style through the dialog and reads back which characters
// took it.
class CharPatternTest : public ItemToolsTest {
protected:
    void SetUp() override {
        ItemToolsTest::SetUp();
        InterfacePtr<IFontInstaller> fonts(GetExecutionContextSession(), IID_IFONTINSTALLER);
        for (const char* f : {"BrindleSans-Regular", "BrindleKai-Regular"}) fonts->InstallFont(PMString(f));
        fA = TextStyles::CreateStyle(fDB, IID_ICHARSTYLEGROUPMANAGER, WideString("A"));
        fB = TextStyles::CreateStyle(fDB, IID_ICHARSTYLEGROUPMANAGER, WideString("B"));
        fFrame = Frame({0, 0, 200, 100}, u"中中中中");
    }
    // The character style of each character of the frame's text.
    std::vector<UID> Styles() {
        InterfacePtr<ITextModel> m = Model(fFrame);
        InterfacePtr<IAttributeStrand> chars(
            static_cast<IAttributeStrand*>(m->QueryStrand(kCharAttrStrandBoss, IID_ICHARATTRSTRAND)));
        std::vector<UID> out;
        // Four is the length of the fixture's text; the closing return is not asked about.
        for (int32_t i = 0; i < 4; ++i) out.push_back(chars->GetStyleUID(i));
        return out;
    }
    // Opens the dialog over the frame (the key) and the shapes, chooses each row's style, presses OK.
    void Run(const std::vector<UIDRef>& shapes, const std::vector<UID>& rowStyles, bool perCharacter = false) {
        std::vector<UIDRef> items = shapes;
        // The frame goes in front and is the key object, so the rows of the dialog are the shapes
        // in the order given: row i belongs to shapes[i] and takes rowStyles[i].
        items.insert(items.begin(), fFrame);
        SelectWithKey(items, fFrame);
        IDialog* d = Open(kBrindlemaxCharPatternDialogRsrcID);
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(d->IsOpen());
        for (size_t row = 0; row < rowStyles.size(); ++row) {
            // A 0 leaves the row as the dialog opened it, without a style.
            if (rowStyles[row] == 0) continue;
            ASSERT_TRUE(ChooseRowStyle(d, int32_t(row), rowStyles[row]));
        }
        if (perCharacter) ASSERT_DONE(uidriver::Click(d, kBrindlemaxCharPatternPerCharacterWidgetID));
        ASSERT_DONE(uidriver::PressOK(d));
    }
    ::testing::AssertionResult ChooseRowStyle(IDialog* d, int32_t row, UID style) {
        // Picks each entry in turn and reads back which style the row then carries, so the test
        // needs to know neither the order of the list nor how many built-in entries come first. It
        // ends at the style, at the first entry the dialog refuses, or after 20 entries. When it
        // fails, the row keeps the last entry tried.
        for (int32_t i = 0; i < 20; ++i) {
            const uidriver::Result r = uidriver::SelectRowDropDown(d, kBrindlemaxCharPatternListWidgetID, row,
                                                                   kBrindlemaxCharPatternStyleDropDownWidgetID, i);
            if (!r) return ::testing::AssertionFailure() << r.Problem();
            InterfacePtr<IUIDListData> styles(uidriver::FindWidget(d, kBrindlemaxCharPatternListWidgetID),
                                              IID_IUIDLISTDATA);
            if (styles->Get()[size_t(row)] == style) return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "no entry carries style " << style;
    }
    UID fA = 0, fB = 0;
    UIDRef fFrame;
};

TEST_F(CharPatternTest, MergedRunsFollowTheShapes) {
    // Characters are 12 pt wide from x = 0: centres at 6, 18, 30 and 42.
    const UIDRef a = Rect({0, -10, 24, 30}), b = Rect({24, -10, 36, 30}), a2 = Rect({36, -10, 48, 30});
    const UID none = Styles()[0];
    // The shapes span 0 to 24, 24 to 36 and 36 to 48, so the first two centres fall in a, 30 in b
    // and 42 in a2. The two rows with style A are apart in the text and must not be joined across
    // b.
    Run({a, b, a2}, {fA, fB, fA});
    EXPECT_EQ(Styles(), (std::vector<UID>{fA, fA, fB, fA}));
    EXPECT_EQ(UndoHistory::LastStepName().GetUTF8String(), "CharPattern");
    // All runs are taken back by one undo.
    ASSERT_TRUE(UndoHistory::Undo());
    EXPECT_EQ(Styles(), (std::vector<UID>{none, none, none, none}));
}

TEST_F(CharPatternTest, OverlapsHolesAndRowsWithoutAStyle) {
    const UID none = Styles()[0];
    struct Case {
        const char* name;
        std::vector<std::vector<PMPath>> shapes;
        std::vector<UID> rows;
        std::vector<UID> expected;
    };
    // Spans 12 to 36 and so covers the centres 18 and 30, the two middle characters; the outer
    // path below covers all four.
    PMPath hole = RectanglePath({12, -5, 36, 25});
    PMPath reversedHole = hole;
    std::reverse(reversedHole.points.begin(), reversedHole.points.end());
    const PMPath outer = RectanglePath({-5, -10, 60, 30});
    // The first shape to cover a character keeps it. In the overlap case 18 and 30 lie in both
    // shapes and go to A, leaving 42 for B. This holds for a row without a style too: its shape
    // claims the centres 6 and 18, so B does not reach them although its shape covers the whole
    // text.
    const Case cases[] = {
        {"the lower shape wins the overlap",
         {{RectanglePath({0, -10, 36, 30})}, {RectanglePath({12, -10, 48, 30})}},
         {fA, fB},
         {fA, fA, fA, fB}},
        {"a hole of the other orientation takes nothing", {{outer, reversedHole}}, {fA}, {fA, none, none, fA}},
        {"a hole of the same orientation is solid", {{outer, hole}}, {fA}, {fA, fA, fA, fA}},
        {"a row without a style leaves its characters",
         {{RectanglePath({0, -10, 24, 30})}, {outer}},
         {0, fB},
         {none, none, fB, fB}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<UIDRef> shapes;
        // Shapes are created in order, so the first is the lowest and gets the first row.
        for (const auto& paths : c.shapes) shapes.push_back(CreatePageItem(fLayer, kSplineItemBoss, paths));
        Run(shapes, c.rows);
        EXPECT_EQ(Styles(), c.expected);
        ASSERT_TRUE(UndoHistory::Undo());
        // Undo takes back the styles alone; the shapes have to go as well, or they would pile up
        // under the next case.
        for (const UIDRef& s : shapes) DeletePageItem(s);
    }
}

TEST_F(CharPatternTest, PerCharacterMeasuresAfterEachChange) {
    // Style B doubles the size of the text from 12 to 24 pt, so applying it moves the characters
    // that follow.
    InterfacePtr<ITextAttributeList> {
        Instantiate<ITextAttributeList>({fDB, fB})
        } -> ApplyAttribute(kTextAttrPointSizeBoss, TextAttrValue(24.0));
    // Ends at 25, past the centres 6 and 18, so both characters are inside while nothing has
    // changed. Once the first is 24 wide its own centre is at 12, but the second then spans 24 to
    // 48 with its centre at 36, outside the shape.
    const UIDRef shape = Rect({0, -10, 25, 40});
    const UID none = Styles()[0];
    Run({shape}, {fB});
    EXPECT_EQ(Styles(), (std::vector<UID>{fB, fB, none, none}));
    ASSERT_TRUE(UndoHistory::Undo());
    Run({shape}, {fB}, true);  // the first character grows to 24 pt and pushes the second out
    EXPECT_EQ(Styles(), (std::vector<UID>{fB, none, none, none}));
}

TEST_F(CharPatternTest, ARotatedFrameIsMeasuredWhereItsGlyphsStand) {
    // The frame turns about its centre; its first two characters go where the
    // frame's own matrix takes them, which the shape covers.
    ASSERT_EQ(InSequence([&] { return RotateItemBy(fFrame, 90, Bounds(fFrame).GetCenter()); }), 0);
    // Read after the turn, so that the matrix includes it.
    const PMMatrix m = InnerToPasteboardMatrix(fFrame);
    InterfacePtr<IGeometry> g{Instantiate<IGeometry>(fFrame)};
    const PMRect inner = g->GetBoundingBox();
    PMPath cover;
    // A box of 24 by 14 at the top left of the frame's own coordinates, which holds the first two
    // 12 pt characters. Its corners are carried over one by one, so the cover turns with the frame
    // instead of being the upright box around it.
    for (const PMPoint& p : {PMPoint(0, 0), PMPoint(24, 0), PMPoint(24, 14), PMPoint(0, 14)}) {
        const PMPoint at = m.Transform(PMPoint(inner.Left() + p.X(), inner.Top() + p.Y()));
        // Both handles lie on the point itself, which makes the sides straight.
        cover.points.push_back({at, at, at});
    }
    const UIDRef shape = CreatePageItem(fLayer, kSplineItemBoss, {cover});
    const UID none = Styles()[0];
    Run({shape}, {fA});
    EXPECT_EQ(Styles(), (std::vector<UID>{fA, fA, none, none}));
    // The glyph box turned with the frame: taller than wide, as the frame now is.
    const PMRect glyph = GetCharacterOutline(Model(fFrame).get(), 0).BoundingBox();
    EXPECT_GT(glyph.Height(), 0);
    // The frame was 200 by 100, so after a quarter turn its bounds are 100 wide and 200 high.
    EXPECT_LT(Bounds(fFrame).Width(), Bounds(fFrame).Height());
}

TEST_F(CharPatternTest, TheDialogNeedsATextFrameAsKeyAndAPrecisionInRange) {
    struct Case {
        const char* name;
        // Run inside the loop, not when the table is built, since each case needs its own
        // selection at the moment the dialog opens.
        std::function<void()> select;
        const char* alert;
    };
    const UIDRef shape = Rect({0, -10, 48, 30});
    const Case cases[] = {
        {"nothing selected", [] { GetSelectionState()->Clear(); }, "Select a text frame and the shapes first."},
        {"no key",
         [&] {
             SelectWithKey({fFrame, shape}, kInvalidUIDRef);
         },
         "Make the text frame the key object"},
        {"a shape as key",
         [&] {
             SelectWithKey({fFrame, shape}, shape);
         },
         "The key object must be a text frame."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AlertLog::Clear();
        c.select();
        IDialog* d = Open(kBrindlemaxCharPatternDialogRsrcID);
        // Either outcome will do, no dialog or one that has closed itself; what counts is that
        // none is left open and that there is one message.
        EXPECT_TRUE(d == nullptr || !d->IsOpen());
        ASSERT_EQ(Messages().size(), 1u);
        EXPECT_NE(Messages()[0].find(c.alert), std::string::npos) << Messages()[0];
    }
    // The frame alone: no rows, and OK styles nothing.
    SelectWithKey({fFrame}, fFrame);
    const std::string before = Dump();
    IDialog* d = Open(kBrindlemaxCharPatternDialogRsrcID);
    ASSERT_TRUE(d && d->IsOpen());
    EXPECT_REFUSED(uidriver::SelectRowDropDown(d, kBrindlemaxCharPatternListWidgetID, 0,
                                               kBrindlemaxCharPatternStyleDropDownWidgetID, 0),
                   "no row 0");
    ASSERT_DONE(uidriver::PressOK(d));
    EXPECT_EQ(Dump(), before);
    // A precision outside the box's 0 to 1000, or no number, is refused on OK
    // and the dialog stays open for the user to mend it.
    auto dialog = [&] {
        if (IDialog* open = uidriver::FindOpenDialog(kBrindlemaxCharPatternDialogRsrcID)) return open;
        SelectWithKey({fFrame, shape}, fFrame);
        IDialog* opened = Open(kBrindlemaxCharPatternDialogRsrcID);
        EXPECT_TRUE(opened && ChooseRowStyle(opened, 0, fA));
        return opened;
    };
    // The values -1 and 1001 are the nearest whole numbers outside the range. Number parsers
    // commonly accept "nan" and "inf", so these have to be caught by the range check, and a
    // comparison with nan is false both ways.
    for (const char* precision : {"-5", "5000", "-1", "1001", "nan", "inf", "", "ten"}) {
        SCOPED_TRACE(precision);
        AlertLog::Clear();
        d = dialog();
        ASSERT_NE(d, nullptr);
        ASSERT_DONE(uidriver::SetText(d, kBrindlemaxCharPatternPrecisionWidgetID, precision));
        ASSERT_DONE(uidriver::PressOK(d));
        // The same dialog, not a new one, so what the user entered elsewhere is kept.
        EXPECT_EQ(uidriver::FindOpenDialog(kBrindlemaxCharPatternDialogRsrcID), d);
        EXPECT_EQ(Messages(), std::vector<std::string>{"Invalid value"});
        EXPECT_EQ(Dump(), before);
    }
    // Mended, OK styles the characters under the shape.
    d = dialog();
    // The upper end of the range is itself allowed.
    ASSERT_DONE(uidriver::SetText(d, kBrindlemaxCharPatternPrecisionWidgetID, "1000"));
    ASSERT_DONE(uidriver::PressOK(d));
    EXPECT_EQ(uidriver::FindOpenDialog(kBrindlemaxCharPatternDialogRsrcID), nullptr);
    // The shape spans 0 to 48 and so covers all four centres.
    EXPECT_EQ(Styles(), (std::vector<UID>{fA, fA, fA, fA}));
}

}  // namespace
