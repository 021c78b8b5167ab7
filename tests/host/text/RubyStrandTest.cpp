// The story's ruby strand: added by its command, one run per command that
// gives text the ruby flag, following edits, saved, and rolled back exactly.
#include <boost/json.hpp>

#include <cstdio>
#include <sstream>

#include "host/commands/ICommandData.h"
#include "host/commands/detail/CommandFailures.h"
#include "host/commands/detail/EditStep.h"
#include "host/render/detail/SvgWriter.h"
#include "host/tables/detail/Tables.h"
#include "host/text/IAnchoredItems.h"
#include "host/text/IRubyStrand.h"
#include "host/text/ITextModelCmds.h"
#include "host/text/detail/AttrSet.h"
#include "host/text/detail/RubyStrandPart.h"
#include "host/text/detail/StoryComposition.h"
#include "tests/support/TextFixture.h"

namespace {

class RubyStrandTest : public TextDocument {
protected:
    void SetUp() override {
        TextDocument::SetUp();
        fModel = Model(Frame({0, 0, 300, 300}, u"北京上海\r中国"));
        fCmds = InterfacePtr<ITextModelCmds>(fModel, IID_ITEXTMODELCMDS);
    }
    InterfacePtr<IRubyStrand> Strand() {
        return InterfacePtr<IRubyStrand>(
            static_cast<IRubyStrand*>(fModel->QueryStrand(kRubyStrandBoss, IID_IRUBYSTRAND)));
    }
    ErrorCode AddStrand(ClassID strand = kRubyStrandBoss) {
        InterfacePtr<ICommand> cmd(CmdUtils::CreateCommand(kAddStrandCmdBoss));
        InterfacePtr<IUIDData>(cmd, IID_IUIDDATA)->Set(GetUIDRef(fModel));
        InterfacePtr<IClassIDData>(cmd, IID_ICLASSIDDATA)->Set(strand);
        return CmdUtils::ProcessCommand(cmd);
    }
    // The ruby flag (with a reading) or only a size over [start, end), or the flag's override cleared.
    ErrorCode Ruby(int32_t start, int32_t end, bool flag = true, const char16_t* reading = u"x") {
        auto list = std::make_shared<AttributeBossList>();
        list->ApplyAttribute(InterfacePtr<ITextAttribute>(CreateTextAttribute(kTextAttrRubyFlagBoss, flag)));
        list->ApplyAttribute(
            InterfacePtr<ITextAttribute>(CreateTextAttribute(kTextAttrRubyStringBoss, WideString(reading))));
        return CmdUtils::ProcessCommand(
            InterfacePtr<ICommand>(fCmds->QueryApplyCommand(start, end - start, list, kCharAttrStrandBoss)));
    }
    ErrorCode ClearRuby(int32_t start, int32_t end, ClassID strand = kCharAttrStrandBoss) {
        auto list = std::make_shared<AttributeBossList>();
        list->ApplyAttribute(InterfacePtr<ITextAttribute>(CreateTextAttribute(kTextAttrRubyFlagBoss, true)));
        return CmdUtils::ProcessCommand(
            InterfacePtr<ICommand>(fCmds->QueryClearOverridesCommand(start, end - start, list, strand)));
    }
    // "[start,end)R" for a ruby run, "[start,end)-" for text without ruby.
    std::string Runs() { return Runs(fModel); }
    static std::string Runs(ITextModel* model) {
        InterfacePtr<IRubyStrand> strand(
            static_cast<IRubyStrand*>(model->QueryStrand(kRubyStrandBoss, IID_IRUBYSTRAND)));
        if (!strand) return "none";
        std::string out;
        for (int32_t pos = 0; pos < model->TotalLength();) {
            int32_t count = 0, start = -1;
            const bool16 ruby = strand->GetRubyRun(pos, &count, &start);
            EXPECT_EQ(start, pos);
            if (count < 1) return out + "stuck";
            out += "[" + std::to_string(pos) + "," + std::to_string(pos + count) + ")" + (ruby ? "R " : "- ");
            pos += count;
        }
        return out;
    }
    InterfacePtr<ITextModel> fModel;
    InterfacePtr<ITextModelCmds> fCmds;
};

TEST_F(RubyStrandTest, TheStrandIsThereOnlyOnceItsCommandAddedIt) {
    EXPECT_EQ(Runs(), "none");
    EXPECT_FALSE(fModel->QueryStrand(kRubyStrandBoss, IID_IATTRIBUTESTRAND));
    EXPECT_EQ(Ruby(0, 1), kSuccess);  // the flag is set before the strand: its first run
    const std::string before = Dump();
    EXPECT_NE(AddStrand(kCharAttrStrandBoss), kSuccess);
    InterfacePtr<IAbortableCmdSeq> sequence(CmdUtils::BeginAbortableCmdSeq());
    const SequenceMark mark = CmdUtils::SetSequenceMark(sequence);
    ASSERT_EQ(AddStrand(), kSuccess);
    EXPECT_EQ(Runs(), "[0,1)R [1,8)- ");
    EXPECT_NE(AddStrand(), kSuccess);  // it is there already
    CmdUtils::EndCommandSequence(sequence);
    CmdUtils::RollBackCommandSequence(sequence, mark);
    EXPECT_EQ(Runs(), "none");
    EXPECT_EQ(Dump(), before);
}

TEST_F(RubyStrandTest, EachRubyCommandMakesOneRunAndClearingTakesItOff) {
    ASSERT_EQ(AddStrand(), kSuccess);
    // Two neighbours with one reading stay two runs; a group is one run.
    ASSERT_EQ(Ruby(0, 1), kSuccess);
    ASSERT_EQ(Ruby(1, 2), kSuccess);
    ASSERT_EQ(Ruby(2, 5), kSuccess);
    EXPECT_EQ(Runs(), "[0,1)R [1,2)R [2,5)R [5,8)- ");
    // A size changes no ruby run; the flag cleared, or set off, ends ruby there.
    fModel->ApplyAttributes(RangeData(0, 8), {{kTextAttrPointSizeBoss, 9.0}}, kInvalidUID, 0);
    EXPECT_EQ(Runs(), "[0,1)R [1,2)R [2,5)R [5,8)- ");
    ASSERT_EQ(ClearRuby(3, 4), kSuccess);
    EXPECT_EQ(Runs(), "[0,1)R [1,2)R [2,3)R [3,4)- [4,5)R [5,8)- ");
    ASSERT_EQ(Ruby(4, 6, false), kSuccess);
    EXPECT_EQ(Runs(), "[0,1)R [1,2)R [2,3)R [3,8)- ");
    // The paragraph strand's overrides are not the characters' ruby.
    ASSERT_EQ(ClearRuby(0, 2, kParaAttrStrandBoss), kSuccess);
    EXPECT_EQ(Runs(), "[0,1)R [1,2)R [2,3)R [3,8)- ");
    // A character style replaces the overrides, the flag's too.
    const UID style = fDB->NewUID(kTextStyleBoss);
    ASSERT_EQ(fModel->ApplyAttributes(RangeData(1, 2), {}, style, 0), kSuccess);
    EXPECT_EQ(Runs(), "[0,1)R [1,2)- [2,3)R [3,8)- ");
}

TEST_F(RubyStrandTest, RunsFollowTheTextAndPastedRubyBringsItsRuns) {
    ASSERT_EQ(AddStrand(), kSuccess);
    ASSERT_EQ(Ruby(1, 3), kSuccess);
    ASSERT_EQ(Ruby(3, 4), kSuccess);
    ASSERT_EQ(fModel->Insert(2, WideString(u"xy")), kSuccess);  // inside the group: it grows
    EXPECT_EQ(Runs(), "[0,1)- [1,5)R [5,6)R [6,10)- ");
    ASSERT_EQ(fModel->Delete(4, 2), kSuccess);  // the group's last character and the next ruby
    EXPECT_EQ(Runs(), "[0,1)- [1,4)R [4,8)- ");
    const TextScrap scrap = fModel->Copy(RangeData(0, 4));
    ASSERT_EQ(fModel->Paste(6, scrap), kSuccess);
    EXPECT_EQ(Runs(), "[0,1)- [1,4)R [4,7)- [7,10)R [10,12)- ");
}

TEST_F(RubyStrandTest, RunsAreSavedAndRollBackExactly) {
    ASSERT_EQ(AddStrand(), kSuccess);
    ASSERT_EQ(Ruby(0, 1), kSuccess);
    ASSERT_EQ(Ruby(1, 2), kSuccess);
    const std::string before = Dump();
    const std::string runs = Runs();
    const size_t records = AttrSet::LiveCount();
    InterfacePtr<IAbortableCmdSeq> sequence(CmdUtils::BeginAbortableCmdSeq());
    const SequenceMark mark = CmdUtils::SetSequenceMark(sequence);
    ASSERT_EQ(Ruby(0, 4), kSuccess);
    ASSERT_EQ(ClearRuby(1, 3), kSuccess);
    ASSERT_EQ(fModel->Insert(0, WideString(u"a")), kSuccess);
    ASSERT_EQ(fModel->Delete(2, 3), kSuccess);
    EXPECT_EQ(Runs(), "[0,2)R [2,6)- ");

    const std::string text = boost::json::serialize(DocumentToJson(*static_cast<DataBase*>(fDB)));
    std::string error;
    auto reopened = DocumentFromJsonText(text, &error);
    ASSERT_TRUE(reopened) << error;
    EXPECT_EQ(CanonicalDump(reopened.get()), Dump());
    reopened.reset();

    CmdUtils::EndCommandSequence(sequence);
    CmdUtils::RollBackCommandSequence(sequence, mark);
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(Runs(), runs);  // two runs again, not joined
    EXPECT_EQ(AttrSet::LiveCount(), records) << "a run's record outlived it";
}

TEST_F(RubyStrandTest, CommandsACharacterAtATimeRollBackToAMarkBetweenThemAndUndoAsOne) {
    ASSERT_EQ(AddStrand(), kSuccess);
    ASSERT_EQ(Ruby(6, 7), kSuccess);
    const std::string before = Dump();
    const std::string runs = Runs();
    InterfacePtr<IAbortableCmdSeq> sequence(CmdUtils::BeginAbortableCmdSeq());
    const SequenceMark start = CmdUtils::SetSequenceMark(sequence);
    for (int32_t i = 0; i < 3; ++i) ASSERT_EQ(Ruby(i, i + 1), kSuccess);
    const SequenceMark middle = CmdUtils::SetSequenceMark(sequence);
    const std::string atMiddle = Dump();
    const std::string runsAtMiddle = Runs();
    // Forwards on, a failing command between, then backwards over the ruby run at 6.
    ASSERT_EQ(Ruby(3, 4), kSuccess);
    CommandFailures::Set(kApplyTextAttrCmdBoss, 0, 7);
    EXPECT_NE(Ruby(4, 5), kSuccess);
    CommandFailures::Clear();
    for (int32_t i = 7; i >= 4; --i) ASSERT_EQ(Ruby(i, i + 1, i % 2 == 0), kSuccess);
    EXPECT_EQ(Runs(), "[0,1)R [1,2)R [2,3)R [3,4)R [4,5)R [5,6)- [6,7)R [7,8)- ");
    ASSERT_EQ(CmdUtils::RollBackCommandSequence(sequence, middle), kSuccess);
    EXPECT_EQ(Dump(), atMiddle);
    EXPECT_EQ(Runs(), runsAtMiddle);
    for (int32_t i = 3; i < 8; ++i) ASSERT_EQ(Ruby(i, i + 1), kSuccess);
    CmdUtils::EndCommandSequence(sequence);
    EXPECT_EQ(Runs(), "[0,1)R [1,2)R [2,3)R [3,4)R [4,5)R [5,6)R [6,7)R [7,8)R ");
    ASSERT_EQ(CmdUtils::RollBackCommandSequence(sequence, start), kSuccess);
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(Runs(), runs);

    // A whole press and a second over it: undone, each character's own run comes back.
    InterfacePtr<IAbortableCmdSeq> first(CmdUtils::BeginAbortableCmdSeq());
    for (int32_t i = 0; i < 8; ++i) ASSERT_EQ(Ruby(i, i + 1), kSuccess);
    CmdUtils::EndCommandSequence(first);
    const std::string once = Dump();
    InterfacePtr<IAbortableCmdSeq> second(CmdUtils::BeginAbortableCmdSeq());
    ASSERT_EQ(ClearRuby(0, 8), kSuccess);
    for (int32_t i = 0; i < 8; ++i) ASSERT_EQ(Ruby(i, i + 1), kSuccess);
    CmdUtils::EndCommandSequence(second);
    ASSERT_TRUE(UndoHistory::Undo());
    EXPECT_EQ(Dump(), once);
    EXPECT_EQ(Runs(), "[0,1)R [1,2)R [2,3)R [3,4)R [4,5)R [5,6)R [6,7)R [7,8)R ");
    ASSERT_TRUE(UndoHistory::Undo());
    EXPECT_EQ(Dump(), before);
}

// A piece of a group ruby that undo puts back beside the rest of its run
// joins it again: one run, as before the edit, not pieces side by side.
TEST_F(RubyStrandTest, ARubyRunPutBackBesideItsNeighbourByUndoJoinsItAgain) {
    ASSERT_EQ(AddStrand(), kSuccess);
    ASSERT_EQ(Ruby(1, 4, true, u"j s h"), kSuccess);  // 京上海
    const UIDRef other = Frame({0, 400, 300, 500}, u"天");
    auto moved = [&](int32_t start, int32_t end) {
        Utils<ITextUtils> utils;
        InterfacePtr<ICommand> cmd{
            utils->QueryMoveTextCommand(GetUIDRef(fModel), RangeData(start, end), Story(other), RangeData(0, 0), 1)};
        cmd->SetItemList(UIDList(Story(other)));
        ASSERT_EQ(CmdUtils::ProcessCommand(cmd), kSuccess);
    };
    const struct {
        const char* name;
        std::function<void()> edit;
    } cases[] = {
        {"ruby off its first character", [&] { ASSERT_EQ(ClearRuby(1, 2), kSuccess); }},
        {"ruby off its last character", [&] { ASSERT_EQ(ClearRuby(3, 4), kSuccess); }},
        {"ruby off its middle", [&] { ASSERT_EQ(ClearRuby(2, 3), kSuccess); }},
        {"its first character deleted", [&] { ASSERT_EQ(fModel->Delete(1, 1), kSuccess); }},
        {"its last character deleted", [&] { ASSERT_EQ(fModel->Delete(3, 1), kSuccess); }},
        {"its last character moved away", [&] { moved(3, 4); }},
        {"its middle moved away", [&] { moved(2, 3); }},
        {"text pasted inside it",
         [&] {
             ASSERT_EQ(fModel->Paste(2, TextScrap{u"x", {}, {{1, kInvalidUID, {}}}}), kSuccess);
         }},
        {"a footnote inside it",
         [&] { ASSERT_TRUE(Footnotes::InsertFootnote(GetUIDRef(fModel), 2, WideString(u"注")).ExistsInDB()); }},
    };
    const std::string before = Dump();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t steps = UndoHistory::StepCount();
        c.edit();
        EXPECT_NE(Runs(), "[0,1)- [1,4)R [4,8)- ");
        while (UndoHistory::StepCount() > steps) ASSERT_TRUE(UndoHistory::Undo());
        EXPECT_EQ(Runs(), "[0,1)- [1,4)R [4,8)- ");
        EXPECT_EQ(Dump(), before);
    }
}

// Every edit of the text, threads included, keeps each strand as long as
// the text and its runs on their characters; undo brings each back.
TEST_F(RubyStrandTest, EveryTextEditKeepsEachStrandOnItsCharacters) {
    const UIDRef story = GetUIDRef(fModel);
    ASSERT_EQ(AddStrand(), kSuccess);
    ASSERT_EQ(Ruby(1, 3), kSuccess);  // 京上
    ASSERT_EQ(fModel->ApplyAttributes(RangeData(6, 7), {{kTextAttrPointSizeBoss, 20.0}}, kInvalidUID, 0), kSuccess);
    // A note after 中 (before 国), whose own text carries ruby.
    const UIDRef note = Footnotes::InsertFootnote(story, 6, WideString(u"注音"));
    ASSERT_TRUE(note.ExistsInDB());
    const int32_t noteText = InterfacePtr<IFootnoteText> { Instantiate<IFootnoteText>(note) } -> GetFirstIndex() + 2;
    ASSERT_EQ(fModel->GetText(noteText, 2).str(), u"注音");
    ASSERT_EQ(Ruby(noteText, noteText + 2), kSuccess);

    // Each strand's length, or -1 when it differs from the text's.
    auto lengthsMatch = [&]() {
        const int32_t total = fModel->TotalLength();
        int32_t ruby = 0;
        for (int32_t count = 1; count > 0; ruby += count) Strand()->GetRubyRun(ruby, &count);
        int32_t runs[2] = {0, 0};
        const ClassID strands[2] = {kParaAttrStrandBoss, kCharAttrStrandBoss};
        for (int k = 0; k < 2; ++k) {
            InterfacePtr<IAttributeStrand> strand(
                static_cast<IAttributeStrand*>(fModel->QueryStrand(strands[k], IID_IATTRIBUTESTRAND)));
            for (const AttributeRun& r : strand->GetRuns(0, total)) runs[k] += r.length;
        }
        return ruby == total && runs[0] == total && runs[1] == total;
    };
    // The texts under ruby, and the text in 20 pt, "|" between runs.
    auto marked = [&]() {
        std::u16string ruby, big;
        for (int32_t pos = 0, count = 1; pos < fModel->TotalLength(); pos += count) {
            const bool on = Strand()->GetRubyRun(pos, &count);
            if (count < 1) return std::string("a strand shorter than the text");
            if (on) ruby += (ruby.empty() ? u"" : u"|") + fModel->GetText(pos, count).str();
        }
        InterfacePtr<IAttributeStrand> chars(
            static_cast<IAttributeStrand*>(fModel->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
        chars->VisitRuns(0, fModel->TotalLength(), [&](int32_t start, const AttributeRun& run) {
            if (run.overrides.count(kTextAttrPointSizeBoss))
                big += (big.empty() ? u"" : u"|") + fModel->GetText(start, run.length).str();
            return true;
        });
        return WideString(ruby + u" / " + big).ToUTF8();
    };
    ASSERT_EQ(marked(), "京上|注音 / 国");
    ASSERT_TRUE(lengthsMatch());

    struct Case {
        const char* name;
        std::function<void()> edit;
        const char* marked;
    };
    const Case cases[] = {
        {"insert before the ruby", [&] { ASSERT_EQ(fModel->Insert(0, WideString(u"a")), kSuccess); }, "京上|注音 / 国"},
        {"insert inside the ruby", [&] { ASSERT_EQ(fModel->Insert(2, WideString(u"x")), kSuccess); },
         "京x上|注音 / 国"},
        {"delete into the ruby", [&] { ASSERT_EQ(fModel->Delete(0, 2), kSuccess); }, "上|注音 / 国"},
        {"replace after the ruby: the new text joins it",
         [&] { ASSERT_EQ(fModel->Replace(3, 1, WideString(u"江河")), kSuccess); }, "京上江河|注音 / 国"},
        {"insert into the note", [&] { ASSERT_EQ(fModel->Insert(noteText + 1, WideString(u"拼")), kSuccess); },
         "京上|注拼音 / 国"},
        {"a note before the note (a thread inserted)",
         [&] { ASSERT_TRUE(Footnotes::InsertFootnote(story, 1, WideString(u"新的")).ExistsInDB()); }, "京上|注音 / 国"},
        {"a note after the note (a thread appended)",
         [&] { ASSERT_TRUE(Footnotes::InsertFootnote(story, 7, WideString(u"尾")).ExistsInDB()); }, "京上|注音 / 国"},
        {"the note's reference deleted (its thread removed)", [&] { ASSERT_EQ(fModel->Delete(6, 1), kSuccess); },
         "京上 / 国"},
        {"a thread inserted directly",
         [&] {
             EditStep step(PMString("Thread"));
             fModel->DoInsertThread(1, TextScrap{WideString(u"ab\r"), {}, {}}, story.GetUID());
         },
         "京上|注音 / 国"},
    };
    const std::string before = Dump();
    const std::string runs = Runs();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t steps = UndoHistory::StepCount();
        c.edit();
        EXPECT_EQ(marked(), c.marked);
        EXPECT_TRUE(lengthsMatch());
        EXPECT_EQ(UndoHistory::StepCount(), steps + 1);
        ASSERT_TRUE(UndoHistory::Undo());
        EXPECT_EQ(marked(), "京上|注音 / 国");
        EXPECT_TRUE(lengthsMatch());
        EXPECT_EQ(Runs(), runs);
        EXPECT_EQ(Dump(), before);
    }
}

// A line with ruby is higher by the ruby's room above its text, so that the
// ruby of a second line stands between the lines, not over the first.
TEST_F(RubyStrandTest, ALineWithRubyHasRoomForIt) {
    fModel = Model(Frame({0, 0, 300, 300}, u"北京\r上海\r天"));
    fCmds = InterfacePtr<ITextModelCmds>(fModel, IID_ITEXTMODELCMDS);
    ASSERT_EQ(AddStrand(), kSuccess);
    ASSERT_EQ(Ruby(0, 2), kSuccess);
    ASSERT_EQ(Ruby(3, 5), kSuccess);
    StoryCompositionRef c = ComposeStory(GetUIDRef(fModel));
    ASSERT_EQ(c->lines.size(), 3u);
    const double size = 12, ruby = 1.5 * size + 0.2 * size;
    const double tops[] = {0, ruby, 2 * ruby}, heights[] = {ruby, ruby, 1.2 * size};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(c->lines[i].bounds.Top(), tops[i], 1e-9);
        EXPECT_NEAR(c->lines[i].bounds.Height(), heights[i], 1e-9);
        EXPECT_NEAR(c->lines[i].baseline - c->lines[i].bounds.Top(), i < 2 ? 1.5 * size : size, 1e-9);
    }
    // The second line's ruby (half the size, one size above its baseline)
    // starts where the first line ends.
    std::ostringstream svg;
    WriteSpreadSvg(fSpread, svg);
    char y[32];
    std::snprintf(y, sizeof y, "y=\"%g\"", c->lines[1].baseline - size);
    EXPECT_NEAR(c->lines[1].baseline - size - size / 2, c->lines[0].bounds.Bottom(), 1e-9);
    EXPECT_NE(svg.str().find(y), std::string::npos) << y << "\n" << svg.str();
}

// What a line's part of a ruby run shows when a line break cuts the run:
// its characters' syllables when the reading has one per base character
// that takes room, else the whole reading over the part that starts it.
TEST(RubyReadingShare, DividesOneSyllablePerCharacterElseShowsItWholeFirst) {
    struct Case {
        const char16_t *reading, *base;
        size_t from, to;
        const char16_t* share;
    };
    const Case cases[] = {
        {u"zh\u014dng gu\u00f3 r\u00e9n", u"中国人", 0, 2, u"zh\u014dng gu\u00f3"},
        {u"zh\u014dng gu\u00f3 r\u00e9n", u"中国人", 2, 3, u"r\u00e9n"},
        // A paragraph's group ruby: its end mark takes no room, nor a syllable.
        {u"zh\u014dng gu\u00f3 r\u00e9n ", u"中国人\r", 0, 1, u"zh\u014dng"},
        {u"zh\u014dng gu\u00f3 r\u00e9n ", u"中国人\r", 1, 4, u"gu\u00f3 r\u00e9n"},
        // A reading without the end mark's field: a syllable per character that takes room.
        {u"zh\u014dng gu\u00f3 r\u00e9n", u"中国人\r", 1, 4, u"gu\u00f3 r\u00e9n"},
        // A character without a reading has an empty field (two blanks).
        {u"zh\u014dng  r\u00e9n", u"中a人", 0, 2, u"zh\u014dng"},
        {u"zh\u014dng  r\u00e9n", u"中a人", 1, 3, u"r\u00e9n"},
        // The panel's group reading of a paragraph ending in punctuation:
        // its last character has an empty field after the trailing blank.
        {u"zh\u014dng gu\u00f3 ", u"中国。", 0, 2, u"zh\u014dng gu\u00f3"},
        {u"zh\u014dng gu\u00f3 ", u"中国。", 2, 3, u""},
        // Kept parts of a group: each syllable followed by a blank.
        {u"a b ", u"北京", 1, 2, u"b"},
        // A character beyond the basic plane is one base character.
        {u"a b", u"\U00020000国", 0, 2, u"a"},
        {u"a b", u"\U00020000国", 2, 3, u"b"},
        // One syllable fewer or more than characters: whole on the first part.
        {u"b\u011bij\u012bng", u"北京", 0, 1, u"b\u011bij\u012bng"},
        {u"b\u011bij\u012bng", u"北京", 1, 2, u""},
        {u"a b c ", u"北京", 0, 1, u"a b c"},
        {u"a  ", u"北京", 0, 1, u"a"},
        {u"a b c", u"北京", 1, 2, u""},
        {u"", u"北京", 0, 1, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(WideString(c.reading).ToUTF8() + " over [" + std::to_string(c.from) + ", " + std::to_string(c.to) +
                     ")");
        EXPECT_EQ(RubyReadingShare(c.reading, c.base, c.from, c.to).ToUTF8(), WideString(c.share).ToUTF8());
    }
}

// The reading a part of a ruby run keeps when it goes apart: its
// characters' fields, empty ones too, where the reading has one per base
// character; else the whole reading for the part with the run's start.
TEST(RubyReadingPart, KeepsItsCharactersFieldsElseTheWholeReadingFirst) {
    struct Case {
        const char16_t *reading, *base;
        std::vector<BaseSpan> part;
        const char16_t* kept;
    };
    const Case cases[] = {
        {u"a b c", u"中国人", {{0, 2}}, u"a b"},
        {u"a b c", u"中国人", {{2, 3}}, u"c"},
        // What stays on both sides of text taken out of the middle.
        {u"a b c", u"中国人", {{0, 1}, {2, 3}}, u"a c"},
        // Empty fields stay, so that the part's reading is divided over it alike.
        {u"a  c", u"中x人", {{0, 2}}, u"a "},
        {u"a  c", u"中x人", {{1, 3}}, u" c"},
        {u"a b c ", u"中国人\r", {{2, 4}}, u"c "},
        // A reading without the end mark's field: only characters that take room have one.
        {u"a b c", u"中国人\r", {{2, 4}}, u"c"},
        {u"a b c", u"中国人\r", {{3, 4}}, u""},
        {u"a b", u"\U00020000国", {{2, 3}}, u"b"},
        // Not one per character: whole where the run starts, none elsewhere.
        {u"beijing", u"北京", {{0, 1}}, u"beijing"},
        {u"beijing", u"北京", {{1, 2}}, u""},
        {u"a b c ", u"北京", {{0, 1}}, u"a b c "},
        {u"", u"北京", {{0, 1}}, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(WideString(c.reading).ToUTF8() + " over [" + std::to_string(c.part.front().from) + ", " +
                     std::to_string(c.part.front().to) + ")");
        EXPECT_EQ(RubyReadingPart(c.reading, c.base, c.part).ToUTF8(), WideString(c.kept).ToUTF8());
    }
}

// A group ruby broken over two lines stands over each line's part with that
// part's share, centred on it; a reading that cannot be divided stands
// whole over the first line only.
TEST_F(RubyStrandTest, AGroupRubyBrokenOverLinesShowsEachLineItsShare) {
    struct Case {
        const char16_t* reading;
        std::vector<std::string> shown;  // over the first line, over the second
    };
    const Case cases[] = {
        {u"zh\u014dng gu\u00f3 r\u00e9n b\u011bi j\u012bng ", {"zhōng guó rén", "běi jīng"}},
        {u"zh\u014dngguó", {"zhōngguó", ""}},
    };
    const double size = 12;
    double top = 400;  // below the fixture's frame, a frame a case
    for (const Case& c : cases) {
        SCOPED_TRACE(WideString(c.reading).ToUTF8());
        // Three characters a line.
        const UIDRef frame = Frame({0, top, 3 * size + 1, top + 100}, u"中国人北京");
        top += 100;
        fModel = Model(frame);
        fCmds = InterfacePtr<ITextModelCmds>(fModel, IID_ITEXTMODELCMDS);
        ASSERT_EQ(AddStrand(), kSuccess);
        ASSERT_EQ(Ruby(0, 5, true, c.reading), kSuccess);
        StoryCompositionRef composed = ComposeStory(GetUIDRef(fModel));
        ASSERT_EQ(composed->lines.size(), 2u);
        std::ostringstream svg;
        WriteSpreadSvg(fSpread, svg);
        for (size_t line = 0; line < 2; ++line) {
            // The ruby's baseline is one size above the line's.
            char y[48];
            std::snprintf(y, sizeof y, "y=\"%g\"", composed->lines[line].baseline - size);
            const size_t at = svg.str().find(y);
            if (c.shown[line].empty()) {
                EXPECT_EQ(at, std::string::npos) << svg.str();
                continue;
            }
            ASSERT_NE(at, std::string::npos) << y << "\n" << svg.str();
            const size_t open = svg.str().rfind("<text x=\"", at), close = svg.str().find("</text>", at);
            const std::string text = svg.str().substr(open, close - open);
            EXPECT_EQ(text.substr(text.rfind('>') + 1), c.shown[line]) << text;
            // Centred over the line's characters (three, then two).
            const double x = std::stod(text.substr(9));
            const double width = std::stod(text.substr(text.find("textLength=\"") + 12));
            EXPECT_NEAR(x + width / 2, (line == 0 ? 3 : 2) * size / 2, 1e-9) << text;
        }
    }
}

// The readings a picture shows at the ruby's size (half of 12) on the
// baseline given: each its text, where it starts and its width.
struct ShownReading {
    std::string text;
    double x, width;
    friend bool operator==(const ShownReading&, const ShownReading&) = default;
    friend std::ostream& operator<<(std::ostream& out, const ShownReading& r) {
        return out << r.text << " at " << r.x << " width " << r.width;
    }
};
std::vector<ShownReading> ReadingsOn(const std::string& svg, double baseline) {
    std::vector<ShownReading> out;
    const std::string y = "\" y=\"" + SvgNumber(baseline) + "\" font-size=\"6\" textLength=\"";
    for (size_t at = svg.find(y); at != std::string::npos; at = svg.find(y, at + 1)) {
        const size_t x = svg.rfind("x=\"", at) + 3, width = at + y.size();
        const size_t text = svg.find('>', width) + 1;
        out.push_back({svg.substr(text, svg.find("</text>", text) - text), std::stod(svg.substr(x)),
                       std::stod(svg.substr(width))});
    }
    return out;
}

// Readings never run into one another: each stands centred over its
// characters, and may reach over characters beside them that have no
// reading, but only halfway to another reading's characters, less a gap of
// a quarter of its size (1.5); a reading too wide for that is narrowed to it.
TEST_F(RubyStrandTest, ReadingsNeverRunIntoOneAnother) {
    struct Given {
        int32_t start, end;
        const char16_t* reading;
    };
    struct Case {
        const char* what;
        const char16_t* text;
        std::vector<Given> ruby;
        std::vector<ShownReading> shown;
    };
    const Case cases[] = {
        {"a reading a character",
         u"长城长",
         {{0, 1, u"zh\u01ceng"}, {1, 2, u"ch\u00e9ng"}, {2, 3, u"zh\u01ceng"}},
         {{"zhǎng", 0.75, 10.5}, {"chéng", 12.75, 10.5}, {"zhǎng", 24.75, 10.5}}},
        {"beside a character without one", u"长城", {{0, 1, u"zh\u01ceng"}}, {{"zhǎng", -1.5, 15}}},
        {"halfway over a character between two",
         u"长a城",
         {{0, 1, u"abcdefgh"}, {2, 3, u"abcdefgh"}},
         {{"abcdefgh", -2.25, 16.5}, {"abcdefgh", 15.75, 16.5}}},
        {"short readings", u"长城", {{0, 1, u"a"}, {1, 2, u"b"}}, {{"a", 4.5, 3}, {"b", 16.5, 3}}},
        // Room for three and a half letters: three stay whole, four are narrowed.
        {"the widest that fits and one letter more",
         u"长城",
         {{0, 1, u"abc"}, {1, 2, u"abcd"}},
         {{"abc", 1.5, 9}, {"abcd", 12.75, 10.5}}},
        {"a group beside a character's",
         u"长城长",
         {{0, 2, u"ch\u00e1ng ch\u00e9ng"}, {2, 3, u"zh\u01ceng"}},
         {{"cháng chéng", 0.75, 22.5}, {"zhǎng", 24.75, 10.5}}},
    };
    double top = 400;  // below the fixture's frame, a frame a case
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fModel = Model(Frame({0, top, 300, top + 100}, c.text));
        top += 100;
        fCmds = InterfacePtr<ITextModelCmds>(fModel, IID_ITEXTMODELCMDS);
        ASSERT_EQ(AddStrand(), kSuccess);
        for (const Given& r : c.ruby) ASSERT_EQ(Ruby(r.start, r.end, true, r.reading), kSuccess);
        StoryCompositionRef composed = ComposeStory(GetUIDRef(fModel));
        std::ostringstream svg;
        WriteSpreadSvg(fSpread, svg);
        EXPECT_EQ(ReadingsOn(svg.str(), composed->lines[0].baseline - 12), c.shown) << svg.str();
    }
}

// A reading over an item that stands inline stands above the item, when
// the item reaches higher than 0.9 em (the reading's baseline is then 0.1
// em, its own descent, above the item), centred over its characters and the
// item, and its line has room for it; a reading beside such an item does
// not reach over it.
TEST_F(RubyStrandTest, AReadingOverAnInlineItemStandsAboveIt) {
    struct Case {
        double height;  // of the items, 30 wide
        double above;   // the group reading's baseline above the line's
    };
    const Case cases[] = {{30, 31.2}, {10.8, 12}, {10.9, 12.1}};
    double top = 400;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.height);
        fModel = Model(Frame({0, top, 300, top + 100}, u"长城长\r长"));
        top += 100;
        fCmds = InterfacePtr<ITextModelCmds>(fModel, IID_ITEXTMODELCMDS);
        // 长, the item, 城长; then 长 and the item.
        for (int32_t at : {1, 6})
            ASSERT_TRUE(
                AnchoredItems::AnchorItem(GetUIDRef(fModel), at, Rect({0, 600, 30, 600 + k.height})).ExistsInDB());
        ASSERT_EQ(AddStrand(), kSuccess);
        ASSERT_EQ(Ruby(0, 3, true, u"ch\u00e1ng ch\u00e9ng"), kSuccess);
        ASSERT_EQ(Ruby(3, 4, true, u"zh\u01ceng"), kSuccess);
        ASSERT_EQ(Ruby(5, 6, true, u"zh\u01ceng"), kSuccess);
        StoryCompositionRef c = ComposeStory(GetUIDRef(fModel));
        ASSERT_EQ(c->lines.size(), 2u);
        // The reading, half the size high, stays inside its line.
        EXPECT_NEAR(c->lines[0].baseline - c->lines[0].bounds.Top(), k.above + 6, 1e-9);
        std::ostringstream svg;
        WriteSpreadSvg(fSpread, svg);
        // Characters at 0, 12, 42 and 54, the line ending at 66.
        std::vector<ShownReading> shown = ReadingsOn(svg.str(), c->lines[0].baseline - k.above);
        if (k.above != 12)
            for (const ShownReading& r : ReadingsOn(svg.str(), c->lines[0].baseline - 12)) shown.push_back(r);
        EXPECT_EQ(shown, (std::vector<ShownReading>{{"cháng chéng", 10.5, 33}, {"zhǎng", 54.75, 10.5}})) << svg.str();
        // Not over the item after its character, nor higher.
        EXPECT_NEAR(c->lines[1].baseline - c->lines[1].bounds.Top(), std::max(18.0, k.height), 1e-9);
        EXPECT_EQ(ReadingsOn(svg.str(), c->lines[1].baseline - 12), (std::vector<ShownReading>{{"zhǎng", 0.75, 10.5}}));
    }
}

// Text that moves to another story, or comes back with one, keeps its ruby
// runs: a group stays one run, neighbours given ruby one by one stay apart.
TEST_F(RubyStrandTest, TextThatMovesBetweenStoriesKeepsItsRubyRuns) {
    auto useStory = [&](const UIDRef& item) {
        fModel = Model(item);
        fCmds = InterfacePtr<ITextModelCmds>(fModel, IID_ITEXTMODELCMDS);
    };
    auto run = [&](ClassID cls, const UIDList& items) {
        InterfacePtr<ICommand> cmd{CmdUtils::CreateCommand(cls)};
        cmd->SetItemList(items);
        return CmdUtils::ProcessCommand(cmd);
    };
    struct Case {
        const char* name;
        std::function<std::string()> move;  // the moved text's runs
        const char* runs;
    };
    UIDRef a, b;
    const Case cases[] = {
        {"a copied frame's story, its end mark included",
         [&] {
             InterfacePtr<ICommand> copy{CmdUtils::CreateCommand(kDuplicateCmdBoss)};
             InterfacePtr<ICopyCmdData>(copy.get(), IID_ICOPYCMDDATA)->Set(copy.get(), UIDList(a), fLayer, 0);
             EXPECT_EQ(CmdUtils::ProcessCommand(copy), kSuccess);
             return Runs(Model(copy->GetItemList().GetRef(0)));
         },
         "[0,1)R [1,2)R [2,5)R "},
        {"a story linked after another",
         [&] {
             EXPECT_EQ(Utils<ITextUtils>()->LinkFrames({fDB, TextFrames::GetTextFrameUID(b)},
                                                       {fDB, TextFrames::GetTextFrameUID(a)}, 0),
                       kSuccess);
             return Runs(Model(b));
         },
         "[0,1)- [1,2)R [2,3)R [3,6)R "},
        {"a story deleted and brought back after an edit that cut a run",
         [&] {
             EXPECT_EQ(Model(a)->Delete(3, 1), kSuccess);  // inside the group
             EXPECT_EQ(run(kDeleteCmdBoss, UIDList(a)), kSuccess);
             EXPECT_TRUE(UndoHistory::Undo());
             EXPECT_TRUE(UndoHistory::Undo());
             return Runs(Model(a));
         },
         "[0,1)R [1,2)R [2,5)R "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 北 and 京 given one reading one by one, 上海 and the end mark one group.
        a = Frame({0, 400, 300, 500}, u"北京上海");
        b = Frame({0, 600, 300, 700}, u"天");
        useStory(a);
        ASSERT_EQ(AddStrand(), kSuccess);
        ASSERT_EQ(Ruby(0, 1), kSuccess);
        ASSERT_EQ(Ruby(1, 2), kSuccess);
        ASSERT_EQ(Ruby(2, 5), kSuccess);
        const std::string before = Dump();
        const int32_t steps = UndoHistory::StepCount();
        EXPECT_EQ(c.move(), c.runs);
        const std::string moved = Dump();
        // Undone, it is as it was; saved and opened again, as it is.
        const std::string text = boost::json::serialize(DocumentToJson(*static_cast<DataBase*>(fDB)));
        std::string error;
        auto reopened = DocumentFromJsonText(text, &error);
        ASSERT_TRUE(reopened) << error;
        EXPECT_EQ(CanonicalDump(reopened.get()), moved);
        while (UndoHistory::StepCount() > steps) ASSERT_TRUE(UndoHistory::Undo());
        EXPECT_EQ(Dump(), before);
        EXPECT_EQ(Runs(Model(a)), "[0,1)R [1,2)R [2,5)R ");
    }
}

// A note's or a cell's new text takes the attributes of the text before it,
// but not its ruby.
TEST_F(RubyStrandTest, ANewThreadsTextTakesNoRubyFromTheTextBeforeIt) {
    const UIDRef story = GetUIDRef(fModel);
    ASSERT_EQ(AddStrand(), kSuccess);
    ASSERT_EQ(Ruby(0, 8), kSuccess);  // the whole story, end mark included
    const struct {
        const char* name;
        std::function<void()> add;
        const char* runs;
    } cases[] = {
        // Its reference takes none either: it parts the run.
        {"a footnote", [&] { ASSERT_TRUE(Footnotes::InsertFootnote(story, 2, WideString(u"注")).ExistsInDB()); },
         "[0,2)R [2,3)- [3,9)R [9,13)- "},
        {"a table", [&] { ASSERT_TRUE(Tables::InsertTable(story, 2, 1, 2).ExistsInDB()); }, "[0,9)R [9,11)- "},
    };
    const std::string before = Dump();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            EditStep step(PMString("Add"));
            c.add();
        }
        EXPECT_EQ(Runs(), c.runs);
        const auto flag = InterfacePtr<ITextScanner>(fModel, IID_ITEXTSCANNER)
                              ->GetAttributeAt(kTextAttrRubyFlagBoss, fModel->TotalLength() - 1);
        EXPECT_EQ(flag, std::optional<TextAttrValue>(false));
        ASSERT_TRUE(UndoHistory::Undo());
        EXPECT_EQ(Dump(), before);
    }
}

// Text cut out of a group ruby (moved or copied elsewhere, or parted from it
// by text put inside) shows the reading once: each part its characters'
// share, else the whole reading where the run starts. Undo gives back the
// one run with its whole reading.
TEST_F(RubyStrandTest, TextCutOutOfAGroupRubyKeepsOnlyItsShareOfTheReading) {
    UIDRef a, b;
    auto transfer = [&](ClassID cls, int32_t start, int32_t end, const UIDRef& into, int32_t at) {
        Utils<ITextUtils> utils;
        const RangeData from(start, end), to(at, at);
        InterfacePtr<ICommand> cmd{cls == kCopyTextCmdBoss
                                       ? utils->QueryCopyTextCommand(Story(a), from, Story(into), to, 1)
                                       : utils->QueryMoveTextCommand(Story(a), from, Story(into), to, 1)};
        cmd->SetItemList(UIDList(Story(into)));
        ASSERT_EQ(CmdUtils::ProcessCommand(cmd), kSuccess);
    };
    struct Case {
        const char* name;
        const char16_t* reading;
        std::function<void()> edit;
        const char *a, *b;
    };
    const Case cases[] = {
        {"the end moved into another story", u"a b c d e f g", [&] { transfer(kMoveTextCmdBoss, 5, 7, b, 0); },
         "甲乙丙丁戊:a b c d e|¶", "己庚:f g|天¶"},
        {"the middle moved into another story", u"a b c d e f g", [&] { transfer(kMoveTextCmdBoss, 2, 4, b, 1); },
         "甲乙戊己庚:a b e f g|¶", "天|丙丁:c d|¶"},
        {"the start moved into another story", u"a b c d e f g", [&] { transfer(kMoveTextCmdBoss, 0, 2, b, 0); },
         "丙丁戊己庚:c d e f g|¶", "甲乙:a b|天¶"},
        {"the end copied", u"a b c d e f g", [&] { transfer(kCopyTextCmdBoss, 5, 7, b, 0); },
         "甲乙丙丁戊己庚:a b c d e f g|¶", "己庚:f g|天¶"},
        {"the end moved in front of the rest", u"a b c d e f g", [&] { transfer(kMoveTextCmdBoss, 5, 7, a, 0); },
         "己庚:f g|甲乙丙丁戊:a b c d e|¶", "天¶"},
        {"the middle moved inside the rest", u"a b c d e f g", [&] { transfer(kMoveTextCmdBoss, 1, 2, a, 6); },
         "甲丙丁戊己:a c d e f|乙:b|庚:g|¶", "天¶"},
        {"a later piece moved inside the rest before it", u"a b c d e f g",
         [&] { transfer(kMoveTextCmdBoss, 5, 6, a, 2); }, "甲乙:a b|己:f|丙丁戊庚:c d e g|¶", "天¶"},
        {"text pasted inside, then deleted: the two sides stay apart", u"a b c d e f g",
         [&] {
             ASSERT_EQ(Model(a)->Paste(3, TextScrap{WideString(u"xy"), {}, {{2, kInvalidUID, {}}}}), kSuccess);
             EXPECT_EQ(RubyReadings(a), "甲乙丙:a b c|xy|丁戊己庚:d e f g|¶");
             ASSERT_EQ(Model(a)->Delete(3, 2), kSuccess);
         },
         "甲乙丙:a b c|丁戊己庚:d e f g|¶", "天¶"},
        {"a footnote's reference inside", u"a b c d e f g",
         [&] { ASSERT_TRUE(Footnotes::InsertFootnote(Story(a), 3, WideString(u"注")).ExistsInDB()); },
         "甲乙丙:a b c|^|丁戊己庚:d e f g|¶^\t注¶", "天¶"},
        {"a footnote's reference after it", u"a b c d e f g",
         [&] { ASSERT_TRUE(Footnotes::InsertFootnote(Story(a), 7, WideString(u"注")).ExistsInDB()); },
         "甲乙丙丁戊己庚:a b c d e f g|^¶^\t注¶", "天¶"},
        {"a reading not divided by characters", u"jiayibing", [&] { transfer(kMoveTextCmdBoss, 5, 7, b, 0); },
         "甲乙丙丁戊:jiayibing|¶", "己庚:|天¶"},
        {"typed text joins the run", u"a b c d e f g", [&] { ASSERT_EQ(Model(a)->Insert(3, u"x"), kSuccess); },
         "甲乙丙x丁戊己庚:a b c d e f g|¶", "天¶"},
    };
    double top = 400;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        a = Frame({0, top, 300, top + 50}, u"甲乙丙丁戊己庚");
        b = Frame({0, top + 50, 300, top + 100}, u"天");
        top += 100;
        fModel = Model(a);
        fCmds = InterfacePtr<ITextModelCmds>(fModel, IID_ITEXTMODELCMDS);
        ASSERT_EQ(AddStrand(), kSuccess);
        ASSERT_EQ(Ruby(0, 7, true, c.reading), kSuccess);
        const std::string before = Dump();
        const std::string whole = RubyReadings(a);
        const int32_t steps = UndoHistory::StepCount();
        c.edit();
        EXPECT_EQ(RubyReadings(a), c.a);
        EXPECT_EQ(RubyReadings(b), c.b);
        // Saved and opened again, as it is.
        const std::string cut = Dump();
        std::string error;
        auto reopened =
            DocumentFromJsonText(boost::json::serialize(DocumentToJson(*static_cast<DataBase*>(fDB))), &error);
        ASSERT_TRUE(reopened) << error;
        EXPECT_EQ(CanonicalDump(reopened.get()), cut);
        reopened.reset();
        while (UndoHistory::StepCount() > steps) ASSERT_TRUE(UndoHistory::Undo());
        EXPECT_EQ(Dump(), before);
        EXPECT_EQ(RubyReadings(a), whole);
        EXPECT_EQ(Runs(Model(a)), "[0,7)R [7,8)- ");
    }
}

}  // namespace
