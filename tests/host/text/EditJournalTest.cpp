// Edits of stories roll back and undo exactly, whatever they cost to keep:
// each script runs in a sequence with a failing command in the middle, then
// once more as a finished sequence that is undone; a long random run is
// checked against a plain model of the text and its character attributes.
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <random>

#include "host/architecture/IServiceRegistry.h"
#include "host/commands/ICommandData.h"
#include "host/commands/detail/CommandFailures.h"
#include "host/core/detail/Host.h"
#include "host/find/IFindChangeContext.h"
#include "host/find/IFindChangeOptions.h"
#include "host/find/IFindChangeUtils.h"
#include "host/find/ITextSource.h"
#include "host/tables/ITableModel.h"
#include "host/tables/ITableTextContainer.h"
#include "host/tables/detail/Tables.h"
#include "host/text/ITextCmdData.h"
#include "host/text/ITextModelCmds.h"
#include "host/text/detail/AttrSet.h"
#include "host/text/detail/StoryComposition.h"
#include "tests/support/TextFixture.h"

namespace {

class EditJournalTest : public TextDocument {
public:
    // The scripts below reach the document through these.
    using TestDocument::fDB;
    using TextDocument::Model;
    using TextDocument::Story;

    void SetUp() override {
        TextDocument::SetUp();
        fFrame = Frame({0, 0, 300, 300}, u"one two three\rfour five\rsix seven");
        fOther = Frame({0, 400, 300, 600}, u"other");
        fStyle = UIDRef(fDB, fDB->NewUID(kTextStyleBoss));
        fPara = UIDRef(fDB, fDB->NewUID(kTextStyleBoss));
        auto m = Model(fFrame);
        InterfacePtr<IAttributeStrand> chars(
            static_cast<IAttributeStrand*>(m->QueryStrand(kCharAttrStrandBoss, IID_ICHARATTRSTRAND)));
        chars->ApplyAttributes(4, 3, Size(9), kInvalidUID);
        chars->ApplyAttributes(8, 5, {}, fStyle.GetUID());
    }
    static TextAttrMap Size(double points) { return {{kTextAttrPointSizeBoss, points}}; }

    // An attribute command of the story's text-model commands (0x2FE) with attributes of those values.
    static ErrorCode Attributes(ITextModel* m, bool clear, int32_t start, int32_t length, const TextAttrMap& values,
                                ClassID strand = kCharAttrStrandBoss) {
        auto list = std::make_shared<AttributeBossList>();
        for (const auto& [cls, value] : values)
            list->ApplyAttribute(InterfacePtr<ITextAttribute>(CreateTextAttribute(cls, value)));
        InterfacePtr<ITextModelCmds> cmds(m, IID_ITEXTMODELCMDS);
        InterfacePtr<ICommand> cmd(clear ? cmds->QueryClearOverridesCommand(start, length, list, strand)
                                         : cmds->QueryApplyCommand(start, length, list, strand));
        return CmdUtils::ProcessCommand(cmd);
    }

    // A change-all of the find text over the frame's story, through the host's find command.
    ErrorCode ChangeAll(const std::u16string& find, const std::u16string& change) {
        InterfacePtr<IFindChangeOptions> options(fHost.GetSession(), IID_IFINDCHANGEOPTIONS);
        InterfacePtr<IServiceRegistry> registry(fHost.GetSession(), IID_ISERVICEREGISTRY);
        InterfacePtr<IPMUnknown> object(
            registry->QueryServiceProviderByClassID(kFindChangeService, kFindChangeObjectBoss));
        InterfacePtr<IFindChangeContext> context(object, IID_IFINDCHANGECONTEXT);
        options->Reset();
        options->SetFindString(WideString(find), 0);
        options->SetChangeString(WideString(change), 0);
        InterfacePtr<IPMUnknown> scope(Utils<IFindChangeUtils>()->QueryStoryScope(Story(fFrame), {}));
        InterfacePtr<IPMUnknown> service(fHost.Model().CreateObject(kFindSearchServiceBoss));
        context->StartSearch(service, scope, options, 0);
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kChangeAllCmdBoss));
        InterfacePtr<IFindChangeCmdData> data(command, IID_IFINDCHANGECMDDATA);
        data->SetContext(context);
        return CmdUtils::ProcessCommand(command);
    }

    UIDRef fFrame, fOther, fStyle, fPara;
};

using Step = std::function<void(EditJournalTest&, ITextModel*)>;

struct Script {
    const char* name;
    Step first, second;  // a failing command runs between them
};

void PrintTo(const Script& s, std::ostream* os) { *os << s.name; }

void Ok(ErrorCode e) { ASSERT_EQ(e, kSuccess); }

const Script kScripts[] = {
    {"insert and delete", [](auto&, ITextModel* m) { Ok(m->Insert(4, WideString(u"new "))); },
     [](auto&, ITextModel* m) { Ok(m->Delete(2, 9)); }},
    {"apply splitting, joining and covering runs",
     [](auto& t, ITextModel* m) {
         Ok(m->ApplyAttributes(RangeData(5, 6), t.Size(20), kInvalidUID, 0));  // inside a run
         Ok(m->ApplyAttributes(RangeData(5, 6), t.Size(9), kInvalidUID, 0));   // joined again
     },
     [](auto& t, ITextModel* m) { Ok(m->ApplyAttributes(RangeData(0, 20), {}, t.fStyle.GetUID(), 0)); }},
    {"text model commands apply and clear",
     [](auto&, ITextModel* m) {
         Ok(EditJournalTest::Attributes(m, false, 9, 6,
                                        {{kTextAttrRubyFlagBoss, true}, {kTextAttrRubyStringBoss, WideString(u"r")}}));
         Ok(EditJournalTest::Attributes(m, false, 3, 1, {{kTextAttrPointSizeBoss, 30.0}}, kParaAttrStrandBoss));
     },
     [](auto&, ITextModel* m) {
         Ok(EditJournalTest::Attributes(m, true, 10, 2, {{kTextAttrRubyFlagBoss, false}}));
         Ok(EditJournalTest::Attributes(m, true, 0, 20, {{kTextAttrPointSizeBoss, 0.0}}));  // the size set up front too
         Ok(EditJournalTest::Attributes(m, true, 15, 1, {{kTextAttrPointSizeBoss, 0.0}}, kParaAttrStrandBoss));
     }},
    {"paragraph ends added and removed", [](auto&, ITextModel* m) { Ok(m->Insert(3, WideString(u"\r"))); },
     [](auto& t, ITextModel* m) {
         Ok(m->Delete(14, 1));
         Ok(m->ApplyAttributes(RangeData(2, 3), {}, t.fPara.GetUID(), 1));
     }},
    {"paste and move", [](auto&, ITextModel* m) { Ok(m->Paste(0, m->Copy(RangeData(4, 13)))); },
     [](auto& t, ITextModel*) {
         InterfacePtr<ICommand> move(Utils<ITextUtils>()->QueryMoveTextCommand(
             t.Story(t.fFrame), RangeData(0, 6), t.Story(t.fFrame), RangeData(20, 22), 0));
         Ok(CmdUtils::ProcessCommand(move));
     }},
    {"table cells",
     [](auto& t, ITextModel*) { ASSERT_TRUE(Tables::InsertTable(t.Story(t.fFrame), 3, 2, 2).ExistsInDB()); },
     [](auto&, ITextModel* m) {
         int32_t start = 0;
         m->GetThreadRange(2, &start, nullptr);
         Ok(m->Insert(start, WideString(u"cell")));
         Ok(m->Delete(0, 2));
     }},
    {"a thread of an owner of its own (a footnote)",
     [](auto& t, ITextModel* m) {
         m->DoAppendThread(TextScrap{WideString(u"note\r"), {}, {}}, t.fStyle.GetUID());
     },
     [](auto&, ITextModel* m) {
         int32_t start = 0;
         m->GetThreadRange(1, &start, nullptr);
         m->DoInsert(start + 2, TextScrap{WideString(u"--"), {}, {}});
         m->DoDelete(start, 1);
     }},
    {"change all and link", [](auto& t, ITextModel*) { Ok(t.ChangeAll(u"e", u"EE")); },
     [](auto& t, ITextModel*) {
         Ok(Utils<ITextUtils>()->LinkFrames({t.fDB, TextFrames::GetTextFrameUID(t.fFrame)},
                                            {t.fDB, TextFrames::GetTextFrameUID(t.fOther)}, 0));
     }},
};

class EditScripts : public EditJournalTest, public ::testing::WithParamInterface<Script> {};

TEST_P(EditScripts, RollBackAfterAFailureAndUndoRestoreTheDumpExactly) {
    const Script& s = GetParam();
    const std::string before = Dump();
    InterfacePtr<IAbortableCmdSeq> sequence{CmdUtils::BeginAbortableCmdSeq()};
    SequenceMark mark = CmdUtils::SetSequenceMark(sequence);
    s.first(*this, Model(fFrame).get());
    const std::string middle = Dump();
    // A command that fails after changing text: its own changes go at once.
    CommandFailures::Set(kInsertTextCmdBoss, 1, 7);
    EXPECT_NE(ChangeAll(u"o", u"0"), kSuccess);
    CommandFailures::Clear();
    EXPECT_EQ(Dump(), middle);
    s.second(*this, Model(fFrame).get());
    EXPECT_NE(Dump(), middle);
    CmdUtils::EndCommandSequence(sequence);
    CmdUtils::RollBackCommandSequence(sequence, mark);
    EXPECT_EQ(Dump(), before);

    // The same edits as a finished sequence, undone.
    InterfacePtr<IAbortableCmdSeq> again{CmdUtils::BeginAbortableCmdSeq()};
    s.first(*this, Model(fFrame).get());
    s.second(*this, Model(fFrame).get());
    CmdUtils::EndCommandSequence(again);
    ASSERT_TRUE(UndoHistory::Undo());
    EXPECT_EQ(Dump(), before);
}

INSTANTIATE_TEST_SUITE_P(Scripts, EditScripts, ::testing::ValuesIn(kScripts), [](const auto& info) {
    std::string name;
    for (const char* c = info.param.name; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    return name;
});

// A command a character at a time has its edit taken into the strand's last
// inverse. A mark set among such commands, then edits of the strand and a
// command: rolling back to the mark takes out exactly what came after it,
// also what went into an inverse from before it, whether its runs joined
// the last run held (plain after plain) or not (the fixture's size, style),
// and whether the characters after the mark join the run before them.
TEST_F(EditJournalTest, EditsTakenIntoAnEarlierInverseRollBackToAMarkAmongThem) {
    struct Case {
        int32_t marked;  // characters given the size before the mark
        double size;
        double after = 0;  // the size of the characters after the mark (0: one each)
    };
    for (const Case c : {Case{0, 12}, Case{2, 12}, Case{4, 12}, Case{5, 9}, Case{7, 12}, Case{7, 0}, Case{4, 12, 12},
                         Case{1, 0, 14}}) {
        SCOPED_TRACE(testing::Message() << c.marked << " characters, size " << c.size << ", after " << c.after);
        InterfacePtr<ITextModel> m = Model(fFrame);
        InterfacePtr<IAttributeStrand> chars(
            static_cast<IAttributeStrand*>(m->QueryStrand(kCharAttrStrandBoss, IID_ICHARATTRSTRAND)));
        const TextAttrMap size = c.size > 0 ? Size(c.size) : TextAttrMap{};
        const std::string before = Dump();
        InterfacePtr<IAbortableCmdSeq> sequence{CmdUtils::BeginAbortableCmdSeq()};
        for (int32_t i = 0; i < c.marked; ++i) Ok(Attributes(m.get(), false, i, 1, size));
        const std::string marked = Dump();
        const SequenceMark mark = CmdUtils::SetSequenceMark(sequence);
        const SharedAttrMap after(Size(c.after));
        for (int32_t i = c.marked; i < c.marked + 3; ++i)
            chars->ApplySharedAttributes(i, 1, c.after > 0 ? after : SharedAttrMap(Size(20 + i)), kInvalidUID);
        Ok(Attributes(m.get(), false, c.marked + 3, 1, Size(30)));
        EXPECT_NE(Dump(), marked);
        CmdUtils::RollBackCommandSequence(sequence, mark);
        EXPECT_EQ(Dump(), marked);
        // On after the roll-back, then the whole sequence undone.
        for (int32_t i = c.marked; i < 12; ++i) Ok(Attributes(m.get(), false, i, 1, Size(c.size + i)));
        CmdUtils::EndCommandSequence(sequence);
        ASSERT_TRUE(UndoHistory::Undo());
        EXPECT_EQ(Dump(), before);
    }
}

// The text and one (style, overrides) per character, changed the simple way.
struct Reference {
    std::u16string text;
    std::vector<std::pair<UID, TextAttrMap>> chars;
};

TEST_F(EditJournalTest, ARandomRunOfEditsMatchesAPlainModel) {
    auto m = Model(fFrame);
    InterfacePtr<IAttributeStrand> strand(
        static_cast<IAttributeStrand*>(m->QueryStrand(kCharAttrStrandBoss, IID_ICHARATTRSTRAND)));
    InterfacePtr<IAttributeStrand> paras(
        static_cast<IAttributeStrand*>(m->QueryStrand(kParaAttrStrandBoss, IID_IPARAATTRSTRAND)));
    auto read = [&] {
        Reference r;
        r.text = Text(fFrame);
        strand->VisitRuns(0, m->TotalLength(), [&](int32_t, const AttributeRun& run) {
            r.chars.insert(r.chars.end(), size_t(run.length), {run.style, run.overrides});
            return true;
        });
        return r;
    };
    Reference ref = read();
    const std::string first = Dump();
    std::mt19937 random(20240611);
    auto pick = [&](int32_t n) { return int32_t(random() % uint32_t(std::max(n, 1))); };
    InterfacePtr<IAbortableCmdSeq> sequence{CmdUtils::BeginAbortableCmdSeq()};
    SequenceMark mark = CmdUtils::SetSequenceMark(sequence);
    Reference atMark = ref;
    std::string dumpAtMark = Dump();
    for (int step = 0; step < 3000; ++step) {
        const int32_t editable = int32_t(ref.text.size()) - 1;  // never the end mark
        const int32_t a = pick(editable + 1), b = std::min(editable, a + pick(12));
        switch (random() % 6) {
        case 0: {
            std::u16string word = random() % 4 ? u"xy" : u"p\r";
            ASSERT_EQ(m->Insert(a, WideString(word)), kSuccess);
            auto attrs = ref.chars[size_t(a > 0 ? a - 1 : 0)];
            ref.text.insert(size_t(a), word);
            ref.chars.insert(ref.chars.begin() + a, word.size(), attrs);
            break;
        }
        case 1:
            if (b == a) break;
            ASSERT_EQ(m->Delete(a, b - a), kSuccess);
            ref.text.erase(size_t(a), size_t(b - a));
            ref.chars.erase(ref.chars.begin() + a, ref.chars.begin() + b);
            break;
        case 2: {
            const double size = 8 + double(random() % 3);
            ASSERT_EQ(m->ApplyAttributes(RangeData(a, b), Size(size), kInvalidUID, 0), kSuccess);
            for (int32_t i = a; i < b; ++i) ref.chars[size_t(i)].second[kTextAttrPointSizeBoss] = size;
            break;
        }
        case 3: {
            const UID style = random() % 2 ? fStyle.GetUID() : fPara.GetUID();
            ASSERT_EQ(m->ApplyAttributes(RangeData(a, b), {}, style, 0), kSuccess);
            for (int32_t i = a; i < b; ++i) ref.chars[size_t(i)] = {style, {}};
            break;
        }
        case 4: {
            // The point size taken off through the text-model commands; other overrides stay.
            ASSERT_EQ(Attributes(m.get(), true, a, b - a, Size(0)), kSuccess);
            for (int32_t i = a; i < b; ++i) ref.chars[size_t(i)].second.erase(kTextAttrPointSizeBoss);
            break;
        }
        default: {
            const int32_t at = pick(editable + 1);
            ASSERT_EQ(m->Paste(at, m->Copy(RangeData(a, b))), kSuccess);
            ref.text.insert(size_t(at), ref.text.substr(size_t(a), size_t(b - a)));
            std::vector<std::pair<UID, TextAttrMap>> copied(ref.chars.begin() + a, ref.chars.begin() + b);
            ref.chars.insert(ref.chars.begin() + at, copied.begin(), copied.end());
        }
        }
        if (step % 100 == 99) {
            Reference now = read();
            ASSERT_EQ(now.text, ref.text) << step;
            ASSERT_EQ(now.chars, ref.chars) << step;
            ASSERT_EQ(paras->GetRuns(0, m->TotalLength()).size(), size_t(paras->GetRunCount()));
            // Equal neighbours are one run.
            AttributeRuns runs = strand->GetRuns(0, m->TotalLength());
            ASSERT_EQ(runs.size(), size_t(strand->GetRunCount()));
            for (size_t i = 1; i < runs.size(); ++i)
                ASSERT_FALSE(runs[i].style == runs[i - 1].style && runs[i].overrides == runs[i - 1].overrides) << step;
            // Paragraph starts and lengths.
            for (int k = 0; k < 5; ++k) {
                const int32_t i = pick(int32_t(ref.text.size()));
                const size_t start = ref.text.rfind(u'\r', size_t(std::max(i - 1, 0)));
                const int32_t expected =
                    i == 0 || start == std::u16string::npos || int32_t(start) >= i ? 0 : int32_t(start) + 1;
                int32_t length = 0;
                ASSERT_EQ(m->GetParagraphStart(i, &length), expected) << i;
                ASSERT_EQ(int32_t(ref.text.find(u'\r', size_t(i))) + 1 - expected, length) << i;
            }
            // Now and then the sequence goes back to its mark, or goes on from a new one.
            if (random() % 3 == 0) {
                CmdUtils::RollBackCommandSequence(sequence, mark);
                ASSERT_EQ(Dump(), dumpAtMark) << step;
                ref = atMark;
            } else {
                mark = CmdUtils::SetSequenceMark(sequence);
                atMark = ref;
                dumpAtMark = Dump();
            }
        }
    }
    CmdUtils::EndCommandSequence(sequence);
    ASSERT_TRUE(UndoHistory::Undo());
    EXPECT_EQ(Dump(), first);
}

// Runs share one record per distinct attributes; a record lives while a run,
// an undo or another document needs it. A size a character at a time, rolled
// back, undone, then saved and opened.
TEST_F(EditJournalTest, SharedAttributesSurviveRollBackUndoSaveAndOpen) {
    auto m = Model(fFrame);
    const int32_t n = m->GetPrimaryStoryThreadSpan();
    auto applyEach = [&] {
        for (int32_t i = 0; i < n; ++i) Ok(m->ApplyAttributes(RangeData(i, i + 1), Size(8 + i % 3), kInvalidUID, 0));
    };
    const std::string before = Dump();
    const size_t records = AttrSet::LiveCount();
    InterfacePtr<IAbortableCmdSeq> sequence{CmdUtils::BeginAbortableCmdSeq()};
    SequenceMark mark = CmdUtils::SetSequenceMark(sequence);
    applyEach();
    const std::string applied = Dump();
    // Three sizes, alone and over the style's runs.
    EXPECT_LE(AttrSet::LiveCount(), records + 6);
    CmdUtils::EndCommandSequence(sequence);
    CmdUtils::RollBackCommandSequence(sequence, mark);
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(AttrSet::LiveCount(), records);

    InterfacePtr<IAbortableCmdSeq> again{CmdUtils::BeginAbortableCmdSeq()};
    applyEach();
    CmdUtils::EndCommandSequence(again);
    EXPECT_EQ(Dump(), applied);
    ASSERT_TRUE(UndoHistory::Undo());
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(AttrSet::LiveCount(), records);

    applyEach();
    const size_t withRuns = AttrSet::LiveCount();
    const auto file =
        std::filesystem::temp_directory_path() / ("bm-shared-attributes-" + std::to_string(::getpid()) + ".json");
    std::string error;
    ASSERT_TRUE(GetDocumentList()->SaveDocument(fDocument, file, &error)) << error;
    IDocument* opened = GetDocumentList()->OpenDocument(file, &error);
    std::filesystem::remove(file);
    ASSERT_TRUE(opened) << error;
    EXPECT_EQ(CanonicalDump(GetDataBase(opened)), applied);
    EXPECT_EQ(AttrSet::LiveCount(), withRuns) << "equal attributes read from a file share the records";
    GetDocumentList()->CloseDocument(opened);
    EXPECT_EQ(AttrSet::LiveCount(), withRuns);
    EXPECT_EQ(Dump(), applied);
}

// The composition kept after an edit of the story's text or attributes
// (composed again from the changed paragraph on, until a paragraph past the
// change starts where it started before, from where the kept lines and runs
// are moved) is the composition made afresh, runs included.
bool SameComposition(const StoryComposition& a, const StoryComposition& b) {
    if (a.lines.size() != b.lines.size() || a.spans != b.spans || a.oversetStart != b.oversetStart ||
        a.runs != b.runs || a.firstRun != b.firstRun || a.tops != b.tops || a.sizes != b.sizes ||
        a.cells.size() != b.cells.size())
        return false;
    for (size_t i = 0; i < a.cells.size(); ++i)
        if (a.cells[i].frame != b.cells[i].frame || a.cells[i].box != b.cells[i].box) return false;
    for (size_t i = 0; i < a.lines.size(); ++i)
        if (a.lines[i].start != b.lines[i].start || a.lines[i].span != b.lines[i].span ||
            a.lines[i].frame != b.lines[i].frame || a.lines[i].bounds != b.lines[i].bounds ||
            a.lines[i].inCell != b.lines[i].inCell)
            return false;
    return true;
}

// The lines kept after an edit of the story's text or attributes (composed
// again only from the changed paragraph on) are the lines composed afresh.
TEST_F(EditJournalTest, KeptCompositionFollowsEditsFromTheChangedParagraph) {
    UIDRef next = Frame({0, 320, 60, 380});
    ASSERT_EQ(Utils<ITextUtils>()->LinkFrames({fDB, TextFrames::GetTextFrameUID(fOther)},
                                              {fDB, TextFrames::GetTextFrameUID(next)}, 0),
              kSuccess);
    auto m = Model(fOther);
    m->DoInsert(0, TextScrap{WideString(u"alpha beta gamma\rdelta epsilon\rzeta eta theta iota\rkappa\r"), {}, {}});
    const UIDRef story = Story(fOther);
    const UID first = TextFrames::GetTextFrameUID(fOther);
    auto fresh = [&] { return ComposeStory(story, first, TextFrames::GetFrameBox({fDB, first})); };
    const std::vector<std::function<void()>> edits = {
        [&] { ASSERT_EQ(m->Insert(20, WideString(u"more words here")), kSuccess); },
        [&] { ASSERT_EQ(m->ApplyAttributes(RangeData(33, 36), Size(30), kInvalidUID, 0), kSuccess); },
        [&] { ASSERT_EQ(m->Delete(3, 30), kSuccess); },
        [&] { ASSERT_EQ(m->Insert(m->GetPrimaryStoryThreadSpan() - 1, WideString(u"\rlast")), kSuccess); },
        [&] { UndoHistory::Undo(); },
        [&] { ASSERT_EQ(m->ApplyAttributes(RangeData(0, 2), Size(20), kInvalidUID, 1), kSuccess); },
    };
    ComposeStory(story);
    for (size_t i = 0; i < edits.size(); ++i) {
        edits[i]();
        EXPECT_TRUE(SameComposition(*ComposeStory(story), *fresh())) << i;
    }
}

// Many short paragraphs over two frames: edits that keep, add or remove
// lines and paragraphs, several edits between compositions, edits near
// the frames' break and the story's end.
TEST_F(EditJournalTest, KeptLinesTakeOverWhereAParagraphStartsAsBefore) {
    UIDRef second = Frame({0, 700, 80, 760});
    ASSERT_EQ(Utils<ITextUtils>()->LinkFrames({fDB, TextFrames::GetTextFrameUID(fOther)},
                                              {fDB, TextFrames::GetTextFrameUID(second)}, 0),
              kSuccess);
    auto m = Model(fOther);
    std::u16string text;
    for (int i = 0; i < 30; ++i) text += u"p" + std::u16string(1, char16_t(u'a' + i % 26)) + u" words\r";
    m->DoInsert(0, TextScrap{WideString(text), {}, {}});
    const UIDRef story = Story(fOther);
    const UID first = TextFrames::GetTextFrameUID(fOther);
    auto fresh = [&] { return ComposeStory(story, first, TextFrames::GetFrameBox({fDB, first})); };
    const std::vector<std::function<void()>> edits = {
        [&] { ASSERT_EQ(m->Insert(2, WideString(u"x")), kSuccess); },
        [&] { ASSERT_EQ(m->Insert(12, WideString(u"longer words that wrap over lines")), kSuccess); },
        [&] { ASSERT_EQ(m->Delete(12, 33), kSuccess); },
        [&] { ASSERT_EQ(m->Insert(40, WideString(u"\rnew\r")), kSuccess); },
        [&] {
            ASSERT_EQ(m->Delete(40, 5), kSuccess);
            ASSERT_EQ(m->Insert(0, WideString(u"a")), kSuccess);
            ASSERT_EQ(m->ApplyAttributes(RangeData(60, 62), Size(18), kInvalidUID, 0), kSuccess);
        },
        [&] { ASSERT_EQ(m->ApplyAttributes(RangeData(100, 101), Size(9), kInvalidUID, 1), kSuccess); },
        [&] { ASSERT_EQ(m->Delete(150, 3), kSuccess); },
        [&] { ASSERT_EQ(m->Insert(m->GetPrimaryStoryThreadSpan() - 1, WideString(u" tail")), kSuccess); },
        [&] { UndoHistory::Undo(); },
    };
    ComposeStory(story);
    for (size_t i = 0; i < edits.size(); ++i) {
        edits[i]();
        EXPECT_TRUE(SameComposition(*ComposeStory(story), *fresh())) << i;
    }
}

// A story with a table: edits in a cell, before and after the table; the
// cells' lines follow the kept main text.
TEST_F(EditJournalTest, KeptCompositionFollowsEditsAroundAndInATable) {
    auto m = Model(fOther);
    m->DoInsert(0, TextScrap{WideString(u"before the table\r\rafter it\rand more\r"), {}, {}});
    const UIDRef story = Story(fOther);
    const UIDRef table = Tables::InsertTable(story, 17, 2, 2);
    ASSERT_TRUE(table.ExistsInDB());
    InterfacePtr<ITableModel> grid{Instantiate<ITableModel>(table)};
    InterfacePtr<ITableTextContainer> cells{Instantiate<ITableTextContainer>(table)};
    auto cell = [&](int32_t r, int32_t c) { return cells->GetCellTextStart(grid->GetGridID({r, c})); };
    const UID first = TextFrames::GetTextFrameUID(fOther);
    auto fresh = [&] { return ComposeStory(story, first, TextFrames::GetFrameBox({fDB, first})); };
    const std::vector<std::function<void()>> edits = {
        [&] {
            ASSERT_EQ(m->Insert(cell(1, 1), WideString(u"一二三四五六七八九十一二三四五六七八九十一二三四五六七八")),
                      kSuccess);
        },
        [&] { ASSERT_EQ(m->Insert(m->GetPrimaryStoryThreadSpan() - 1, WideString(u" tail")), kSuccess); },
        [&] { ASSERT_EQ(m->Insert(0, WideString(u"words that wrap the first line ")), kSuccess); },
        [&] {
            ASSERT_EQ(m->ApplyAttributes(RangeData(cell(0, 0), cell(0, 0) + 1), Size(30), kInvalidUID, 1), kSuccess);
        },
        [&] { ASSERT_EQ(m->Delete(cell(1, 1), 20), kSuccess); },
        [&] { UndoHistory::Undo(); },
    };
    ComposeStory(story);
    for (size_t i = 0; i < edits.size(); ++i) {
        edits[i]();
        EXPECT_TRUE(SameComposition(*ComposeStory(story), *fresh())) << i;
    }
    EXPECT_EQ(ComposeStory(story)->cells.size(), 4u);
}

// What text commands tell their observers: the characters that went and
// came, and nothing for a change of attributes.
TEST_F(EditJournalTest, CommandDataReportsTextChangesExactly) {
    auto m = Model(fFrame);
    auto run = [&](ClassID cls, auto fill) {
        InterfacePtr<ICommand> cmd{CmdUtils::CreateCommand(cls)};
        InterfacePtr<ITextCmdData> data(cmd.get(), IID_ITEXTCMDDATA);
        fill(data->Modify());
        EXPECT_EQ(CmdUtils::ProcessCommand(cmd), kSuccess);
        return data->Get();
    };
    const UIDRef story = Story(fFrame);
    ITextCmdData::Edit e = run(kReplaceTextCmdBoss, [&](ITextCmdData::Edit& d) {
        d.story = story;
        d.start = 2;
        d.removed = 3;
        d.inserted.text = WideString(u"ABCD");
    });
    EXPECT_EQ(e.changes, (std::vector<TextChange>{{story, 2, 3, 4}}));
    e = run(kApplyTextAttrCmdBoss, [&](ITextCmdData::Edit& d) {
        d.story = story;
        d.start = 0;
        d.attributeLength = 5;
        d.overrides = Size(30);
    });
    EXPECT_EQ(e.removed, 0);
    EXPECT_TRUE(e.inserted.text.IsEmpty());
    EXPECT_TRUE(e.changes.empty());
    EXPECT_EQ(std::get<double>(
                  *InterfacePtr<ITextScanner>(m.get(), IID_ITEXTSCANNER)->GetAttributeAt(kTextAttrPointSizeBoss, 4)),
              30);
    // A move within one story: put in further on, then taken out.
    InterfacePtr<ICommand> move(
        Utils<ITextUtils>()->QueryMoveTextCommand(story, RangeData(0, 3), story, RangeData(10, 10), 0));
    ASSERT_EQ(CmdUtils::ProcessCommand(move), kSuccess);
    EXPECT_EQ(InterfacePtr<ITextCmdData>(move.get(), IID_ITEXTCMDDATA)->Get().changes,
              (std::vector<TextChange>{{story, 10, 0, 3}, {story, 0, 3, 0}}));
}

}  // namespace
