// "Fit TextFrame Width" end to end: the loaded plug-in's action, the host's
// auto-sizing at the end of the action's sequence, undo, "delete cr" and
// roll-back.
#include <filesystem>

#include "host/actions/IActionManager.h"
#include "host/commands/detail/CommandFailures.h"
#include "host/document/IGeometry.h"
#include "host/selection/ISelection.h"
#include "tests/support/TextFixture.h"

namespace {

class FitWidthPlugInTest : public TextDocument {
protected:
    void SetUp() override {
        ASSERT_TRUE(fHost.LoadPlugin(std::filesystem::path(BM_PLUGIN_DIR) / "Brindlemax.so"))
            << fHost.Problems().front();
        fHost.Start();
        TextDocument::SetUp();
    }
    void TearDown() override { fHost.Stop(); }
    void Fit(std::initializer_list<UIDRef> frames) {
        UIDList items(fDB);
        for (const UIDRef& f : frames) items.Append(f.GetUID());
        GetSelectionState()->SelectItems(items);
        ActionDefinition fit;
        ASSERT_TRUE(GetActionManager()->FindAction("kBrindlemaxFitTextFrameWidthActionID", &fit));
        ASSERT_TRUE(GetActionManager()->PerformAction(fit.id));
    }
    double Width(const UIDRef& item) {
        return InterfacePtr<IGeometry> { Instantiate<IGeometry>(item) } -> GetBoundingBox().Width();
    }
    std::vector<double> LineWidths(const UIDRef& item) {
        InterfacePtr<IComposedLines> lines(
            static_cast<IComposedLines*>(Model(item)->QueryStrand(kComposedLineStrandBoss, IID_ICOMPOSEDLINES)));
        std::vector<double> widths;
        for (const ComposedLine& l : lines->GetLines()) widths.push_back(l.width);
        return widths;
    }
};

// 40 pt wide at 12 pt: six Latin characters (36 pt) a line.
TEST_F(FitWidthPlugInTest, TheFrameTakesItsWidestLineUndoAndDeleteCrKeepItRight) {
    UIDRef f = Frame({0, 0, 40, 100}, u"abcdefghijklmnopq");
    Fit({f});
    EXPECT_EQ(UndoHistory::LastStepName(), PMString("Fit TextFrame Width"));
    EXPECT_EQ(Text(f), u"abcdef\nghijkl\nmnopq\r");
    EXPECT_NEAR(Width(f), 36, 1e-9);
    EXPECT_EQ(LineWidths(f), (std::vector<double>{36, 36, 30}));  // the same lines at the new width
    EXPECT_EQ(Column(f)->GetAutoSizeType(), 2);

    // Undo takes back the breaks, the settings and the width in one step.
    ASSERT_TRUE(UndoHistory::Undo());
    EXPECT_EQ(Text(f), u"abcdefghijklmnopq\r");
    EXPECT_NEAR(Width(f), 40, 1e-9);
    EXPECT_EQ(Column(f)->GetAutoSizeType(), 0);

    // An edit of the fitted frame: its own step fits the frame to the longer
    // line, then "delete cr" takes the breaks out and switches auto-sizing off.
    Fit({f});
    ASSERT_EQ(Model(f)->Insert(0, WideString(u"X")), kSuccess);
    EXPECT_EQ(Text(f), u"Xabcdefghijklmnopq\r");
    EXPECT_EQ(UndoHistory::LastStepName(), PMString("delete cr"));
    EXPECT_EQ(Column(f)->GetAutoSizeType(), 0);
    EXPECT_NEAR(Width(f), 42, 1e-9);
    // No longer auto-sized: later edits keep that width.
    ASSERT_EQ(Model(f)->Insert(0, WideString(u"YYYYYYYY")), kSuccess);
    EXPECT_NEAR(Width(f), 42, 1e-9);
}

TEST_F(FitWidthPlugInTest, AFailingFitRollsTheWidthBack) {
    UIDRef a = Frame({0, 0, 40, 100}, u"abcdefghijklmnopq");
    UIDRef b = Frame({100, 0, 140, 100}, u"abcdefgh");
    std::string before = Dump();
    // The first frame is fitted completely, the second fails.
    CommandFailures::Set(kSetAutoSizeNoLineBreakCmdBoss, 1);
    Fit({a, b});
    CommandFailures::Clear();
    EXPECT_EQ(Dump(), before);
    EXPECT_NEAR(Width(a), 40, 1e-9);
}

}  // namespace
