// The tag panel: it shows the names of the selected items and names them.
#include "host/commands/IPageItemNameUtils.h"
#include "host/ui/IControlView.h"
#include "host/ui/IWidgetData.h"
#include "tests/brindlemax/texttools/TextToolsFixture.h"

namespace {

// The tests select items, open the panel and read its names text, which lists each selected item's
// name followed by a \r. Typing a name and clicking apply gives it to the whole selection. Item
// names are read from the document and not from the panel, so what is shown and what is stored are
// checked separately. The panel stays open while selections and documents change, and must follow
// them without being reopened.
class TagPanelTest : public TextToolsTest {
protected:
    IControlView* OpenTags() {
        std::string problem;
        // If the panel cannot be opened, the reason is reported here and null is returned, so
        // callers check the result before using it.
        IControlView* panel = uidriver::OpenPanel(kBrindlemaxPluginID, kBrindlemaxTagPanelRsrcID, &problem);
        EXPECT_NE(panel, nullptr) << problem;
        return panel;
    }
    std::string Shown(IControlView* panel) {
        InterfacePtr<IPanelControlData> data(panel, IID_IPANELCONTROLDATA);
        return GetWidgetText(data, kBrindlemaxTagNamesTextWidgetID).GetUTF8String();
    }
    std::string Name(const UIDRef& item) { return Utils<IPageItemNameUtils>()->GetPageItemName(item).ToUTF8(); }
};

TEST_F(TagPanelTest, ShowsTheSelectedNamesAndNamesTheSelectionAsOneUndoStep) {
    const UIDRef a = Rect({10, 10, 100, 100}, "left");
    // This item has no name and still takes a line: the pair shows as "left\r\r", and the item
    // alone as "\r".
    const UIDRef b = Rect({200, 10, 300, 100});
    Select({a, b});
    IControlView* panel = OpenTags();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Shown(panel), "left\r\r");
    Select({b});
    EXPECT_EQ(Shown(panel), "\r");  // the selection's change is shown at once
    Select({a, b});
    const int32_t steps = UndoHistory::StepCount();
    ASSERT_DONE(uidriver::SetText(panel, kBrindlemaxTagNameEditWidgetID, "图片"));
    ASSERT_DONE(uidriver::Click(panel, kBrindlemaxTagApplyButtonWidgetID));
    EXPECT_EQ(Name(a), "图片");
    EXPECT_EQ(Name(b), "图片");
    // After apply the panel shows the new name once, without the \r that ends each name in a
    // selection's list.
    EXPECT_EQ(Shown(panel), "图片");
    InterfacePtr<IPanelControlData> data(panel, IID_IPANELCONTROLDATA);
    EXPECT_TRUE(GetWidgetText(data, kBrindlemaxTagNameEditWidgetID).IsEmpty());
    // Two items were renamed, but one undo must give both their old names back, including the
    // empty one.
    ASSERT_EQ(UndoHistory::StepCount(), steps + 1);
    ASSERT_TRUE(UndoHistory::Undo());
    EXPECT_EQ(Name(a), "left");
    EXPECT_EQ(Name(b), "");
    // The empty name clears the names.
    ASSERT_DONE(uidriver::Click(panel, kBrindlemaxTagApplyButtonWidgetID));
    EXPECT_EQ(Name(a), "");
}

TEST_F(TagPanelTest, ClosingTheLastDocumentClosesThePanel) {
    IControlView* panel = OpenTags();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->IsVisible());
    GetDocumentList()->CloseDocument(fDocument);
    // The document is closed by now, so the fixture's pointer to it must not be used again.
    fDocument = nullptr;
    EXPECT_FALSE(panel->IsVisible());
}

// The panel follows the front document: another one in front shows its
// own selection (none) and names nothing of the first; back in front, the
// first shows its names again.
TEST_F(TagPanelTest, FollowsTheFrontDocument) {
    const UIDRef a = Rect({10, 10, 100, 100}, "left");
    Select({a});
    IControlView* panel = OpenTags();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Shown(panel), "left\r");
    IDocument* other = GetDocumentList()->NewDocument(WideString("Other"), 300, 300);
    // An empty text means that nothing is selected, unlike the "\r" of one unnamed item. The new
    // document comes to the front as it is created.
    EXPECT_EQ(Shown(panel), "");
    ASSERT_DONE(uidriver::SetText(panel, kBrindlemaxTagNameEditWidgetID, "right"));
    ASSERT_DONE(uidriver::Click(panel, kBrindlemaxTagApplyButtonWidgetID));
    EXPECT_EQ(Name(a), "left");
    // Apply with nothing selected records no step, and the first document's item keeps its name
    // although it is still selected there.
    EXPECT_EQ(UndoHistory::StepCount(), 0);
    GetDocumentList()->SetFrontDocument(fDocument);
    EXPECT_EQ(Shown(panel), "left\r");
    GetDocumentList()->SetFrontDocument(other);
    EXPECT_EQ(Shown(panel), "");
    // Closing the front document brings the first one forward again, and its selection is listed
    // without a new Select.
    GetDocumentList()->CloseDocument(other);
    EXPECT_EQ(Shown(panel), "left\r");
}

}  // namespace
