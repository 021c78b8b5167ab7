/*
 * Checks that a text frame resizes to its text once the outermost step, a lone command or a whole
 * sequence, has ended. A fixture helper sends the two settings as commands, and the tests compare
 * the frame's bounding box before and after. The first test runs a table of settings inside
 * sequences and undoes each one. The second works with single commands, then rolls a finished
 * sequence back to its mark.
 */
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommandData.h"
#include "host/document/IGeometry.h"
#include "tests/support/TextFixture.h"

namespace {

class AutoSizeTest : public TextDocument {
protected:
    // Both commands act on the text frame found inside the item, not on the item itself. If the
    // type command fails, its error is returned and the second command is not processed.
    ErrorCode SetAutoSize(const UIDRef& item, int32_t type, bool noLineBreak) {
        UIDList frame(fDB);
        frame.Append(TextFrames::GetTextFrameUID(item));
        InterfacePtr<ICommand> typeCmd{CmdUtils::CreateCommand(kSetAutoSizeTypeCmdBoss)};
        InterfacePtr<IIntData>(typeCmd.get(), IID_IINTDATA)->Set(type);
        typeCmd->SetItemList(frame);
        InterfacePtr<ICommand> breakCmd{CmdUtils::CreateCommand(kSetAutoSizeNoLineBreakCmdBoss)};
        InterfacePtr<IBoolData>(breakCmd.get(), IID_IBOOLDATA)->Set(noLineBreak);
        breakCmd->SetItemList(frame);
        ErrorCode r = CmdUtils::ProcessCommand(typeCmd);
        return r == kSuccess ? CmdUtils::ProcessCommand(breakCmd) : r;
    }
    PMRect Box(const UIDRef& item) {
        return InterfacePtr<IGeometry> { Instantiate<IGeometry>(item) } -> GetBoundingBox();
    }
};

// Edges are compared with a tolerance because heights such as 4 * 14.4 are not exact in floating
// point.
void ExpectRect(const PMRect& got, const PMRect& want) {
    EXPECT_NEAR(got.Left(), want.Left(), 1e-9);
    EXPECT_NEAR(got.Top(), want.Top(), 1e-9);
    EXPECT_NEAR(got.Right(), want.Right(), 1e-9);
    EXPECT_NEAR(got.Bottom(), want.Bottom(), 1e-9);
}

// At 12 pt a Latin character is 6 pt wide and a line 14.4 pt high.
struct Case {
    const char* name;
    int32_t type;
    bool noLineBreak;
    // The frame before and after the fit. The text's longest unbroken run is ten characters, so
    // the first case ends at 10 + 10 * 6 = 70. A 40 pt width holds six characters, hence 10 + 36 =
    // 46.
    PMRect box, fitted;
};

TEST_F(AutoSizeTest, TheSequenceEndFitsTheFrameAsItsTypeSays) {
    const Case cases[] = {
        {"width without line breaks: the widest paragraph", 2, true, {10, 10, 46, 200}, {10, 10, 70, 200}},
        {"width with line breaks: the widest line in the width", 2, false, {10, 10, 50, 200}, {10, 10, 46, 200}},
        {"height: every line, top stays", 1, false, {10, 10, 46, 20}, {10, 10, 46, 10 + 4 * 14.4}},
        {"off", 0, true, {10, 10, 46, 200}, {10, 10, 46, 200}},
        {"not supported yet: recorded only", 3, true, {10, 10, 46, 200}, {10, 10, 46, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIDRef f = Frame(c.box, u"abcdefghij\nab\rabcd");
        InterfacePtr<ICommandSequence> seq{CmdUtils::BeginCommandSequence()};
        seq->SetName(PMString("auto"));
        ASSERT_EQ(SetAutoSize(f, c.type, c.noLineBreak), kSuccess);
        // Never in the middle of a sequence: the settings alone move nothing.
        ExpectRect(Box(f), c.box);
        ASSERT_EQ(CmdUtils::EndCommandSequence(seq), kSuccess);
        ExpectRect(Box(f), c.fitted);
        // Undo takes the size back with the settings.
        ASSERT_TRUE(UndoHistory::Undo());
        // One undo covers the whole sequence: both settings and the fit.
        ExpectRect(Box(f), c.box);
        EXPECT_EQ(Column(f)->GetAutoSizeType(), 0);
    }
}

TEST_F(AutoSizeTest, AnEditOutsideASequenceRefitsAndARollBackRestores) {
    UIDRef f = Frame({0, 0, 36, 100}, u"abc");
    ASSERT_EQ(SetAutoSize(f, 2, true), kSuccess);  // each command a step of its own
    // Three characters of 6 pt give 18.
    ExpectRect(Box(f), {0, 0, 18, 100});
    ASSERT_EQ(Model(f)->Insert(0, WideString(u"xy")), kSuccess);
    ExpectRect(Box(f), {0, 0, 30, 100});
    // A sequence rolled back after its end takes its fit back too.
    std::string before = Dump();
    InterfacePtr<IAbortableCmdSeq> seq{CmdUtils::BeginAbortableCmdSeq()};
    SequenceMark mark = CmdUtils::SetSequenceMark(seq);
    ASSERT_EQ(Model(f)->Insert(0, WideString(u"0123456789")), kSuccess);
    ASSERT_EQ(CmdUtils::EndCommandSequence(seq), kSuccess);
    // Fifteen characters now: 15 * 6 = 90.
    ExpectRect(Box(f), {0, 0, 90, 100});
    ASSERT_EQ(CmdUtils::RollBackCommandSequence(seq, mark), kSuccess);
    EXPECT_EQ(Dump(), before);
    // An empty story gives nothing to measure: the frame keeps its width.
    ASSERT_EQ(Model(f)->Delete(0, 5), kSuccess);
    // 30 is the width from the five characters before the deletion.
    ExpectRect(Box(f), {0, 0, 30, 100});
}

}  // namespace
