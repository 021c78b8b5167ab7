// What the session hears once an undo step is over (the stories it changed),
// and marks: character attributes that stay on the characters they were
// given to.
#include <functional>

#include "host/architecture/detail/Observers.h"
#include "host/commands/CommandIDs.h"
#include "host/commands/detail/UndoHistory.h"
#include "host/core/Factory.h"
#include "host/core/ISession.h"
#include "host/text/ITextCmdData.h"
#include "host/text/ITextStyles.h"
#include "host/ui/CObserver.h"
#include "tests/support/TextFixture.h"

namespace {

constexpr ClassID kMark = 0xF4A1F1;  // a test's own mark class
// Its constructor registers kMark in the mark scope while the static objects of this file are set
// up, so the class is known before a test body here applies it.
struct TestMarks {
    TestMarks() { TextAttributes::Register(kMark, WideString(), TextAttributes::Scope::kMark); }
} gTestMarks;

// Records each kStoriesChangedMessage: the database and its stories; may
// answer with an edit of its own.
class StoriesRecorder : public CObserver {
public:
    using CObserver::CObserver;
    // The UIDs are copied out of the message's list, so an entry can be compared after Update has
    // returned, whatever becomes of that list.
    struct Heard {
        IDataBase* db;
        std::vector<UID> stories;
        // It is 0 for a message told on its own and 1 for one told while the answer to another is
        // still running.
        int depth;  // messages being told around this one
    };
    // The payload arrives as a void pointer, so both the message and the protocol are checked
    // before it is taken for a UIDList.
    void Update(MessageID change, ISubject*, PMIID protocol, void* by) override {
        if (change != kStoriesChangedMessage || protocol != IID_ITEXTCHANGEPROTOCOL) return;
        const auto* stories = static_cast<const UIDList*>(by);
        // Recorded before the answer runs, so the entries stand in the order the messages arrived,
        // even if the answer brings on another one.
        heard.push_back({stories->GetDataBase(), {stories->begin(), stories->end()}, telling});
        ++telling;
        // The exchange empties the slot before the call, so a message caused by the answer finds
        // none and the edits cannot go on for ever.
        if (answer) std::exchange(answer, nullptr)();
        --telling;
    }
    // Static because the object model makes the recorder through its factory and the tests hold it
    // only as an IObserver. The records therefore outlive each fixture, and SetUp has to clear
    // them.
    static inline std::vector<Heard> heard;
    static inline std::function<void()> answer;
    static inline int telling = 0;
};

// Puts a StoriesRecorder on the session for the length of a test. Tests edit stories and then read
// the recorder's static list, either directly or through Heard(), which also empties it.
class StepsOverTest : public TextDocument {
protected:
    void SetUp() override {
        TextDocument::SetUp();
        // The steps build on each other: the factory supplies the implementation, the class names
        // it by ID, the object is made from the class, and the observer is an interface of that
        // object. One number serves as both implementation ID and class ID.
        fHost.Model().RegisterFactory({kHostPluginID, 0xF4AF10, ImplementationFactory<StoriesRecorder>::Create,
                                       ImplementationFactory<StoriesRecorder>::Destroy,
                                       ImplementationFactory<StoriesRecorder>::Size, nullptr, nullptr, nullptr});
        fHost.Model().DefineClass({0xF4AF10, "StoriesRecorder", {{IID_IOBSERVER, 0xF4AF10}}});
        fBoss.reset(fHost.Model().CreateObject(0xF4AF10));
        fObserver = InterfacePtr<IObserver>(fBoss.get(), IID_IOBSERVER);
        // The subject is the session, not a document, so this one observer also hears of stories
        // in documents that a test opens later.
        fSession = InterfacePtr<ISubject>(GetExecutionContextSession(), IID_ISUBJECT);
        fSession->AttachObserver(fObserver.get(), IID_ITEXTCHANGEPROTOCOL);
        // Cleared last, so whatever was heard during set-up or in an earlier test does not count.
        StoriesRecorder::heard.clear();
        StoriesRecorder::answer = nullptr;
    }
    // Detaches while fObserver still holds the recorder; the members are let go only when the
    // fixture itself is destroyed.
    void TearDown() override { fSession->DetachObserver(fObserver.get(), IID_ITEXTCHANGEPROTOCOL); }
    // The stories of each message heard, and forgets them.
    std::vector<std::vector<UID>> Heard() {
        // One inner vector per message, so a message that names no story still shows, as an empty
        // vector.
        std::vector<std::vector<UID>> out;
        for (const auto& h : StoriesRecorder::heard) out.push_back(h.stories);
        StoriesRecorder::heard.clear();
        return out;
    }
    UID S(const UIDRef& frame) { return Story(frame).GetUID(); }
    // Gives the index of each character whose run carries kMark, in ascending order. It asks
    // whether the class is present, whatever its value is.
    std::vector<int32_t> Marked(const UIDRef& frame) {
        std::vector<int32_t> at;
        InterfacePtr<IAttributeStrand> runs(
            static_cast<IAttributeStrand*>(Model(frame)->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
        // Spreads runs over characters: a marked run of length 3 at 4 gives 4, 5, 6. Comparing
        // indices keeps the tests independent of how the runs are split.
        runs->VisitRuns(0, Model(frame)->TotalLength(), [&](int32_t start, const AttributeRun& r) {
            if (r.overrides.count(kMark))
                for (int32_t i = start; i < start + r.length; ++i) at.push_back(i);
            return true;
        });
        return at;
    }

    InterfacePtr<IPMUnknown> fBoss;
    InterfacePtr<IObserver> fObserver;
    InterfacePtr<ISubject> fSession;
};

// A step is told once it is over: its sequence ended and let go, with no
// sequence open; a roll-back takes back what it empties.
TEST_F(StepsOverTest, TheSessionHearsTheStoriesOfEachStepOnceItIsOver) {
    const UIDRef a = Frame({0, 0, 100, 100}, u"abc");
    const UIDRef b = Frame({0, 200, 100, 300}, u"def");
    const UIDRef box = Rect({300, 0, 310, 10});
    // In heard, {} expects no message at all, while {{}} expects one message with an empty list.
    struct Case {
        const char* name;
        std::function<void()> steps;
        std::vector<std::vector<UID>> heard;
    };
    auto insert = [&](const UIDRef& f) { ASSERT_EQ(Model(f)->Insert(0, WideString(u"x")), kSuccess); };
    const std::vector<Case> cases = {
        {"a command outside every sequence", [&] { insert(a); }, {{S(a)}}},
        {"a sequence: when let go, not when ended",
         [&] {
             InterfacePtr<IAbortableCmdSeq> s{CmdUtils::BeginAbortableCmdSeq()};
             // b is edited before a, yet the lower UID is expected first: the list is ordered by
             // UID, not by edit.
             insert(b);
             insert(a);
             CmdUtils::EndCommandSequence(s);
             // The sequence has ended but s still holds it, so nothing is told yet. The message
             // comes when s goes out of scope, before the loop reads what was heard.
             EXPECT_TRUE(StoriesRecorder::heard.empty());
         },
         {{std::min(S(a), S(b)), std::max(S(a), S(b))}}},
        {"ended, then rolled back to its start",
         [&] {
             InterfacePtr<IAbortableCmdSeq> s{CmdUtils::BeginAbortableCmdSeq()};
             // The mark stands before the only edit, so rolling back to it leaves the step empty
             // and no message follows.
             const SequenceMark mark = CmdUtils::SetSequenceMark(s);
             insert(a);
             CmdUtils::EndCommandSequence(s);
             CmdUtils::RollBackCommandSequence(s, mark);
         },
         {}},
        {"rolled back to a mark after one story's edit",
         [&] {
             InterfacePtr<IAbortableCmdSeq> s{CmdUtils::BeginAbortableCmdSeq()};
             insert(a);
             // The mark stands between the two edits, so the roll-back takes back b's and keeps
             // a's. A story whose edit was taken back is not named.
             const SequenceMark mark = CmdUtils::SetSequenceMark(s);
             insert(b);
             CmdUtils::RollBackCommandSequence(s, mark);
             CmdUtils::EndCommandSequence(s);
         },
         {{S(a)}}},
        {"attributes",
         [&] {
             ASSERT_EQ(Model(b)->ApplyAttributes(RangeData(0, 1), {{kTextAttrPointSizeBoss, 20.0}}, kInvalidUID, 0),
                       kSuccess);
         },
         {{S(b)}}},
        {"no story changed",
         [&] {
             // Deleting a rectangle is a step that changes no story. It is still told, with an
             // empty list.
             InterfacePtr<ICommand> del{CmdUtils::CreateCommand(kDeleteCmdBoss)};
             del->SetItemList(UIDList(box));
             ASSERT_EQ(CmdUtils::ProcessCommand(del), kSuccess);
         },
         {{}}},
        {"held while another sequence begins",
         [&] {
             InterfacePtr<IAbortableCmdSeq> first{CmdUtils::BeginAbortableCmdSeq()};
             insert(a);
             CmdUtils::EndCommandSequence(first);
             InterfacePtr<IAbortableCmdSeq> second{CmdUtils::BeginAbortableCmdSeq()};
             // Beginning the second sequence is what tells the first step, although first is still
             // held. Letting go of first later does not tell it again, so two messages are
             // expected in all.
             EXPECT_EQ(StoriesRecorder::heard.size(), 1u);
             insert(b);
             CmdUtils::EndCommandSequence(second);
         },
         {{S(a)}, {S(b)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops what creating the frames or an earlier case left behind. The cases share a and b,
        // whose text keeps growing, so only the story UIDs are compared.
        Heard();
        c.steps();
        EXPECT_EQ(Heard(), c.heard);
    }
}

// What an observer changes in answer is a step of its own, told after its
// own message (not inside it), and no sequence is open while it is told.
TEST_F(StepsOverTest, AnAnswerIsAStepOfItsOwnToldInTurn) {
    const UIDRef a = Frame({0, 0, 100, 100}, u"abc");
    const UIDRef b = Frame({0, 200, 100, 300}, u"def");
    // Runs once, inside the message about a, and makes an edit to another story that must be told
    // in its turn.
    StoriesRecorder::answer = [&] { EXPECT_EQ(Model(b)->Insert(0, WideString(u"y")), kSuccess); };
    ASSERT_EQ(Model(a)->Insert(0, WideString(u"x")), kSuccess);
    ASSERT_EQ(StoriesRecorder::heard.size(), 2u);
    EXPECT_EQ(StoriesRecorder::heard[1].stories, std::vector<UID>{S(b)});
    // Had the second message been told from within the first one's Update, telling would have been
    // 1 here.
    EXPECT_EQ(StoriesRecorder::heard[1].depth, 0);
    EXPECT_EQ(UndoHistory::StepCount(), 2);
    // Undo takes back only the answer: b is "def" again while a keeps its x, so the two edits were
    // not merged into one step.
    ASSERT_TRUE(UndoHistory::Undo());
    EXPECT_EQ(Text(b), u"def\r");
    EXPECT_EQ(Text(a), u"xabc\r");
}

// One message per document, in document order; none for a closed one.
TEST_F(StepsOverTest, EachDocumentIsToldItsOwnStories) {
    const UIDRef a = Frame({0, 0, 100, 100}, u"abc");
    IDocument* other = GetDocumentList()->NewDocument(WideString("Other"), 600, 800);
    IDataBase* otherDB = GetDataBase(other);
    InterfacePtr<ISpreadList> spreads(other, IID_ISPREADLIST);
    const UIDRef o = CreatePageItem(GetContentLayer({otherDB, spreads->GetNthSpreadUID(0)}), kTextFrameBoss,
                                    {RectanglePath({0, 0, 100, 100})});
    // The way from a frame to its text: the frame's column names the story, and the story gives
    // the model. Each lookup uses otherDB, the database the frame was made in.
    InterfacePtr<ITextFrameColumn> column{Instantiate<ITextFrameColumn>({otherDB, TextFrames::GetTextFrameUID(o)})};
    InterfacePtr<ITextModel> otherModel{TextStories::QueryTextModel({otherDB, column->GetStoryUID()})};
    {
        // The block lets go of s at its closing brace; without it the step would not be over when
        // the messages are counted.
        InterfacePtr<IAbortableCmdSeq> s{CmdUtils::BeginAbortableCmdSeq()};
        // The other document is edited first but told second, so the order of the messages does
        // not come from the order of the edits.
        ASSERT_EQ(otherModel->Insert(0, WideString(u"o")), kSuccess);
        ASSERT_EQ(Model(a)->Insert(0, WideString(u"x")), kSuccess);
        CmdUtils::EndCommandSequence(s);
    }
    ASSERT_EQ(StoriesRecorder::heard.size(), 2u);
    EXPECT_EQ(StoriesRecorder::heard[0].db, fDB);
    EXPECT_EQ(StoriesRecorder::heard[0].stories, std::vector<UID>{S(a)});
    EXPECT_EQ(StoriesRecorder::heard[1].db, otherDB);
    EXPECT_EQ(StoriesRecorder::heard[1].stories, std::vector<UID>{column->GetStoryUID()});
    // A document closed before its step is over is told nothing.
    StoriesRecorder::heard.clear();
    // Here s outlives the block's pattern: it is held past the closing of the document, and the
    // reset afterwards is the moment at which the step would be told.
    InterfacePtr<IAbortableCmdSeq> s{CmdUtils::BeginAbortableCmdSeq()};
    ASSERT_EQ(otherModel->Insert(0, WideString(u"o")), kSuccess);
    CmdUtils::EndCommandSequence(s);
    // The model and the column belong to the document about to close, so they are let go before
    // it.
    otherModel.reset();
    column.reset();
    GetDocumentList()->CloseDocument(other);
    s.reset();
    EXPECT_TRUE(StoriesRecorder::heard.empty());
}

// A mark stays on the characters it was given to and goes with their copies.
TEST_F(StepsOverTest, OnlyMarkedCharactersAndTheirCopiesCarryAMark) {
    const UID em = TextStyles::CreateStyle(fDB, IID_ICHARSTYLEGROUPMANAGER, WideString(u"Em"));
    const TextAttrMap mark = {{kMark, WideString(u"m")}};
    struct Case {
        const char* name;
        std::u16string text;
        int32_t marked;
        std::function<void(const UIDRef&)> edit;
        std::u16string after;
        std::vector<int32_t> marks;
    };
    // In the copied case, characters 1 and 2 ("b" and the marked break) are pasted at 5 and become
    // 5 and 6, hence marks at 2 and 6. Text typed at 0 before a mark at 0 moves it to 1.
    const std::vector<Case> cases = {
        {"text typed after it",
         u"ab\ncd",
         2,
         [&](const UIDRef& f) { Model(f)->Insert(3, WideString(u"xy")); },
         u"ab\nxycd\r",
         {2}},
        {"text typed before it, at the start",
         u"\nab",
         0,
         [&](const UIDRef& f) { Model(f)->Insert(0, WideString(u"x")); },
         u"x\nab\r",
         {1}},
        {"a style applied over it",
         u"ab\ncd",
         2,
         [&](const UIDRef& f) { Model(f)->ApplyAttributes(RangeData(0, 5), {}, em, 0); },
         u"ab\ncd\r",
         {2}},
        {"copied",
         u"ab\ncd",
         2,
         [&](const UIDRef& f) { Model(f)->Paste(5, Model(f)->Copy(RangeData(1, 3))); },
         u"ab\ncdb\n\r",
         {2, 6}},
        {"its class cleared",
         u"ab\ncd",
         2,
         [&](const UIDRef& f) {
             InterfacePtr<ICommand> clear{CmdUtils::CreateCommand(kApplyTextAttrCmdBoss)};
             InterfacePtr<ITextCmdData> data(clear.get(), IID_ITEXTCMDDATA);
             // With clearOverrides set, the map says which class to take off. The range of 5
             // covers all the text before the closing paragraph end.
             ITextCmdData::Edit e;
             e.story = Story(f);
             e.start = 0;
             e.attributeLength = 5;
             e.overrides = SharedAttrMap(TextAttrMap{{kMark, WideString()}});
             e.clearOverrides = 1;
             data->Set(e);
             CmdUtils::ProcessCommand(clear);
         },
         u"ab\ncd\r",
         {}},
        {"a new thread after it",
         u"ab",
         2,
         [&](const UIDRef& f) {
             // The mark is on index 2, the paragraph end that closes "ab". The new thread follows
             // directly at 3, and neither of its characters may take the mark over.
             Model(f)->DoAppendThread(TextScrap{WideString(u"n\r"), {}, {}}, kInvalidUID);
         },
         u"ab\rn\r",
         {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new frame for each case, so that no edit or mark carries over from the one before.
        const UIDRef f = Frame({0, 0, 100, 100}, c.text);
        ASSERT_EQ(Model(f)->ApplyAttributes(RangeData(c.marked, c.marked + 1), mark, kInvalidUID, 0), kSuccess);
        c.edit(f);
        // The edits ignore their results, so comparing the text shows that the edit took place
        // before the marks are judged.
        EXPECT_EQ(Text(f), c.after);
        EXPECT_EQ(Marked(f), c.marks);
    }
}

}  // namespace
