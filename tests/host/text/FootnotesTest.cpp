// Footnotes: threads in reference order, removal with the reference, copies,
// the create command's refusals, the separator, the owned-item list.
#include <sstream>

#include "host/commands/CmdUtils.h"
#include "host/commands/ICommandData.h"
#include "host/commands/ICommandSequence.h"
#include "host/document/ISpreadList.h"
#include "host/document/Utils.h"
#include "host/render/detail/SvgWriter.h"
#include "host/tables/detail/Tables.h"
#include "host/text/IAnchoredItems.h"
#include "host/text/IFootnotes.h"
#include "host/text/ITextModelCmds.h"
#include "tests/support/TextFixture.h"

namespace {

// Footnote edits go through the text model, commands and helper calls, and the result is compared
// with the text of the whole story, where the primary thread comes first and the note threads
// follow. A reference is a U+0004 in the primary thread, and its note's thread starts with another
// U+0004 and then the separator. Every insertion moves what stands after it, so the indexes passed
// here count the anchors already added. Step groups edits so that one undo takes them back
// together, while Create runs the create command alone and returns its error code.
class FootnotesTest : public TextDocument {
protected:
    template <class F>
    void Step(F&& edit) {
        InterfacePtr<ICommandSequence> sequence{CmdUtils::BeginCommandSequence()};
        sequence->SetName(PMString("step"));
        // A failed ASSERT inside the lambda returns from the lambda alone, so the sequence is
        // still ended below and the test goes on after Step.
        edit();
        CmdUtils::EndCommandSequence(sequence);
    }
    // The range is empty: the index names a character already in the text, which has to be a
    // U+0004 for the command to accept it. InsertFootnote differs in that it adds the character
    // itself.
    ErrorCode Create(const UIDRef& frame, int32_t at) {
        InterfacePtr<ICommand> cmd{CmdUtils::CreateCommand(kCreateFootnoteCmdBoss)};
        InterfacePtr<IRangeData>(cmd.get(), IID_IRANGEDATA)->Set(RangeData(at, at));
        cmd->SetItemList(UIDList(Story(frame)));
        return CmdUtils::ProcessCommand(cmd);
    }
};

TEST_F(FootnotesTest, ThreadsFollowTheReferencesAndGoWithThem) {
    UIDRef frame = Frame({0, 0, 200, 300}, u"abcdef");
    // Made out of order, kept in reference order.
    Step([&] {
        ASSERT_TRUE(Footnotes::InsertFootnote(Story(frame), 4, WideString(u"two")).ExistsInDB());
        ASSERT_TRUE(Footnotes::InsertFootnote(Story(frame), 1, WideString(u"one")).ExistsInDB());
        // Two anchors are in by now, so 8 is six letters plus two, just before the end mark.
        ASSERT_TRUE(Footnotes::InsertFootnote(Story(frame), 8, WideString(u"three")).ExistsInDB());
    });
    EXPECT_EQ(Text(frame), u"a\u0004bcd\u0004ef\u0004\r\u0004\tone\r\u0004\ttwo\r\u0004\tthree\r");
    EXPECT_EQ(Notes(frame), (std::vector<std::u16string>{u"one", u"two", u"three"}));
    // Inserted at 4, this reference moved to 5 when the one at 1 went in before it.
    const UID second = Model(frame)->GetAnchoredObject(5);
    InterfacePtr<IFootnoteReference> ref{Instantiate<IFootnoteReference>({fDB, second})};
    EXPECT_EQ(ref->GetReferenceIndex(), 5);

    OwnedItemList items;
    // The range starts past the first reference and runs beyond the 30 characters of the story.
    // The U+0004 that opens each note is not an owned item, so the references at 5 and 8 are the
    // two results.
    Utils<ITextUtils>()->GetOwnedItems(Model(frame).get(), 2, 100, items, 0);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].index, 5);
    EXPECT_EQ(items[0].uid, second);
    EXPECT_EQ(items[0].classID, kFootnoteBoss);

    const std::string before = Dump();
    // Takes out "d" at 4 and the reference at 5, and the note's thread has to go with them.
    Step([&] { ASSERT_EQ(Model(frame)->Delete(4, 2), kSuccess); });
    EXPECT_FALSE(UIDRef(fDB, second).ExistsInDB());
    EXPECT_EQ(Notes(frame), (std::vector<std::u16string>{u"one", u"three"}));
    // The primary thread and the two notes left.
    EXPECT_EQ(Model(frame)->GetThreadCount(), 3);
    UndoHistory::Undo();
    EXPECT_EQ(Dump(), before);
}

TEST_F(FootnotesTest, CopiedReferencesCopyTheirNotesInOrder) {
    UIDRef frame = Frame({0, 0, 200, 300}, u"abc");
    Footnotes::InsertFootnote(Story(frame), 1, WideString(u"x"));
    // Copy "a\4b" after the end: the copy's note comes after the first.
    Step([&] {
        InterfacePtr<ICommand> cmd{
            Utils<ITextUtils>()->QueryCopyTextCommand(Story(frame), RangeData(0, 3), Story(frame), RangeData(4, 4), 1)};
        ASSERT_EQ(CmdUtils::ProcessCommand(cmd), kSuccess);
    });
    EXPECT_EQ(Model(frame)->GetText(0, 7).str(), u"a\u0004bca\u0004b");
    EXPECT_EQ(Notes(frame), (std::vector<std::u16string>{u"x", u"x"}));
    // Equal note text would also come from two references sharing one note, so the anchored
    // objects themselves are compared. The copy went in at 4, which puts its reference at 4 + 1 =
    // 5.
    EXPECT_NE(Model(frame)->GetAnchoredObject(1), Model(frame)->GetAnchoredObject(5));
}

TEST_F(FootnotesTest, TheCreateCommandRefusesWhereNoFootnoteMayStand) {
    UIDRef frame = Frame({0, 0, 200, 300}, u"ab\u0004c");
    UIDRef table = Tables::InsertTable(Story(frame), 0, 1, 1);
    ASSERT_TRUE(table.ExistsInDB());
    Footnotes::InsertFootnote(Story(frame), 1, WideString(u"n"));  // anchor, note, "ab", U+0004, "c"
    int32_t cell = -1;
    // Looked up after the footnote went in, since that insertion moves the cell's text along.
    Model(frame)->FindOwnedThread(table.GetUID(), 0, &cell, nullptr);
    // A bare U+0004 in the cell makes its place in a table the reason for the refusal, not a wrong
    // character.
    Model(frame)->DoInsert(cell, TextScrap{WideString(u"\u0004"), {}, {}});
    const std::string before = Dump();
    // A table's anchor, a footnote already, a letter, U+0004 in a cell, the end mark.
    for (int32_t at : {0, 1, 2, cell, Model(frame)->GetPrimaryStoryThreadSpan() - 1}) {
        SCOPED_TRACE(at);
        EXPECT_NE(Create(frame, at), kSuccess);
    }
    // A refused command must leave nothing half done, so the dump is compared after all five
    // attempts.
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(Create(frame, 4), kSuccess);  // the document's own U+0004
    // The check gives 0 for a range inside the primary thread and 1 for one in a cell.
    EXPECT_EQ(Utils<ITextUtils>()->CheckPrimaryTextRange(Model(frame).get(), RangeData(0, 2)), 0);
    EXPECT_EQ(Utils<ITextUtils>()->CheckPrimaryTextRange(Model(frame).get(), RangeData(cell, cell + 1)), 1);
}

TEST_F(FootnotesTest, TheSeparatorIsTheDocumentsOption) {
    UIDRef frame = Frame({0, 0, 200, 300}, u"ab");
    EXPECT_EQ(Footnotes::Separator(fDB).str(), u"\t");
    // Set before the note is made, so the new note is expected to start with it in place of the
    // default tab.
    InterfacePtr<IFootnoteOptions> {
        Instantiate<IFootnoteOptions>({fDB, fDB->GetRootUID()})
        } -> SetSeparator(WideString(u". "));
    Footnotes::InsertFootnote(Story(frame), 1, WideString(u"n"));
    EXPECT_EQ(Text(frame), u"a\u0004b\r\u0004. n\r");
}

// Every note holds its document's separator: set anew, each note changes
// with it (one step, undone exactly); pasted into another document, a note
// takes that one's. A separator edited by hand is left as it is.
TEST_F(FootnotesTest, NotesHoldTheSeparatorOfTheirDocumentAsItChanges) {
    UIDRef frame = Frame({0, 0, 200, 300}, u"Alpha");
    Footnotes::InsertFootnote(Story(frame), 5, WideString(u"First note"));
    Footnotes::InsertFootnote(Story(frame), 0, WideString(u"edited"));
    // The primary thread is 8 characters long, "edited" is the first note and its U+0004 stands at
    // 8, so span + 1 = 9 is its tab.
    Model(frame)->DoDelete(Model(frame)->GetPrimaryStoryThreadSpan() + 1, 1);  // its tab
    const std::string before = Dump();
    Step([&] {
        InterfacePtr<IFootnoteOptions> {
            Instantiate<IFootnoteOptions>({fDB, fDB->GetRootUID()})
            } -> SetSeparator(WideString(u". "));
    });
    EXPECT_EQ(Text(frame), u"\u0004Alpha\u0004\r\u0004edited\r\u0004. First note\r");
    UndoHistory::Undo();
    EXPECT_EQ(Dump(), before);

    IDocument* other = GetDocumentList()->NewDocument(WideString("Other"), 600, 800);
    IDataBase* db = GetDataBase(other);
    InterfacePtr<IFootnoteOptions> {
        Instantiate<IFootnoteOptions>({db, db->GetRootUID()})
        } -> SetSeparator(WideString(u" - "));
    InterfacePtr<ISpreadList> spreads(other, IID_ISPREADLIST);
    const UIDRef into = CreatePageItem(GetContentLayer({db, spreads->GetNthSpreadUID(0)}), kTextFrameBoss,
                                       {RectanglePath(PMRect(0, 0, 200, 300))});
    // The story belongs to the other document, so its reference pairs that database with the UID
    // read from the new frame's column.
    const UIDRef story(
        db, InterfacePtr<ITextFrameColumn> {
            Instantiate<ITextFrameColumn>({db, TextFrames::GetTextFrameUID(into)})
        } -> GetStoryUID());
    // Characters 5 and 6 are the last "a" of "Alpha" and the reference to "First note". That note
    // has its tab again after the undo, so the paste has a separator to exchange.
    InterfacePtr<ICommand> copy{
        Utils<ITextUtils>()->QueryCopyTextCommand(Story(frame), RangeData(5, 7), story, RangeData(0, 0), 1)};
    ASSERT_EQ(CmdUtils::ProcessCommand(copy), kSuccess);
    InterfacePtr<ITextModel> pasted{TextStories::QueryTextModel(story)};
    EXPECT_EQ(pasted->GetText(0, pasted->TotalLength()).str(), u"a\u0004\r\u0004 - First note\r");
    EXPECT_EQ(Text(frame), u"\u0004Alpha\u0004\r\u0004edited\r\u0004\tFirst note\r");
}

TEST_F(FootnotesTest, ThePictureNumbersReferencesSetsNotesUnderTheFrameAndShowsAnchoredText) {
    UIDRef frame = Frame({0, 0, 200, 100}, u"ab");
    UIDRef boxed = Frame({300, 300, 340, 320}, u"inside");
    ASSERT_TRUE(Footnotes::InsertFootnote(Story(frame), 1, WideString(u"the note")).ExistsInDB());
    ASSERT_TRUE(AnchoredItems::AnchorItem(Story(frame), 0, boxed).ExistsInDB());
    std::ostringstream svg;
    WriteSpreadSvg(fSpread, svg);
    // Searching from ">" to the closing tag requires the number and its neighbours to be drawn as
    // one run, and the note's tab to come out as a space.
    for (const char* shown : {">a1b</text>", ">1 the note</text>", ">inside</text>"})
        EXPECT_NE(svg.str().find(shown), std::string::npos) << shown << "\n" << svg.str();
    // XML 1.0 does not allow U+0004, so a raw one would make the SVG malformed.
    EXPECT_EQ(svg.str().find('\x04'), std::string::npos);
}

}  // namespace
