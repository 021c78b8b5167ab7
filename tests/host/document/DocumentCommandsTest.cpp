// New documents and their windows, the document set-up record, ruler guides,
// paths built point by point, path items from no point or under a turned
// group, and the front layout's active layer.
#include "host/commands/IDocumentCmdData.h"
#include "host/commands/detail/DocumentCommandRecords.h"
#include "host/document/IFrontDocumentUtils.h"
#include "host/document/IGeometry.h"
#include "host/document/IHierarchy.h"
#include "host/document/ILayerUtils.h"
#include "host/document/IPathGeometry.h"
#include "host/document/IPathUtils.h"
#include "host/document/ISpread.h"
#include "host/document/TransformUtils.h"
#include "host/document/Utils.h"
#include "tests/support/TestDocument.h"

namespace {

// Runs each command inside a command sequence, so one flag decides whether its changes stay or are
// taken back. NewDocument and Guide fill a command's data interface and hand the command to Run;
// Paths reads back what an item holds. A command's data has to be set before Run, since processing
// is what uses it.
class DocumentCommandsTest : public TestDocument {
protected:
    // The records are static and outlast a test, so without this the exact list of set-up commands
    // compared below could hold entries of an earlier test.
    void TearDown() override { DocumentCommandRecords::Clear(); }
    // Processes the command inside a sequence that is then rolled back when asked.
    ErrorCode Run(ICommand* cmd, bool rollBack = false) {
        // The sequence opens before the command is processed, so an abort covers what the command
        // did. The result is taken before the abort, so a command that is rolled back still
        // reports its own success or failure.
        InterfacePtr<ICommandSequence> sequence{CmdUtils::BeginAbortableCmdSeq()};
        const ErrorCode e = CmdUtils::ProcessCommand(cmd);
        if (rollBack)
            CmdUtils::AbortCommandSequence(sequence.get());
        else
            CmdUtils::EndCommandSequence(sequence.get());
        return e;
    }
    // Gives the new document's reference from the command's item list, or kInvalidUIDRef when the
    // command fails. With rollBack set, the list is read after the abort and must still hold the
    // reference.
    UIDRef NewDocument(double w, double h, bool rollBack = false) {
        InterfacePtr<ICommand> cmd{CmdUtils::CreateCommand(kNewDocCmdBoss)};
        InterfacePtr<INewDocCmdData> data(cmd.get(), IID_INEWDOCCMDDATA);
        data->Set(PMPoint(w, h), 1, -1, 1, 0, 0, 0, 0, 1, 5.0, false, 1, PMRect(), 1);
        if (Run(cmd.get(), rollBack) != kSuccess) return kInvalidUIDRef;
        return cmd->GetItemList().GetRef(0);
    }
    // The position counts from the centre of the spread's pages and may be negative. Layer and
    // spread are separate arguments, so a test can pass a pair that does not belong together.
    ErrorCode Guide(const UIDRef& layer, bool horizontal, double position, UID spread) {
        InterfacePtr<ICommand> cmd{CmdUtils::CreateCommand(kNewGuideCmdBoss)};
        InterfacePtr<INewGuideCmdData> data(cmd.get(), IID_INEWGUIDECMDDATA);
        data->Set(layer, horizontal, position, spread, false, 0.05, 6, 0);
        return Run(cmd.get());
    }
    std::vector<PMPath> Paths(const UIDRef& item) {
        return InterfacePtr<IPathGeometry> { Instantiate<IPathGeometry>(item) } -> GetPaths();
    }
};

TEST_F(DocumentCommandsTest, ANewDocumentStaysBehindUntilItsWindowOpensAndOutlivesARollBack) {
    IDocumentList* list = GetDocumentList();
    const UIDRef made = NewDocument(300, 200, true);
    ASSERT_TRUE(made.ExistsInDB());
    ASSERT_EQ(list->GetDocCount(), 2);
    // The new document is in the list at once, but the old one stays in front until the
    // open-window command below has run.
    EXPECT_EQ(list->GetFrontDocument(), fDocument);
    IDocument* doc = list->GetNthDoc(1);
    EXPECT_EQ(GetUIDRef(doc), made);
    InterfacePtr<ISpreadList> spreads(doc, IID_ISPREADLIST);
    ASSERT_EQ(spreads->GetSpreadCount(), 1);
    InterfacePtr<ISpread> spread{Instantiate<ISpread>({made.GetDataBase(), spreads->GetNthSpreadUID(0)})};
    ASSERT_EQ(spread->GetNumPages(), 1);
    const UIDRef page(made.GetDataBase(), spread->GetNthPageUID(0));
    InterfacePtr<IGeometry> g{Instantiate<IGeometry>(page)};
    // The box is taken in pasteboard coordinates, so this checks the page's place as well as its
    // size: its top left corner lies on the origin.
    EXPECT_EQ(g->GetBoundingBox(InnerToPasteboardMatrix(page)), PMRect(0, 0, 300, 200));

    InterfacePtr<ICommand> open{CmdUtils::CreateCommand(kOpenLayoutWinCmdBoss)};
    InterfacePtr<IOpenWindowCmdData> data(open.get(), IID_IOPENWINDOWCMDDATA);
    // The window is null until the command has been processed; the same data object gives it
    // afterwards.
    EXPECT_EQ(InterfacePtr<IWindow>(data->QueryWindow()), nullptr);
    open->SetItemList(UIDList(made));
    ASSERT_EQ(Run(open.get()), kSuccess);
    InterfacePtr<IWindow> window{data->QueryWindow()};
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetDocument(), made);
    EXPECT_EQ(list->GetFrontDocument(), doc);

    // The set-up command is recorded for open documents only.
    for (const UIDRef& target : {made, fSpread}) {
        // fSpread is an object of an open document but not a document itself, so its command fails
        // and leaves no entry in the records.
        InterfacePtr<ICommand> setup{CmdUtils::CreateCommand(kDocumentSetupCmdBoss)};
        setup->SetItemList(UIDList(target));
        EXPECT_EQ(Run(setup.get()), target == made ? kSuccess : kFailure);
    }
    EXPECT_EQ(DocumentCommandRecords::SetupCommands(), std::vector<UIDRef>{made});
    // No size, no document; a closed one gets no window.
    EXPECT_EQ(NewDocument(0, 200), kInvalidUIDRef);
    // The reference outlives the document, so the command can still be given it and has to fail by
    // finding the document gone.
    list->CloseDocument(doc);
    InterfacePtr<ICommand> again{CmdUtils::CreateCommand(kOpenLayoutWinCmdBoss)};
    again->SetItemList(UIDList(made));
    EXPECT_EQ(Run(again.get()), kFailure);
}

TEST_F(DocumentCommandsTest, GuidesCrossTheSpreadsPagesAtPositionsFromTheirCentre) {
    const UID spread = fSpread.GetUID();
    // The centre of the 600 x 800 page is (300, 400). A horizontal guide at -100 therefore lies at
    // y = 400 - 100 = 300 and a vertical one at 50 lies at x = 300 + 50 = 350.
    ASSERT_EQ(Guide(fLayer, true, -100, spread), kSuccess);
    ASSERT_EQ(Guide(fLayer, false, 50, spread), kSuccess);
    InterfacePtr<IHierarchy> layer{Instantiate<IHierarchy>(fLayer)};
    ASSERT_EQ(layer->GetChildCount(), 2);
    const UIDRef h(fDB, layer->GetChildUID(0)), v(fDB, layer->GetChildUID(1));
    EXPECT_EQ(fDB->GetClass(h.GetUID()), kGuideItemBoss);
    // The page is 600 x 800 at the origin.
    EXPECT_EQ(Paths(h), (std::vector<PMPath>{{{PMPathPoint({0, 300}), PMPathPoint({600, 300})}, false}}));
    EXPECT_EQ(Paths(v), (std::vector<PMPath>{{{PMPathPoint({350, 0}), PMPathPoint({350, 800})}, false}}));
    // The pages' own layer, a layer of another spread, a position that is no number: refused.
    InterfacePtr<ISpread> s{Instantiate<ISpread>(fSpread)};
    const std::string before = Dump();
    EXPECT_EQ(Guide({fDB, s->GetPagesLayer()}, true, 0, spread), kFailure);
    // The UID passed as the spread is the layer's own, so the layer does not lie in the spread
    // that is named.
    EXPECT_EQ(Guide(fLayer, true, 0, fLayer.GetUID()), kFailure);
    EXPECT_EQ(Guide(fLayer, true, std::nan(""), spread), kFailure);
    // A refused guide must leave no half-made item behind, so the whole dump is compared and not
    // only the layer's children.
    EXPECT_EQ(Dump(), before);
}

TEST_F(DocumentCommandsTest, PathsGrowPointByPointAndRollBack) {
    Utils<IPathUtils> utils;
    // No point: an item without paths, to be filled.
    InterfacePtr<ICommandSequence> sequence{CmdUtils::BeginAbortableCmdSeq()};
    const UIDRef item = utils->CreateSpline(fLayer, {}, IPathUtils::kDrawnPath, true, true, PMMatrix());
    ASSERT_TRUE(item.ExistsInDB());
    CmdUtils::EndCommandSequence(sequence);
    InterfacePtr<IPathGeometry> g{Instantiate<IPathGeometry>(item)};
    EXPECT_EQ(g->GetNumPaths(), 0);
    const std::string before = Dump();
    // A second sequence holds only the path edits. The dump was taken after the first one ended,
    // so the abort must lead back to the item without paths and not remove the item.
    sequence.reset(CmdUtils::BeginAbortableCmdSeq());
    const int32_t path = g->AddPath(8);
    EXPECT_EQ(path, 0);
    EXPECT_TRUE(g->AppendPathPoint(path, PMPathPoint({1, 2})));
    EXPECT_TRUE(g->AppendPathPoint(path, PMPathPoint({3, 4})));
    EXPECT_FALSE(g->IsPathClosed(path));
    EXPECT_TRUE(g->ClosePath(path));
    // Only path 0 exists, so 1 is just past the end and -1 just below the start. Both calls return
    // false, and the comparison after them shows that path 0 is untouched.
    EXPECT_FALSE(g->AppendPathPoint(1, PMPathPoint({5, 6})));
    EXPECT_FALSE(g->ClosePath(-1));
    EXPECT_EQ(g->GetPaths(), (std::vector<PMPath>{{{PMPathPoint({1, 2}), PMPathPoint({3, 4})}, true}}));
    CmdUtils::AbortCommandSequence(sequence.get());
    EXPECT_EQ(Dump(), before);
}

TEST_F(DocumentCommandsTest, AnIdentityPathItemKeepsPasteboardPointsUnderATurnedGroup) {
    const UIDRef a = Rect({10, 10, 20, 20}), b = Rect({30, 10, 40, 20});
    UIDList pair(a);
    pair.Append(b.GetUID());
    const UIDRef group = TurnedGroup(pair);
    Utils<IPathUtils> utils;
    const K2Vector<PMPathPoint> points{PMPathPoint({100, 100}), PMPathPoint({150, 120}), PMPathPoint({90, 140})};
    // The identity leaves (100, 100) where it is; the translation by (7, -3) puts it at (107, 97)
    // on the pasteboard.
    for (const PMMatrix& m : {PMMatrix(), PMMatrix::Translation(7, -3)}) {
        const UIDRef item = utils->CreateSpline(group, points, IPathUtils::kDrawnPath, true, true, m);
        ASSERT_TRUE(item.ExistsInDB());
        const std::vector<PMPath> paths = Paths(item);
        ASSERT_EQ(paths.size(), 1u);
        const PMMatrix toPasteboard = InnerToPasteboardMatrix(item);
        for (size_t i = 0; i < points.size(); ++i) {
            // Inner points as given; on the pasteboard where the matrix puts them.
            EXPECT_EQ(paths[0].points[i].anchor, points[i].anchor);
            // The matrix to the pasteboard includes the group's turn, so the item's own matrix has
            // to cancel it. Turning and turning back rounds, hence the tolerance here, while the
            // inner points above must match exactly.
            EXPECT_TRUE(
                NearlyEqual(toPasteboard.Transform(paths[0].points[i].anchor), m.Transform(points[i].anchor), 1e-9));
        }
    }
}

TEST_F(DocumentCommandsTest, TheFrontLayoutGivesItsDocumentsActiveLayer) {
    Utils<IFrontDocumentUtils> front;
    InterfacePtr<IPMUnknown> layout{front->QueryFrontLayout()};
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(front->GetActiveDocLayer(layout.get()), Utils<ILayerUtils>()->GetActiveLayer(fDocument));
    EXPECT_TRUE(front->GetActiveDocLayer(layout.get()).ExistsInDB());
    EXPECT_EQ(front->GetActiveDocLayer(nullptr), kInvalidUIDRef);
    // Closing the only document leaves no front layout, so the query must give null and not a
    // layout of the closed document.
    GetDocumentList()->CloseDocument(fDocument);
    EXPECT_EQ(InterfacePtr<IPMUnknown>(front->QueryFrontLayout()), nullptr);
}

}  // namespace
