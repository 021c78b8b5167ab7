// Page items anchored in text: deleting an anchored item takes its anchor
// along in the same step; the anchor command refuses an item that holds the
// text; text copied or moved brings its items; a picture shows each anchored
// item with its own look, standing in the room its anchor takes in the line.
#include <cstdio>
#include <map>
#include <sstream>
#include <stdexcept>

#include "host/architecture/IPlainData.h"
#include "host/commands/CommandIDs.h"
#include "host/commands/ICommandData.h"
#include "host/document/IDocumentList.h"
#include "host/document/ISwatchData.h"
#include "host/document/ISwatchList.h"
#include "host/render/detail/Scene.h"
#include "host/render/detail/SvgWriter.h"
#include "host/tables/detail/Tables.h"
#include "host/text/IAnchoredItems.h"
#include "host/text/detail/StoryComposition.h"
#include "tests/support/TextFixture.h"

namespace {

class AnchoredItemsTest : public TextDocument {
protected:
    int32_t Holders() {
        int32_t n = 0;
        for (UID u : fDB->GetUIDs()) n += fDB->GetClass(u) == kAnchoredObjectBoss ? 1 : 0;
        return n;
    }
    ErrorCode Delete(const UIDRef& item) {
        InterfacePtr<ICommand> cmd{CmdUtils::CreateCommand(kDeleteCmdBoss)};
        cmd->SetItemList(UIDList(item));
        return CmdUtils::ProcessCommand(cmd);
    }
    std::string Svg() {
        std::ostringstream svg;
        WriteSpreadSvg(fSpread, svg);
        return svg.str();
    }
};

TEST_F(AnchoredItemsTest, DeletingAnAnchoredItemTakesItsAnchorAlongInOneStep) {
    struct Case {
        const char* name;
        bool textFrame;
        bool inCell;
    };
    const Case cases[] = {
        {"an inline rectangle", false, false},
        {"an anchored text frame, with its story", true, false},
        {"a rectangle in a table's cell", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const UIDRef frame = Frame({0, 0, 200, 100}, u"ab");
        int32_t at = 1;
        if (c.inCell) {
            const UIDRef table = Tables::InsertTable(Story(frame), 2, 1, 1);
            ASSERT_TRUE(table.ExistsInDB());
            Model(frame)->FindOwnedThread(table.GetUID(), 0, &at, nullptr);
        }
        const std::u16string text = Text(frame);
        const UIDRef item = c.textFrame ? Frame({300, 300, 340, 320}, u"x") : Rect({300, 300, 330, 320});
        const int32_t stories = StoryCount();
        ASSERT_TRUE(AnchoredItems::AnchorItem(Story(frame), at, item).ExistsInDB());
        ASSERT_EQ(Holders(), 1);
        const std::string before = Dump();
        ASSERT_EQ(Delete(item), kSuccess);
        EXPECT_FALSE(item.ExistsInDB());
        EXPECT_EQ(Text(frame), text);
        EXPECT_EQ(Holders(), 0);
        EXPECT_EQ(StoryCount(), stories - (c.textFrame ? 1 : 0));
        EXPECT_EQ(UndoHistory::LastStepName().GetUTF8String(), "Delete");
        ASSERT_TRUE(UndoHistory::Undo());
        EXPECT_EQ(Dump(), before);
        EXPECT_EQ(AnchoredItems::ItemAt(Story(frame), at), item);
        DeletePageItem(frame);
        ASSERT_EQ(Holders(), 0);
    }
}

TEST_F(AnchoredItemsTest, AnItemThatHoldsTheTextIsRefusedAndLeavesNothing) {
    const UIDRef frame = Frame({0, 0, 200, 100}, u"abc", "frame");
    const UIDRef other = Frame({0, 200, 200, 300}, u"de", "other");
    const UIDRef inner = Frame({300, 300, 340, 320}, u"in", "inner");
    ASSERT_TRUE(AnchoredItems::AnchorItem(Story(other), 1, inner).ExistsInDB());
    const UIDRef box = Rect({300, 400, 320, 420});
    const UIDRef group = GroupItems([&] {
        UIDList items(fDB);
        items.Append(frame.GetUID());
        items.Append(box.GetUID());
        return items;
    }());
    ASSERT_TRUE(group.ExistsInDB());
    struct Case {
        const char* name;
        UIDRef story, item;
    };
    const Case cases[] = {
        {"a frame in its own text", Story(frame), frame},
        {"a group that holds the frame", Story(frame), group},
        {"a frame whose text anchors the frame of the text", Story(inner), other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = Dump();
        const int32_t steps = UndoHistory::StepCount();
        EXPECT_FALSE(AnchoredItems::AnchorItem(c.story, 1, c.item).ExistsInDB());
        EXPECT_EQ(Dump(), before);
        EXPECT_EQ(UndoHistory::StepCount(), steps);
    }
    // Another frame's item is taken, as one step.
    const int32_t steps = UndoHistory::StepCount();
    EXPECT_TRUE(AnchoredItems::AnchorItem(Story(other), 0, box).ExistsInDB());
    EXPECT_EQ(UndoHistory::StepCount(), steps + 1);
}

// Text that is copied (with its frame, in the document or into another) or
// moved into another story (linked, moved, merged, into a note or a cell)
// brings a copy of each item anchored in it, with its look and its own text;
// undo takes the copies away again.
TEST_F(AnchoredItemsTest, CopiedOrMovedTextBringsTheItemsAnchoredInIt) {
    enum class How { kCopy, kCopyInto, kLink, kMove, kMerge, kIntoNote, kIntoCell };
    struct Case {
        const char* name;
        How how;
        bool textFrame;  // the anchored item, else a rectangle
        const char* after;
    };
    const Case cases[] = {
        {"a frame copied", How::kCopy, false, "[1 Brand]"},
        {"a frame copied into another document", How::kCopyInto, false, "[1 Brand]"},
        {"a frame copied into another document, its item a frame", How::kCopyInto, true, "[1 Brand x\r]"},
        {"a frame linked after another", How::kLink, true, "[3 Brand x\r]"},
        {"text moved into another story", How::kMove, false, "[2 Brand]"},
        {"a story merged into another", How::kMerge, false, "[3 Brand]"},
        // "pq", the reference and the end mark, then the note's number and separator.
        {"text moved into a footnote", How::kIntoNote, false, "[7 Brand]"},
        // The table's anchor, "pq" and the end mark, then the cell's thread.
        {"text moved into a table's cell", How::kIntoCell, true, "[0 nothing][5 Brand x\r]"},
    };
    IDocument* other = GetDocumentList()->NewDocument(WideString("Other"), 600, 800);
    IDataBase* into = GetDataBase(other);
    InterfacePtr<ISpreadList> spreads(other, IID_ISPREADLIST);
    const UIDRef otherLayer = GetContentLayer({into, spreads->GetNthSpreadUID(0)});
    GetDocumentList()->SetFrontDocument(fDocument);
    // A swatch the other document lacks.
    const UID brand = fDB->NewUID(kSwatchBoss);
    InterfacePtr<ISwatchData> {
        Instantiate<ISwatchData>({fDB, brand})
        } -> Set(WideString("Brand"), ISwatchData::kCMYK, {0.1, 0.2, 0.3, 0});
    InterfacePtr<IDocument> doc{Instantiate<IDocument>(GetDocumentRef(fDB))};
    InterfacePtr<ISwatchList> { Instantiate<ISwatchList>(doc->GetDocWorkspace()) } -> AddSwatch(brand);
    auto storyOf = [](const UIDRef& frame) {
        InterfacePtr<ITextFrameColumn> column{
            Instantiate<ITextFrameColumn>({frame.GetDataBase(), TextFrames::GetTextFrameUID(frame)})};
        return column ? UIDRef(frame.GetDataBase(), column->GetStoryUID()) : kInvalidUIDRef;
    };
    // Each anchor of the story's text (every thread) and its item, by its fill and its own text.
    auto anchored = [&](const UIDRef& story) {
        InterfacePtr<ITextModel> model{TextStories::QueryTextModel(story)};
        const std::u16string text = model->GetText(0, model->TotalLength()).str();
        std::string out;
        for (size_t at = 0; (at = text.find(u'\uFFFC', at)) != std::u16string::npos; ++at) {
            const UIDRef item = AnchoredItems::ItemAt(story, int32_t(at));
            InterfacePtr<IGraphicStyle> look{item.ExistsInDB() ? Instantiate<IGraphicStyle>(item) : nullptr};
            InterfacePtr<ISwatchData> fill{look ? Instantiate<ISwatchData>({story.GetDataBase(), look->GetFillSwatch()})
                                                : nullptr};
            out += "[" + std::to_string(at) + " " + (fill ? fill->GetName().ToUTF8() : "nothing");
            InterfacePtr<ITextModel> own{item.ExistsInDB() && storyOf(item).GetUID() != kInvalidUID
                                             ? TextStories::QueryTextModel(storyOf(item))
                                             : nullptr};
            if (own) out += " " + own->GetText(0, own->TotalLength()).ToUTF8();
            out += "]";
        }
        return out;
    };
    Utils<ITextUtils> utils;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const UIDRef frame = Frame({0, 0, 200, 100}, u"ab");
        const UIDRef to = Frame({0, 200, 200, 300}, u"pq");
        const UIDRef item = c.textFrame ? Frame({300, 300, 340, 320}, u"x") : Rect({300, 300, 330, 320});
        InterfacePtr<IGraphicStyle> { Instantiate<IGraphicStyle>(item) } -> SetFillSwatch(brand);
        ASSERT_TRUE(AnchoredItems::AnchorItem(Story(frame), 1, item).ExistsInDB());
        int32_t at = 0;  // where text moves into a note or a cell
        if (c.how == How::kIntoNote) {
            const UIDRef note = Footnotes::InsertFootnote(Story(to), 2, WideString(u"n"));
            ASSERT_TRUE(note.ExistsInDB());
            Model(to)->FindOwnedThread(note.GetUID(), 0, &at, nullptr);
            at += 1 + Footnotes::Separator(fDB).Length();
        } else if (c.how == How::kIntoCell) {
            const UIDRef table = Tables::InsertTable(Story(to), 0, 1, 1);
            ASSERT_TRUE(table.ExistsInDB());
            Model(to)->FindOwnedThread(table.GetUID(), 0, &at, nullptr);
        }
        const std::string look = anchored(Story(frame));
        const std::string before = Dump(), otherBefore = CanonicalDump(into);
        const bool copy = c.how == How::kCopy || c.how == How::kCopyInto;
        InterfacePtr<ICommand> cmd;
        if (copy) {
            cmd.reset(CmdUtils::CreateCommand(kDuplicateCmdBoss));
            InterfacePtr<ICopyCmdData>(cmd.get(), IID_ICOPYCMDDATA)
                ->Set(cmd.get(), UIDList(frame), c.how == How::kCopy ? fLayer : otherLayer, 0);
        } else if (c.how == How::kMove) {
            cmd.reset(utils->QueryMoveTextCommand(Story(frame), RangeData(0, 2), Story(to), RangeData(1, 1), 0));
        } else if (c.how == How::kIntoNote || c.how == How::kIntoCell) {
            cmd.reset(utils->QueryMoveTextCommand(Story(frame), RangeData(0, 2), Story(to), RangeData(at, at), 0));
        } else if (c.how == How::kMerge) {
            cmd.reset(utils->QueryMergeStoryCommand(Story(frame), Story(to), 0));
            cmd->SetItemList(UIDList(Story(to)));
        }
        if (cmd) {
            ASSERT_EQ(CmdUtils::ProcessCommand(cmd.get()), kSuccess);
        } else {
            ASSERT_EQ(
                utils->LinkFrames({fDB, TextFrames::GetTextFrameUID(to)}, {fDB, TextFrames::GetTextFrameUID(frame)}, 0),
                kSuccess);
        }
        EXPECT_EQ(anchored(copy ? storyOf(cmd->GetItemList().GetRef(0)) : Story(to)), c.after);
        if (copy) {
            EXPECT_EQ(anchored(Story(frame)), look);
        }
        GetDocumentList()->SetFrontDocument(c.how == How::kCopyInto ? other : fDocument);
        ASSERT_TRUE(UndoHistory::Undo());
        EXPECT_EQ(Dump(), before);
        EXPECT_EQ(CanonicalDump(into), otherBefore);
        GetDocumentList()->SetFrontDocument(fDocument);
    }
}

TEST_F(AnchoredItemsTest, APictureShowsTheItemWithItsLookStandingInItsRoom) {
    const UIDRef frame = Frame({0, 0, 200, 100}, u"ab\rcd");
    const UIDRef box = Rect({300, 300, 330, 320});
    InterfacePtr<IGraphicStyle> look{Instantiate<IGraphicStyle>(box)};
    look->SetFillSwatch(FindSwatch(fDB, WideString("Red")));
    look->SetStrokeSwatch(FindSwatch(fDB, WideString("Black")));
    look->SetStrokeWeight(2);
    ASSERT_TRUE(AnchoredItems::AnchorItem(Story(frame), 1, box).ExistsInDB());
    // The anchor takes the box's width; the line is as high as the box above its baseline.
    StoryCompositionRef c = ComposeStory(Story(frame));
    ASSERT_EQ(c->lines.size(), 2u);
    EXPECT_DOUBLE_EQ(c->lines[0].baseline, 20);
    EXPECT_DOUBLE_EQ(c->lines[0].bounds.Height(), 20 + 0.2 * 12);
    EXPECT_DOUBLE_EQ(c->lines[0].width, 6 + 30 + 6);
    EXPECT_DOUBLE_EQ(c->lines[1].bounds.Top(), c->lines[0].bounds.Bottom());
    EXPECT_DOUBLE_EQ(c->lines[1].bounds.Height(), 1.2 * 12);
    // Drawn with its fill and stroke, moved from (300, 300) to (6, 0): after
    // "a", its bottom on the baseline; "b" after it.
    const std::string svg = Svg();
    const size_t placed = svg.find("<g transform=\"matrix(1 0 0 1 -294 -300)\">");
    ASSERT_NE(placed, std::string::npos) << svg;
    const size_t path = svg.find("<path d=\"M300 300", placed);
    ASSERT_NE(path, std::string::npos) << svg;
    EXPECT_NE(svg.find("fill=\"#ff0000\" stroke=\"#000000\" stroke-width=\"2\"", path), std::string::npos) << svg;
    // No plain box stands for it: the one rectangle is the pasteboard.
    EXPECT_EQ(svg.find("<rect", svg.find("<rect") + 1), std::string::npos) << svg;
    EXPECT_NE(svg.find("x=\"36\""), std::string::npos) << svg;  // "b"
}

// Items are shown in painting order: each item, then what lies below it in
// stacking order; a text frame, then the items anchored in its text, each
// placed.
TEST_F(AnchoredItemsTest, APictureShowsItemsInPaintingOrder) {
    const UIDRef a = Rect({0, 0, 10, 10});
    const UIDRef b = Rect({20, 0, 30, 10});
    const UIDRef c = Rect({40, 0, 50, 10});
    const UIDRef group = GroupItems([&] {
        UIDList items(fDB);
        items.Append(b.GetUID());
        items.Append(c.GetUID());
        return items;
    }());
    const UIDRef frame = Frame({0, 100, 200, 200}, u"xy");
    const UIDRef x = Rect({300, 300, 310, 310});
    const UIDRef y = Rect({300, 400, 310, 410});
    ASSERT_TRUE(AnchoredItems::AnchorItem(Story(frame), 1, x).ExistsInDB());
    ASSERT_TRUE(AnchoredItems::AnchorItem(Story(frame), 3, y).ExistsInDB());
    struct Events : SceneVisitor {
        std::map<UID, std::string> names;
        std::string said;
        void Page(const UIDRef&, const std::vector<PMPath>&) override {}
        void Item(const SceneItem& item) override {
            const auto name = names.find(item.item.GetUID());
            said += name == names.end() ? "?" : name->second;
        }
        void BeginChildren() override { said += "("; }
        void EndChildren() override { said += ")"; }
        void BeginPlaced(const PMMatrix&) override { said += "["; }
        void EndPlaced() override { said += "]"; }
    } events;
    events.names = {{a.GetUID(), "a"},     {b.GetUID(), "b"}, {c.GetUID(), "c"}, {group.GetUID(), "g"},
                    {frame.GetUID(), "f"}, {x.GetUID(), "x"}, {y.GetUID(), "y"}};
    VisitSpread(fSpread, events);
    EXPECT_EQ(events.said, "ag(bc)f[x][y]");
}

// A damaged document may anchor one item twice: in a frame's text and in the
// text of a frame that the item holds. The picture shows the item once, and
// ends; a copy copies it once, and ends.
TEST_F(AnchoredItemsTest, AnItemAnchoredInTextItShowsIsShownOnce) {
    const UIDRef frame = Frame({0, 0, 200, 100}, u"ab");
    const UIDRef inner = Frame({300, 300, 500, 400}, u"c");
    const UIDRef group = GroupItems(UIDList(inner));
    InterfacePtr<ITransform> {
        Instantiate<ITransform>(inner)
        } -> SetInnerToParentMatrix(PMMatrix::Scaling(0.25, 0.25));
    const UIDRef holder = AnchoredItems::AnchorItem(Story(frame), 1, group);
    ASSERT_TRUE(holder.ExistsInDB());
    Model(inner)->DoInsert(0, TextScrap{WideString(u"\uFFFC"), {}, {}});
    Model(inner)->DoSetAnchoredObject(0, holder.GetUID());
    // Each item shown, in order; a walk that runs away is stopped.
    struct Shown : SceneVisitor {
        std::vector<UID> items;
        void Page(const UIDRef&, const std::vector<PMPath>&) override {}
        void Item(const SceneItem& item) override {
            if (items.size() == 10) throw std::length_error("the walk runs away");
            items.push_back(item.item.GetUID());
        }
    } shown;
    ASSERT_NO_THROW(VisitSpread(fSpread, shown));
    EXPECT_EQ(shown.items, (std::vector<UID>{frame.GetUID(), group.GetUID(), inner.GetUID()}));
    // A copy of the frame copies the item once: in the copy, the anchor in the item's own text anchors nothing.
    const UIDRef copy = CopyPageItem(frame, fDB, fLayer.GetUID());
    ASSERT_TRUE(copy.ExistsInDB());
    const UIDRef copiedGroup = AnchoredItems::ItemAt(Story(copy), 1);
    ASSERT_TRUE(copiedGroup.ExistsInDB());
    InterfacePtr<IHierarchy> h{Instantiate<IHierarchy>(copiedGroup)};
    const UIDRef copiedInner(fDB, h->GetChildUID(0));
    EXPECT_EQ(Text(copiedInner), u"\uFFFCc\r");
    EXPECT_EQ(AnchoredItems::ItemAt(Story(copiedInner), 0), kInvalidUIDRef);
}

// Down a column an anchored item hangs from its anchor's place, after the
// characters before it, at the column's edge.
TEST_F(AnchoredItemsTest, InVerticalTextTheItemHangsFromItsAnchor) {
    const UIDRef frame = Frame({0, 0, 200, 100}, u"\U00020000x");
    InterfacePtr<IBoolData> { Instantiate<IBoolData>(Story(frame), IID_IVERTICALSTORY) } -> Set(true);
    const UIDRef box = Rect({300, 300, 310, 320});
    ASSERT_TRUE(AnchoredItems::AnchorItem(Story(frame), 2, box).ExistsInDB());
    StoryCompositionRef c = ComposeStory(Story(frame));
    ASSERT_FALSE(c->lines.empty());
    char placed[96];
    std::snprintf(placed, sizeof placed, "<g transform=\"matrix(1 0 0 1 %g %g)\">", c->lines[0].bounds.Left() - 300,
                  12.0 - 300);
    const std::string svg = Svg();
    EXPECT_NE(svg.find(placed), std::string::npos) << placed << "\n" << svg;
}

}  // namespace
