/*
 * Drives text stories through frames of a fixture document and checks the text, attributes,
 * threads, saved files and observer messages that come out. Edits go in through the text model,
 * through ITextUtils commands or through the footnote, anchored item and table helpers. Results
 * are read back with Text, Model and Column, or compared as whole-document dumps. The two recorder
 * classes are built by the host's object model, so they pass their findings to the tests through
 * static lists. Tests that close the fixture's document set fDocument to null afterwards.
 */
#include <filesystem>
#include <functional>
#include <sstream>

#include "host/architecture/detail/Observers.h"
#include "host/commands/CmdUtils.h"
#include "host/document/DocumentSignals.h"
#include "host/document/Utils.h"
#include "host/render/detail/SvgWriter.h"
#include "host/tables/detail/Tables.h"
#include "host/text/IAnchoredItems.h"
#include "host/ui/CObserver.h"
#include "tests/support/TextFixture.h"

namespace {

using TextModelTest = TextDocument;

// An untouched frame already has a story, and its text is the one carriage return that ends it.
// The spans are therefore 1, not 0.
TEST_F(TextModelTest, NewFrameHasAnEmptyStory) {
    UIDRef f = Frame({0, 0, 100, 100});
    EXPECT_EQ(StoryCount(), 1);
    EXPECT_EQ(Text(f), u"\r");
    EXPECT_EQ(Model(f)->GetPrimaryStoryThreadSpan(), 1);
    EXPECT_EQ(Column(f)->TextSpan(), 1);
    EXPECT_TRUE(Column(f)->IsLastFrame());
    EXPECT_EQ(Column(f)->GetPageItemUID(), f.GetUID());
}

TEST_F(TextModelTest, EditsGoThroughCommandsAndKeepTheEndMark) {
    UIDRef f = Frame({0, 0, 100, 100}, u"abc");
    auto m = Model(f);
    // The insert turns abc into aXYbc; the replace then swaps the two units aX for one character
    // that also takes two units.
    EXPECT_EQ(m->Insert(1, WideString(u"XY")), kSuccess);
    EXPECT_EQ(m->Replace(0, 2, WideString(u"\U0001F600")), kSuccess);  // a surrogate pair
    EXPECT_EQ(Text(f), u"\U0001F600Ybc\r");
    int32_t units = 0;
    EXPECT_EQ(m->GetCodePoint(0, &units).GetValue(), 0x1F600u);
    EXPECT_EQ(units, 2);
    // Positions count UTF-16 units, so Y stands at 2, after both halves of the pair.
    EXPECT_EQ(m->Delete(2, 1), kSuccess);
    // The end mark cannot go, nor can text outside the story.
    EXPECT_NE(m->Delete(4, 1), kSuccess);
    EXPECT_NE(m->Insert(5, WideString(u"x")), kSuccess);
    EXPECT_NE(m->Delete(-1, 1), kSuccess);
    EXPECT_EQ(Text(f), u"\U0001F600bc\r");
    // ClipRange keeps a range within the text before the end mark, here 0 to 4, so 99 comes down
    // to 4. The second range is reversed as well as too wide, and still comes back in order.
    EXPECT_EQ(m->ClipRange(RangeData(2, 99)), RangeData(2, 4));
    EXPECT_EQ(m->ClipRange(RangeData(7, -3)), RangeData(0, 4));
}

// No edit may cut a character of two UTF-16 units: in "a𠮷b" the pair stands
// at 1 and 2, so an edit at 2 is refused with nothing changed, and one at 1
// or 3 (either side of the pair) goes through, whichever end of the range
// an edit takes or replaces lies there. So for the first and the last pair
// (D800 DC00, DBFF DFFF) too.
TEST_F(TextModelTest, NoEditCutsASurrogatePair) {
    using Edit = std::function<bool(const UIDRef& frame, int32_t at)>;
    // The edits capture these by reference, so the list of edits is built once while the loop
    // gives each run fresh items.
    UIDRef box, other;  // the item to anchor and a frame to move text from, new for each edit
    // An empty target such as [4, 4) inserts without replacing anything.
    auto move = [&](const UIDRef& source, RangeData from, const UIDRef& f, RangeData to) {
        InterfacePtr<ICommand> cmd{Utils<ITextUtils>()->QueryMoveTextCommand(Story(source), from, Story(f), to, 1)};
        return CmdUtils::ProcessCommand(cmd) == kSuccess;
    };
    // The text is a, the pair, b and the end mark, five units in all. "Delete from" takes [at, 4)
    // and so stops short of the end mark; "move from" carries [0, at) to 4, just before that mark.
    // The end mark thus gives no reason for a refusal, and the one at 2 comes from the pair.
    const std::pair<const char*, Edit> edits[] = {
        {"insert", [&](const UIDRef& f, int32_t at) { return Model(f)->Insert(at, WideString(u"x")) == kSuccess; }},
        {"delete from", [&](const UIDRef& f, int32_t at) { return Model(f)->Delete(at, 4 - at) == kSuccess; }},
        {"delete to", [&](const UIDRef& f, int32_t at) { return Model(f)->Delete(0, at) == kSuccess; }},
        {"move from", [&](const UIDRef& f, int32_t at) { return move(f, RangeData(0, at), f, RangeData(4, 4)); }},
        {"move to", [&](const UIDRef& f, int32_t at) { return move(f, RangeData(0, 1), f, RangeData(at, at)); }},
        // Over [1, at): the text it replaces ends there.
        {"move over", [&](const UIDRef& f, int32_t at) { return move(other, RangeData(0, 1), f, RangeData(1, at)); }},
        {"footnote",
         [&](const UIDRef& f, int32_t at) {
             return Footnotes::InsertFootnote(Story(f), at, WideString(u"n")).ExistsInDB();
         }},
        {"anchored item",
         [&](const UIDRef& f, int32_t at) { return AnchoredItems::AnchorItem(Story(f), at, box).ExistsInDB(); }},
        {"table", [&](const UIDRef& f, int32_t at) { return Tables::InsertTable(Story(f), at, 1, 1).ExistsInDB(); }},
    };
    const std::pair<const char*, const char16_t*> texts[] = {
        {"U+20BB7", u"a\U00020BB7b"}, {"U+10000", u"a\U00010000b"}, {"U+10FFFF", u"a\U0010FFFFb"}};
    for (const auto& [character, text] : texts)
        for (const auto& [name, edit] : edits)
            for (const int32_t at : {1, 2, 3}) {
                SCOPED_TRACE(std::string(name) + " at " + std::to_string(at) + " around " + character);
                const UIDRef frame = Frame({0, 0, 100, 100}, text);
                box = Rect({0, 0, 9, 9});
                other = Frame({200, 0, 300, 100}, u"xy");
                // Taken after the box and the second frame are made, so a refused edit must leave
                // those as they were too.
                const std::string before = Dump();
                EXPECT_EQ(edit(frame, at), at != 2);
                if (at == 2) {
                    EXPECT_EQ(Dump(), before);
                }
                // Whatever went through, no lone surrogate is left.
                const std::u16string now = Text(frame);
                // A high surrogate needs a low one after it, and a low one needs a high one before
                // it. U+20BB7 is D842 DFB7, so an x let in between them would make both halves
                // fail.
                for (size_t k = 0; k < now.size(); ++k) {
                    const bool high = now[k] >= 0xD800 && now[k] <= 0xDBFF, low = now[k] >= 0xDC00 && now[k] <= 0xDFFF;
                    const bool paired = high ? k + 1 < now.size() && now[k + 1] >= 0xDC00 && now[k + 1] <= 0xDFFF
                                             : !low || (k > 0 && now[k - 1] >= 0xD800 && now[k - 1] <= 0xDBFF);
                    EXPECT_TRUE(paired) << k;
                }
                DeletePageItem(frame);
                DeletePageItem(other);
                // The anchored item edit puts the box into the frame's story, so it may be gone
                // already once the frame is deleted.
                if (box.ExistsInDB()) DeletePageItem(box);
            }
}

TEST_F(TextModelTest, AttributesFollowTheText) {
    UIDRef f = Frame({0, 0, 100, 100}, u"one\rtwo");
    auto m = Model(f);
    InterfacePtr<ITextScanner> scan(m.get(), IID_ITEXTSCANNER);
    int32_t length = 0;
    // The units are "one" at 0 to 2, a return at 3, "two" at 4 to 6 and the end mark at 7. The
    // second paragraph's length of 4 includes its closing return.
    EXPECT_EQ(scan->GetParagraphStart(5, &length), 4);
    EXPECT_EQ(length, 4);
    UIDRef style(fDB, fDB->NewUID(kTextStyleBoss));
    InterfacePtr<ITextStyle> { Instantiate<ITextStyle>(style) } -> SetAttribute(kTextAttrPointSizeBoss, 20.0);
    // An empty range still picks the paragraph around it: 5 lies in [4, 8), so the style reaches
    // units 4 and 7 alike. The last argument, 1, applies it as a paragraph style.
    ASSERT_EQ(m->ApplyAttributes(RangeData(5, 5), {}, style.GetUID(), 1), kSuccess);  // the whole paragraph
    ASSERT_EQ(m->ApplyAttributes(RangeData(1, 2), {{kTextAttrPointSizeBoss, 8.0}}, kInvalidUID, 0), kSuccess);
    auto size = [&](int32_t i) { return std::get<double>(*scan->GetAttributeAt(kTextAttrPointSizeBoss, i)); };
    EXPECT_EQ(size(0), 12);
    EXPECT_EQ(size(1), 8);
    EXPECT_EQ(size(4), 20);
    EXPECT_EQ(size(7), 20);
    bool16 uniform = 1;
    // The sizes over [0, 3) are 12, 8 and 12.
    scan->GetAttributeValue(kTextAttrPointSizeBoss, RangeData(0, 3), &uniform);
    EXPECT_FALSE(uniform);
    // Copied text keeps its attributes where it is pasted.
    ASSERT_EQ(m->Paste(0, m->Copy(RangeData(1, 2))), kSuccess);
    EXPECT_EQ(Text(f), u"none\rtwo\r");
    // The pasted n brings its 8 along, and the o that stood at 0 moves to 1 with its 12.
    EXPECT_EQ(size(0), 8);
    EXPECT_EQ(size(1), 12);
}

TEST_F(TextModelTest, RollBackRestoresTextAndThreadsExactly) {
    UIDRef a = Frame({0, 0, 100, 100}, u"first");
    UIDRef b = Frame({200, 0, 300, 100}, u"second");
    std::string before = Dump();
    InterfacePtr<IAbortableCmdSeq> seq{CmdUtils::BeginAbortableCmdSeq()};
    SequenceMark mark = CmdUtils::SetSequenceMark(seq);
    Model(a)->Insert(0, WideString(u"new "));
    Model(b)->Delete(0, 3);
    Utils<ITextUtils>()->LinkFrames({fDB, TextFrames::GetTextFrameUID(a)}, {fDB, TextFrames::GetTextFrameUID(b)}, 0);
    // Linking joins what is left of the second story, "ond", to the first, and a single end mark
    // remains.
    EXPECT_EQ(Text(a), u"new firstond\r");
    CmdUtils::EndCommandSequence(seq);
    CmdUtils::RollBackCommandSequence(seq, mark);
    // Whole dumps are compared, so a leftover story or thread would show even if both texts read
    // right.
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(Text(b), u"second\r");
}

TEST_F(TextModelTest, SavedAndOpenedWithStoriesAndThreads) {
    UIDRef a = Frame({0, 0, 60, 30}, u"abcdefghijkl");
    UIDRef b = Frame({0, 100, 60, 130});
    ASSERT_EQ(Utils<ITextUtils>()->LinkFrames({fDB, TextFrames::GetTextFrameUID(a)},
                                              {fDB, TextFrames::GetTextFrameUID(b)}, 0),
              kSuccess);
    auto file = std::filesystem::temp_directory_path() / "bm-text-roundtrip.json";
    std::string error;
    ASSERT_TRUE(GetDocumentList()->SaveDocument(fDocument, file, &error)) << error;
    IDocument* opened = GetDocumentList()->OpenDocument(file, &error);
    ASSERT_TRUE(opened) << error;
    // The saved document is still open, so the reopened copy can be compared with it directly.
    EXPECT_EQ(CanonicalDump(GetDataBase(opened)), Dump());
    std::filesystem::remove(file);
}

TEST_F(TextModelTest, SvgShowsComposedLines) {
    // Six characters with an advance of 6 each fill the width of 36, so the line breaks before the
    // less-than sign. The character that needs escaping then opens the second line.
    UIDRef f = Frame({0, 0, 36, 100}, u"abcdef<gh");
    std::ostringstream svg;
    WriteSpreadSvg(fSpread, svg);
    EXPECT_NE(svg.str().find(">abcdef</text>"), std::string::npos) << svg.str();
    // Each line is stretched to its composed advance, whatever the viewer's font.
    EXPECT_NE(svg.str().find("textLength=\"36\" lengthAdjust=\"spacingAndGlyphs\" xml:space=\"preserve\">abcdef<"),
              std::string::npos)
        << svg.str();
    EXPECT_NE(svg.str().find(">&lt;gh</text>"), std::string::npos);
    (void)f;
}

// Records what the session is told.
class Recorder : public CObserver {
public:
    using CObserver::CObserver;
    void Update(MessageID change, ISubject*, PMIID protocol, void* by) override {
        // The sender arrives as a bare pointer and is asked for its file data. Changes whose
        // sender has none are not recorded, so the count checked in the test covers changes that
        // carry a file.
        InterfacePtr<ISysFileData> file(static_cast<IPMUnknown*>(by), IID_ISYSFILEDATA);
        if (file) seen.push_back({change, protocol, file->GetSysFile().GetPath()});
    }
    struct Seen {
        MessageID change;
        PMIID protocol;
        std::filesystem::path file;
    };
    // Static because the host's factory makes the object and the test holds it as a plain
    // IObserver. The list outlives a test, so it has to be cleared before use.
    static inline std::vector<Seen> seen;
};

TEST_F(TextModelTest, SavingAndClosingAreTold) {
    // The session's own observer interface is free in a bare host: lend it to the recorder.
    InterfacePtr<ISubject> subject(GetExecutionContextSession(), IID_ISUBJECT);
    ASSERT_TRUE(subject);
    Recorder::seen.clear();
    fHost.Model().RegisterFactory({kHostPluginID, 0xF4AF00, ImplementationFactory<Recorder>::Create,
                                   ImplementationFactory<Recorder>::Destroy, ImplementationFactory<Recorder>::Size,
                                   nullptr, nullptr, nullptr});
    fHost.Model().DefineClass({0xF4AF00, "Recorder", {{IID_IOBSERVER, 0xF4AF00}}});
    InterfacePtr<IPMUnknown> boss(fHost.Model().CreateObject(0xF4AF00));
    InterfacePtr<IObserver> observer(boss.get(), IID_IOBSERVER);
    subject->AttachObserver(observer.get(), IID_IDOCUMENTCOMMANDPROTOCOL);
    auto file = std::filesystem::temp_directory_path() / "bm-text-signal.json";
    std::string error;
    ASSERT_TRUE(GetDocumentList()->SaveDocument(fDocument, file, &error));
    GetDocumentList()->CloseDocument(fDocument);
    // The document is gone, so the fixture must not keep a pointer to it.
    fDocument = nullptr;
    subject->DetachObserver(observer.get(), IID_IDOCUMENTCOMMANDPROTOCOL);
    // One record for the save, then one for the close. Any other count stops the test here, which
    // keeps the indexing below in range.
    ASSERT_EQ(Recorder::seen.size(), 2u);
    EXPECT_EQ(Recorder::seen[0].change, kDocumentCommandDoneMessage);
    EXPECT_EQ(Recorder::seen[0].file, file);
    EXPECT_EQ(Recorder::seen[1].file, file);
    std::filesystem::remove(file);
}

// Records the text changes the columns tell.
class TextRecorder : public CObserver {
public:
    using CObserver::CObserver;
    void Update(MessageID change, ISubject*, PMIID protocol, void* by) override {
        // The pointer is kept as a sign that a sender was given and is not followed later, when
        // the command may no longer exist.
        if (change == kStoryTextChangedMessage && protocol == IID_ITEXTCHANGEPROTOCOL) seen.push_back(by);
    }
    static inline std::vector<void*> seen;
};

// A text command tells the observers of its story's columns; with none
// attached anywhere it looks nothing up, so the count of attached observers
// must follow attaching, detaching and a subject that goes with its document.
TEST_F(TextModelTest, TextCommandsTellTheColumnsObservers) {
    fHost.Model().RegisterFactory({kHostPluginID, 0xF4AF01, ImplementationFactory<TextRecorder>::Create,
                                   ImplementationFactory<TextRecorder>::Destroy,
                                   ImplementationFactory<TextRecorder>::Size, nullptr, nullptr, nullptr});
    fHost.Model().DefineClass({0xF4AF01, "TextRecorder", {{IID_IOBSERVER, 0xF4AF01}}});
    InterfacePtr<IPMUnknown> boss(fHost.Model().CreateObject(0xF4AF01));
    InterfacePtr<IObserver> observer(boss.get(), IID_IOBSERVER);
    const UIDRef item = Frame({0, 0, 100, 100}, u"abc");
    // The observer is attached to the first child in the column's hierarchy, not to the object
    // that Column returns, so there must be such a child.
    InterfacePtr<IHierarchy> column(Column(item), IID_IHIERARCHY);
    ASSERT_TRUE(column && column->GetChildCount() > 0);
    InterfacePtr<ISubject> subject{Instantiate<ISubject>({fDB, column->GetChildUID(0)})};
    ASSERT_TRUE(subject);
    // Later counts are compared with this one, so observers attached elsewhere do not upset the
    // test.
    const int32_t unobserved = ObserversAttached(IID_ITEXTCHANGEPROTOCOL);
    TextRecorder::seen.clear();
    subject->AttachObserver(observer.get(), IID_ITEXTCHANGEPROTOCOL);
    EXPECT_EQ(ObserversAttached(IID_ITEXTCHANGEPROTOCOL), unobserved + 1);
    auto model = Model(item);
    ASSERT_EQ(model->Insert(0, WideString(u"x")), kSuccess);
    ASSERT_EQ(TextRecorder::seen.size(), 1u);
    EXPECT_TRUE(TextRecorder::seen[0]);  // the command
    subject->DetachObserver(observer.get(), IID_ITEXTCHANGEPROTOCOL);
    EXPECT_EQ(ObserversAttached(IID_ITEXTCHANGEPROTOCOL), unobserved);
    ASSERT_EQ(model->Insert(0, WideString(u"y")), kSuccess);
    EXPECT_EQ(TextRecorder::seen.size(), 1u);
    subject->AttachObserver(observer.get(), IID_ITEXTCHANGEPROTOCOL);
    // The test drops its own pointers into the document before closing it. The observer is still
    // attached at that point, so the last check passes only if the count falls when the subject
    // goes, with no call to DetachObserver.
    subject.reset();
    column.reset();
    model.reset();
    GetDocumentList()->CloseDocument(fDocument);
    fDocument = nullptr;
    EXPECT_EQ(ObserversAttached(IID_ITEXTCHANGEPROTOCOL), unobserved);
}

}  // namespace
