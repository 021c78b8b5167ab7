// Marked text to footnotes and back: markers and separators, several notes
// in order, positions where no footnote may stand, a failure halfway.
#include "brindlemax/common/document/PageItemHelpers.h"
#include "brindlemax/common/document/TextFrameHelpers.h"
#include "brindlemax/texttools/footnotes/AnchoredFrames.h"
#include "brindlemax/texttools/footnotes/FootnoteText.h"
#include "host/commands/detail/CommandFailures.h"
#include "host/document/IObjectStyles.h"
#include "host/tables/detail/Tables.h"
#include "host/text/IAnchoredItems.h"
#include "host/text/IFootnotes.h"
#include "tests/brindlemax/texttools/TextToolsFixture.h"

namespace {

// Holds the helpers the conversion tests share: they run a conversion inside InSequence, pass its
// result through (the tests expect 0 for success, also when nothing matches, and 1 for a failure),
// and read the story back as plain UTF-16 text for comparison.
class FootnoteConversionTest : public TextToolsTest {
protected:
    // The returned pointer holds no reference of its own, as the InterfacePtr gives its reference
    // up on return. Use it only while the dialog is open.
    IPanelControlData* PanelOf(IDialog* d) {
        InterfacePtr<IPanelControlData> panel(d, IID_IPANELCONTROLDATA);
        return panel.get();  // the dialog keeps it
    }
    // The options sit on the document's root, so a separator set here outlives the frame in use
    // and stays for later notes until it is set again.
    void SetSeparator(const std::u16string& separator) {
        InterfacePtr<IFootnoteOptions> {
            Instantiate<IFootnoteOptions>({fDB, fDB->GetRootUID()})
            } -> SetSeparator(WideString(separator));
    }
    // Reads the primary thread, which ends with its own "\r". Footnote texts and table cells lie
    // in further threads of the same model, so they don't appear here. What shows in their place
    // is the reference or anchor character.
    std::u16string MainText(const UIDRef& frame) {
        return Model(frame)->GetText(0, Model(frame)->GetPrimaryStoryThreadSpan()).str();
    }
    // Returns the result of the conversion from marked text to notes. The default range of (-1,
    // -1) stands for the entire story.
    int32_t ToNotes(const UIDRef& frame, const std::u16string& start, const std::u16string& end, bool keep,
                    RangeData range = RangeData(-1, -1)) {
        // TotalLength spans the notes and cells as well as the main text, so a conversion without
        // an explicit range is offered those threads too.
        if (range.start < 0) range = RangeData(0, Model(frame)->TotalLength());
        return InSequence([&] {
            return ConvertMarkedRangeToFootnotes(Story(frame), range, kInvalidUIDRef, kInvalidUIDRef, WideString(start),
                                                 WideString(end), keep);
        });
    }
    // The reverse of ToNotes, over the entire story. The style, if given, is a character style
    // that goes on the restored text together with its markers; 0 leaves the text without one.
    int32_t ToMarked(const UIDRef& frame, const std::u16string& start, const std::u16string& end, UID style = 0) {
        return InSequence([&] {
            return ConvertRangeFootnotesToMarkedText(Model(frame).get(), RangeData(0, Model(frame)->TotalLength()),
                                                     style, WideString(start), WideString(end));
        });
    }
};

// Runs each case there and back with the same markers and separator, so one row checks the main
// text, the note texts and the restored text.
TEST_F(FootnoteConversionTest, MarkersAndSeparatorsGoToNotesAndBack) {
    struct Case {
        std::u16string text, start, end, separator;
        bool keep;
        std::u16string main;                // after conversion 1
        std::vector<std::u16string> notes;  // their texts
        std::u16string back;                // after conversion 2 with the same markers
    };
    // In the expected main text U+0004 is the footnote reference. With keep on, the markers move
    // into the note, and the way back adds a second pair: "a【x】b" gives the note "【x】" and then
    // "a【【x】】b". With an empty end marker the note stops before the "\r", which stays in the main
    // text. With both markers empty each paragraph leaves just a reference and its "\r".
    const Case cases[] = {
        {u"a【x】b【yy】c", u"【", u"】", u"\t", false, u"a\u0004b\u0004c\r", {u"x", u"yy"}, u"a【x】b【yy】c\r"},
        {u"a【x】b", u"【", u"】", u"\t", true, u"a\u0004b\r", {u"【x】"}, u"a【【x】】b\r"},
        {u"a(x)b[y]c", u"(", u")", u". ", false, u"a\u0004b[y]c\r", {u"x"}, u"a(x)b[y]c\r"},  // GREP-special
        {u"a.*x$b", u".*", u"$", u"\t", false, u"a\u0004b\r", {u"x"}, u"a.*x$b\r"},
        {u"ab※note\rc", u"※", u"", u"\t", false, u"ab\u0004\rc\r", {u"note"}, u"ab※note\rc\r"},  // to the paragraph end
        {u"one\rtwo", u"", u"", u"\t", false, u"\u0004\r\u0004\r", {u"one", u"two"}, u"one\rtwo\r"},  // every paragraph
        {u"aXXxYYb", u"XX", u"YY", u"::", false, u"a\u0004b\r", {u"x"}, u"aXXxYYb\r"},  // letters stay letters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(WideString(c.text).ToUTF8());
        // Must come before the conversion, since the notes are created with the separator in force
        // at that moment. The expected note texts contain neither the reference nor the separator.
        SetSeparator(c.separator);
        const UIDRef frame = Frame({0, 0, 300, 200}, c.text);
        ASSERT_EQ(ToNotes(frame, c.start, c.end, c.keep), 0);
        EXPECT_EQ(MainText(frame), c.main);
        EXPECT_EQ(Notes(frame), c.notes);
        ASSERT_EQ(ToMarked(frame, c.start, c.end), 0);
        EXPECT_EQ(Text(frame), c.back);
        // Removes the frame so that the next case starts without the text and notes of this one.
        DeletePageItem(frame);
    }
}

TEST_F(FootnoteConversionTest, ThreeNotesComeBackInOrderWithTheStyle) {
    const UIDRef frame = Frame({0, 0, 300, 200});
    // Each note goes in at index 0 and pushes the earlier references to the right, so inserting
    // "three", "two", "one" leaves them in the reading order one, two, three.
    for (const char16_t* note : {u"three", u"two", u"one"})
        Footnotes::InsertFootnote(Story(frame), 0, WideString(note));
    // Puts an unstyled character before the first reference, so the test can see whether the style
    // spills over to the left of the restored text.
    Model(frame)->DoInsert(0, TextScrap{WideString(u"A"), {}, {}});
    const UID style = TextStyles::CreateStyle(fDB, IID_ICHARSTYLEGROUPMANAGER, WideString("Note"));
    ASSERT_EQ(ToMarked(frame, u"<", u">", style), 0);
    EXPECT_EQ(Text(frame), u"A<one><two><three>\r");
    InterfacePtr<IAttributeStrand> chars(Model(frame).get(), IID_ICHARATTRSTRAND);
    EXPECT_EQ(chars->GetStyleUID(0), kInvalidUID);
    // "A" is at 0, "<one>" covers 1 to 5, "<two>" 6 to 10, "<three>" 11 to 17, and the final "\r"
    // is at 18. The style must therefore cover 1 to 17, markers included, and stop before the
    // paragraph end.
    for (int32_t i = 0; i < 19; ++i) EXPECT_EQ(chars->GetStyleUID(i), i >= 1 && i < 18 ? style : kInvalidUID) << i;
}

TEST_F(FootnoteConversionTest, NoNoteWhereNoneMayStandAndAFailureLeavesNothing) {
    // A caret finds nothing to convert: conversion 1 has no match, conversion 2 no note.
    const UIDRef frame = Frame({0, 0, 300, 200}, u"a[x]b[y]c");
    // Dump is the document's state as text. Comparing it shows that a run changed nothing at all,
    // which a comparison of the story text alone could not show.
    const std::string before = Dump();
    EXPECT_EQ(ToNotes(frame, u"[", u"]", false, RangeData(2, 2)), 0);
    EXPECT_EQ(ToMarked(frame, u"[", u"]"), 0);
    EXPECT_EQ(Dump(), before);
    // The second footnote command fails: the first note is rolled back too.
    CommandFailures::Set(kCreateFootnoteCmdBoss, 1);
    // The text has two marked places and so needs two footnote commands. The 1 passed to Set lets
    // the first succeed, so there is a finished note to take back when the next one fails.
    EXPECT_EQ(ToNotes(frame, u"[", u"]", false), 1);
    // The failure has to be lifted before the table part below, or a refusal there could come from
    // the injected failure instead of the position check.
    CommandFailures::Clear();
    EXPECT_EQ(Dump(), before);
    // Marked text in a table cell may not become a note.
    const UIDRef table = Tables::InsertTable(Story(frame), 0, 1, 1);
    int32_t cell = -1;
    // A cell's text is a thread of the same story model, so its start is an index into that model
    // and has to be looked up through the table's UID.
    Model(frame)->FindOwnedThread(table.GetUID(), 0, &cell, nullptr);
    Model(frame)->DoInsert(cell, TextScrap{WideString(u"[z]"), {}, {}});
    EXPECT_FALSE(CheckFootnotePosition(Model(frame).get(), cell));
    // Calls the single-range conversion directly on the three characters of "[z]", to show that it
    // refuses the position itself and does not depend on the caller having checked it.
    EXPECT_EQ(ConvertRangeToFootnote(Model(frame).get(), RangeData(cell, cell + 3)), 1);
}

// Text that the conversions take out of a group ruby shows the reading once,
// each part its share; references and markers take no ruby of their own.
TEST_F(FootnoteConversionTest, RubyShowsOnceOverTextTheConversionsMove) {
    // The readings string lists runs divided by "|", with a run's ruby after ":". "^" is the
    // footnote reference, "¶" a paragraph end, and the note's thread follows the main text.
    struct Case {
        const char* name;
        std::u16string text, reading;  // the reading over the whole text
        std::function<void(const UIDRef&)> convert;
        const char* readings;
    };
    // In the first case the note at index 4 splits seven characters and seven syllables into 4 and
    // 3. In the last, eleven characters have eleven shares parted by spaces, and the double spaces
    // give each marker an empty share. The four shares of "【注释】" are empty, x, y, empty; joined
    // they read " x y ", which is why the note's reading keeps its outer spaces.
    const Case cases[] = {
        {"a note whose reference stands inside a group, to marked text", u"中华人民共和国", u"a b c d e f g",
         [&](const UIDRef& frame) {
             ASSERT_TRUE(Footnotes::InsertFootnote(Story(frame), 4, WideString(u"注释")).ExistsInDB());
             EXPECT_EQ(RubyReadings(frame), "中华人民:a b c d|^|共和国:e f g|¶^\t注释¶");
             ASSERT_EQ(ToMarked(frame, u"【", u"】"), 0);
         },
         "中华人民:a b c d|【注释】|共和国:e f g|¶"},
        {"a note with ruby of its own, to marked text", u"中国", u"",
         [&](const UIDRef& frame) {
             ASSERT_TRUE(Footnotes::InsertFootnote(Story(frame), 2, WideString(u"注释")).ExistsInDB());
             // The note's thread is the last in the story, so the index before the total length is
             // its paragraph end, and the two characters ahead of that are "注释".
             const int32_t end = Model(frame)->TotalLength() - 1;
             GiveRuby(frame, end - 2, end, u"x y");
             ASSERT_EQ(ToMarked(frame, u"【", u"】"), 0);
         },
         "中国【|注释:x y|】¶"},
        {"marked text inside a group, to a note and back", u"中华人民【注释】共和国", u"a b c d  x y  e f g",
         [&](const UIDRef& frame) {
             ASSERT_EQ(ToNotes(frame, u"【", u"】", false), 0);
             EXPECT_EQ(RubyReadings(frame), "中华人民:a b c d|^|共和国:e f g|¶^\t|注释: x y |¶");
             ASSERT_EQ(ToMarked(frame, u"【", u"】"), 0);
         },
         "中华人民:a b c d|【|注释: x y |】|共和国:e f g|¶"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const UIDRef frame = Frame({0, 0, 300, 200}, c.text);
        // A case with an empty reading gets an empty range, so its text starts without ruby and
        // any ruby in the result comes from the note.
        GiveRuby(frame, 0, c.reading.empty() ? 0 : int32_t(c.text.size()), c.reading);
        const std::string before = Dump();
        // The conversions may record several steps, so the loop below undoes down to this count
        // instead of undoing once.
        const int32_t steps = UndoHistory::StepCount();
        // A failed ASSERT in the lambda leaves just the lambda. The checks and the undo below
        // still run, and the next case starts from a clean document.
        c.convert(frame);
        EXPECT_EQ(RubyReadings(frame), c.readings);
        while (UndoHistory::StepCount() > steps) ASSERT_TRUE(UndoHistory::Undo());
        EXPECT_EQ(Dump(), before);
        DeletePageItem(frame);
    }
}

// Adds anchored text frames to the helpers. fStyle marks the frames a conversion should pick up;
// fOther marks those it should leave, and also serves as the template style on the way back, where
// it differs from the frames' first style.
class AnchoredFrameConversionTest : public FootnoteConversionTest {
protected:
    void SetUp() override {
        FootnoteConversionTest::SetUp();
        fStyle = CreateObjectStyle(fDB, WideString("Note")).GetUID();
        fOther = CreateObjectStyle(fDB, WideString("Other")).GetUID();
    }
    // Makes an empty text frame with the style applied. It is used in two ways: as the pattern
    // handed to a conversion, and in AnchorFrame as the very frame that gets anchored.
    UIDRef Template(UID style) {
        UIDRef frame;
        EXPECT_EQ(CreateTextFrame(UIDRef(fDB, kInvalidUID), &frame, PMRect(0, 0, 100, 100), 1, 1, 0, 1), kSuccess);
        EXPECT_EQ(ApplyObjectStyle(UIDList(frame), style), kSuccess);
        return frame;
    }
    // The text of the frame anchored at the index, without its end mark.
    std::u16string AnchoredText(const UIDRef& frame, int32_t index) {
        const UIDRef item = AnchoredItems::ItemAt(Story(frame), index);
        InterfacePtr<ITextModel> text{Instantiate<ITextModel>(GetFrameStoryRange(item))};
        return text ? text->GetText(0, text->TotalLength() - 1).str() : u"<none>";
    }
    // Anchors a new text frame of the style, holding the text, at the index.
    UIDRef AnchorFrame(const UIDRef& frame, int32_t index, UID style, const std::u16string& text) {
        UIDRef item = Template(style);
        Model(item)->DoInsert(0, TextScrap{WideString(text), {}, {}});
        EXPECT_TRUE(AnchoredItems::AnchorItem(Story(frame), index, item).ExistsInDB());
        return item;
    }
    UID fStyle = kInvalidUID, fOther = kInvalidUID;
};

// Runs the same text with move on and off: moving takes the marked text out of the story, copying
// leaves it behind the new anchor with its markers.
TEST_F(AnchoredFrameConversionTest, MarkedTextGoesIntoAnchoredFramesByMoveOrCopy) {
    for (bool move : {true, false}) {
        SCOPED_TRACE(move);
        const UIDRef frame = Frame({0, 0, 300, 200}, u"a[x]b[yy]c");
        const UIDRef tmpl = Template(fStyle);
        ASSERT_EQ(InSequence([&] {
                      return ConvertMarkedStoryToFrames(tmpl, Story(frame), kInvalidUIDRef, kInvalidUIDRef,
                                                        WideString(u"["), WideString(u"]"), 0, move);
                  }),
                  0);
        EXPECT_EQ(MainText(frame), move ? u"a\uFFFCb\uFFFCc\r" : u"a\uFFFC[x]b\uFFFC[yy]c\r");
        EXPECT_EQ(AnchoredText(frame, 1), u"x");
        // After a move the anchors are at 1 and 3. After a copy the text is "a", anchor, "[x]",
        // "b", anchor, so the second anchor is at 1 + 3 + 1 + 1 = 6.
        EXPECT_EQ(AnchoredText(frame, move ? 3 : 6), u"yy");
        InterfacePtr<IAppliedObjectStyle> applied{
            Instantiate<IAppliedObjectStyle>(AnchoredItems::ItemAt(Story(frame), 1))};
        EXPECT_EQ(applied->GetAppliedStyle(), fStyle);
        // Deleting the anchor deletes the frame and its story.
        const UIDRef item = AnchoredItems::ItemAt(Story(frame), 1);
        // Both references are taken before the deletion, because once the anchor character is gone
        // ItemAt has nothing to find them by.
        const UIDRef itemStory = GetFrameStoryRange(item);
        InSequence([&] { return Model(frame)->Delete(1, 1); });
        EXPECT_FALSE(item.ExistsInDB());
        EXPECT_FALSE(itemStory.ExistsInDB());
        DeletePageItem(frame);
        DeletePageItem(tmpl);
    }
}

TEST_F(AnchoredFrameConversionTest, FramesOfTheStyleBecomeFootnotesAndBack) {
    const UIDRef frame = Frame({0, 0, 300, 200}, u"abcd");
    // Anchoring from the highest index down keeps the lower indices valid. The three frames end up
    // at 1, 3 and 5, and the rectangle then goes in at 7, after "d".
    AnchorFrame(frame, 3, fStyle, u"\U00020000!");  // a character beyond U+FFFF, whole
    AnchorFrame(frame, 2, fOther, u"other");
    AnchorFrame(frame, 1, fStyle, u"one");
    // Not a text frame, though of the style.
    const UIDRef rect = Rect({0, 0, 10, 10});
    ASSERT_EQ(ApplyObjectStyle(UIDList(rect), fStyle), kSuccess);
    ASSERT_TRUE(AnchoredItems::AnchorItem(Story(frame), 7, rect).ExistsInDB());
    // "a" one "b" other "c" U+20000! "d" rectangle
    ASSERT_EQ(InSequence([&] { return ConvertRangeFramesToFootnotes(Story(frame), RangeData(0, 100), fStyle); }), 0);
    // The references replace the anchors at 1 and 5 one for one, so the indices of the other items
    // do not shift. The story has 9 characters at that point, so the range up to 100 also checks
    // that an end beyond the text is accepted.
    EXPECT_EQ(MainText(frame), u"a\u0004b\uFFFCc\u0004d\uFFFC\r");
    EXPECT_EQ(AnchoredItems::ItemAt(Story(frame), 7), rect);
    EXPECT_EQ(Notes(frame), (std::vector<std::u16string>{u"one", u"\U00020000!"}));
    EXPECT_EQ(AnchoredText(frame, 3), u"other");

    const UIDRef tmpl = Template(fOther);
    // This direction takes no style to look for: both notes become frames, while the frames
    // already anchored at 3 and 7 stay where they are.
    ASSERT_EQ(InSequence([&] { return ConvertRangeFootnotesToFrames(Story(frame), tmpl, RangeData(0, 100)); }), 0);
    EXPECT_EQ(MainText(frame), u"a\uFFFCb\uFFFCc\uFFFCd\uFFFC\r");
    EXPECT_EQ(AnchoredText(frame, 1), u"one");
    EXPECT_EQ(AnchoredText(frame, 5), u"\U00020000!");
    EXPECT_TRUE(Footnotes::StoryFootnotes(Story(frame)).empty());
    // One thread left means that the notes' own threads went away with their references.
    EXPECT_EQ(Model(frame)->GetThreadCount(), 1);
}

// Notes made before the separator changed are cut where their text begins.
TEST_F(AnchoredFrameConversionTest, NotesMadeBeforeTheSeparatorChangedComeBackWhole) {
    // The numbers are those of the dialog's conversions: 2 turns notes into marked text, 5 turns
    // them into anchored frames.
    for (const int32_t conversion : {2, 5}) {
        SCOPED_TRACE(conversion);
        const UIDRef frame = Frame({0, 0, 300, 200}, u"Alpha");
        Footnotes::InsertFootnote(Story(frame), 5, WideString(u"First note"));
        // The note already holds a one-character tab, while the separator is now two characters
        // long. Cutting by the new length would take the "F" as well and give "irst note".
        SetSeparator(u". ");
        const UIDRef tmpl = Template(fStyle);
        if (conversion == 2) {
            ASSERT_EQ(ToMarked(frame, u"[", u"]"), 0);
            EXPECT_EQ(Text(frame), u"Alpha[First note]\r");
        } else {
            ASSERT_EQ(InSequence([&] { return ConvertRangeFootnotesToFrames(Story(frame), tmpl, RangeData(0, 100)); }),
                      0);
            EXPECT_EQ(AnchoredText(frame, 5), u"First note");
        }
        // Without the tab back in place, the second round would create its note with ". " from the
        // start and no longer test a changed separator.
        SetSeparator(u"\t");
        DeletePageItem(frame);
        DeletePageItem(tmpl);
    }
}

// Drives the same conversions through the dialog, which adds the choice of scope, the default
// settings and the grouping into one undo step.
class FootnotesDialogTest : public AnchoredFrameConversionTest {
protected:
    // Opens the dialog on the conversion's panel with its radio on.
    IDialog* OpenOn(int32_t conversion) {
        IDialog* d = Open(kBrindlemaxFootnotesDialogRsrcID);
        EXPECT_NE(d, nullptr);
        if (!d) return nullptr;
        const WidgetID radios[] = {
            kBrindlemaxFootnotesMarkedToNotesRadioWidgetID, kBrindlemaxFootnotesNotesToMarkedRadioWidgetID,
            kBrindlemaxFootnotesMarkedToFramesRadioWidgetID, kBrindlemaxFootnotesFramesToNotesRadioWidgetID,
            kBrindlemaxFootnotesNotesToFramesRadioWidgetID};
        EXPECT_DONE(uidriver::PickTreeRow(d, kSelectionListWidgetID, conversion - 1));
        EXPECT_DONE(uidriver::Click(d, radios[conversion - 1]));
        return d;
    }
    void Markers(IDialog* d, WidgetID start, WidgetID end, const char* a, const char* b) {
        EXPECT_DONE(uidriver::SetText(d, start, a));
        EXPECT_DONE(uidriver::SetText(d, end, b));
    }
};

// Checks the defaults first, then that a panel's fields accept input only while its own radio is
// on.
TEST_F(FootnotesDialogTest, OpensOnConversionOneAndSwitchesItsControls) {
    IDialog* d = Open(kBrindlemaxFootnotesDialogRsrcID);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(Usable(d, kBrindlemaxFootnotes1StartMarkerWidgetID));
    EXPECT_TRUE(GetWidgetBool(PanelOf(d), kBrindlemaxFootnotes1DropMarkersRadioWidgetID));
    EXPECT_TRUE(GetWidgetBool(PanelOf(d), kBrindlemaxFootnotes1ScopeDocumentRadioWidgetID));
    EXPECT_FALSE(Usable(d, kBrindlemaxFootnotes1ParaStyleListWidgetID));
    EXPECT_DONE(uidriver::Click(d, kBrindlemaxFootnotes1ParaStyleCheckWidgetID));
    EXPECT_TRUE(Usable(d, kBrindlemaxFootnotes1ParaStyleListWidgetID));
    ASSERT_DONE(uidriver::PickTreeRow(d, kSelectionListWidgetID, 2));
    EXPECT_REFUSED(uidriver::SetText(d, kBrindlemaxFootnotes3StartMarkerWidgetID, "x"), "disabled");
    ASSERT_DONE(uidriver::Click(d, kBrindlemaxFootnotesMarkedToFramesRadioWidgetID));
    EXPECT_DONE(uidriver::SetText(d, kBrindlemaxFootnotes3StartMarkerWidgetID, "x"));
    EXPECT_TRUE(GetWidgetBool(PanelOf(d), kBrindlemaxFootnotes3MoveTextCheckWidgetID));
    // The radios exclude one another although they sit on different panels, so turning on
    // conversion 3 turns off conversion 1 and disables its fields, as the last refusal shows.
    EXPECT_FALSE(GetWidgetBool(PanelOf(d), kBrindlemaxFootnotesMarkedToNotesRadioWidgetID));
    ASSERT_DONE(uidriver::PickTreeRow(d, kSelectionListWidgetID, 0));
    EXPECT_REFUSED(uidriver::SetText(d, kBrindlemaxFootnotes1StartMarkerWidgetID, "x"), "disabled");
    ASSERT_DONE(uidriver::PressCancel(d));
}

TEST_F(FootnotesDialogTest, ConversionOneIsOneStepAndSkipsMasterStoriesOnlyInTheDocument) {
    const UIDRef master = AddMasterSpread(GetDocumentRef(fDB), 1, WideString("A-Master"));
    // The master story carries a marked text of its own, so a document run that wrongly included
    // it would show in the text below.
    const UIDRef folio = FrameOn(master, {10, 10, 60, 30}, u"m[1]");
    const UIDRef frame = Frame({0, 0, 300, 200}, u"a[x]b");
    const std::string before = Dump();
    IDialog* d = OpenOn(1);
    Markers(d, kBrindlemaxFootnotes1StartMarkerWidgetID, kBrindlemaxFootnotes1EndMarkerWidgetID, "[", "]");
    ASSERT_DONE(uidriver::PressOK(d));
    EXPECT_EQ(MainText(frame), u"a\u0004b\r");
    EXPECT_EQ(MainText(folio), u"m[1]\r");
    EXPECT_EQ(UndoHistory::LastStepName().GetUTF8String(), "Footnotes OP");
    // A single undo has to restore the full state, which proves that the run recorded one step.
    ASSERT_TRUE(UndoHistory::Undo());
    EXPECT_EQ(Dump(), before);
    // The story scope takes the selection's story, master or not; a caret fails the selection scope.
    GetSelectionState()->SelectText(Story(folio), RangeData(1, 1));
    d = OpenOn(1);
    Markers(d, kBrindlemaxFootnotes1StartMarkerWidgetID, kBrindlemaxFootnotes1EndMarkerWidgetID, "[", "]");
    ASSERT_DONE(uidriver::Click(d, kBrindlemaxFootnotes1ScopeSelectionRadioWidgetID));
    // The run button leaves the dialog open, so the same dialog can go on with another scope after
    // the refused run.
    ASSERT_DONE(uidriver::Click(d, kBrindlemaxFootnotesRunButtonWidgetID));
    EXPECT_EQ(Dump(), before);
    ASSERT_DONE(uidriver::Click(d, kBrindlemaxFootnotes1ScopeStoryRadioWidgetID));
    ASSERT_DONE(uidriver::PressOK(d));
    EXPECT_EQ(MainText(folio), u"m\u0004\r");
    EXPECT_EQ(MainText(frame), u"a[x]b\r");
}

// The document scope covers the table cells and footnotes of each story:
// marked text there becomes anchored frames (3), while no footnote is made
// where none may stand (1, 4): that text and those frames stay as they are,
// and the rest is converted.
TEST_F(FootnotesDialogTest, TheDocumentScopeCoversCellsAndFootnotes) {
    UIDRef table;
    const UIDRef frame = FrameWithNoteAndCell(u"a[x]b", 5, u"[n]", 6, u"[c]", &table);
    int32_t cell = -1;
    // Looks the cell up again at each call, because a conversion changes the length of the threads
    // before it and moves its start. The last character of the span is the end mark and is left
    // out.
    auto cellText = [&] {
        int32_t start = -1, span = 0;
        Model(frame)->FindOwnedThread(table.GetUID(), 0, &start, &span);
        return Model(frame)->GetText(start, span - 1).str();
    };
    const std::string before = Dump();

    IDialog* d = OpenOn(1);
    Markers(d, kBrindlemaxFootnotes1StartMarkerWidgetID, kBrindlemaxFootnotes1EndMarkerWidgetID, "[", "]");
    ASSERT_DONE(uidriver::PressOK(d));
    // The new reference stands at 1 and the note that was there before at 3. U+FFFC here is the
    // table's anchor.
    EXPECT_EQ(MainText(frame), u"a\u0004b\u0004\uFFFC\r");
    EXPECT_EQ(Notes(frame), (std::vector<std::u16string>{u"x", u"[n]"}));
    EXPECT_EQ(cellText(), u"[c]");
    ASSERT_TRUE(UndoHistory::Undo());
    EXPECT_EQ(Dump(), before);

    d = OpenOn(3);
    Markers(d, kBrindlemaxFootnotes3StartMarkerWidgetID, kBrindlemaxFootnotes3EndMarkerWidgetID, "[", "]");
    ASSERT_DONE(uidriver::PressOK(d));
    EXPECT_EQ(MainText(frame), u"a\uFFFCb\u0004\uFFFC\r");
    EXPECT_EQ(Notes(frame), std::vector<std::u16string>{u"\uFFFC"});
    EXPECT_EQ(cellText(), u"\uFFFC");
    // The note's thread begins right after the primary one and opens with the reference and the
    // tab. With a primary span of 6, the anchor in the note is at 6 + 2 = 8.
    const int32_t inNote = Model(frame)->GetPrimaryStoryThreadSpan() + 2;
    Model(frame)->FindOwnedThread(table.GetUID(), 0, &cell, nullptr);
    const std::pair<int32_t, std::u16string> anchored[] = {{1, u"x"}, {inNote, u"n"}, {cell, u"c"}};
    for (const auto& [at, text] : anchored) EXPECT_EQ(AnchoredText(frame, at), text) << at;

    // Runs on the result of conversion 3 without undoing it, so there is a frame in the main text,
    // one in a note and one in a cell. The first alone may become a footnote.
    d = OpenOn(4);
    ASSERT_DONE(uidriver::PressOK(d));
    EXPECT_EQ(MainText(frame), u"a\u0004b\u0004\uFFFC\r");
    EXPECT_EQ(Notes(frame), (std::vector<std::u16string>{u"x", u"\uFFFC"}));
    EXPECT_EQ(cellText(), u"\uFFFC");
}

TEST_F(FootnotesDialogTest, KeptMarkersInTheDocumentConvertEachStoryOnceAndLeaveNoTemplate) {
    const UIDRef frame = Frame({0, 0, 300, 200}, u"a[x]b");
    const int32_t stories = StoryCount();
    IDialog* d = OpenOn(3);
    Markers(d, kBrindlemaxFootnotes3StartMarkerWidgetID, kBrindlemaxFootnotes3EndMarkerWidgetID, "[", "]");
    ASSERT_DONE(uidriver::Click(d, kBrindlemaxFootnotes3KeepMarkersRadioWidgetID));
    ASSERT_DONE(uidriver::PressOK(d));
    EXPECT_EQ(MainText(frame), u"a\uFFFCb\r");
    // The new frame's story contains "[x]" and would match again if the run also visited stories
    // it had just made. The text would then be an anchor instead of "[x]".
    EXPECT_EQ(AnchoredText(frame, 1), u"[x]");
    EXPECT_EQ(StoryCount(), stories + 1);  // the anchored frame's; no template left
    // The frames' style and the one chosen first are both "[None]": to a note and back.
    d = OpenOn(4);
    ASSERT_DONE(uidriver::PressOK(d));
    EXPECT_EQ(MainText(frame), u"a\u0004b\r");
    EXPECT_EQ(Notes(frame), std::vector<std::u16string>{u"[x]"});
    // A footnote is a thread of its parent story, so turning the frame into a note brings the
    // story count back to where it began.
    EXPECT_EQ(StoryCount(), stories);
    d = OpenOn(5);
    ASSERT_DONE(uidriver::PressOK(d));
    EXPECT_EQ(MainText(frame), u"a\uFFFCb\r");
    EXPECT_EQ(AnchoredText(frame, 1), u"[x]");
    EXPECT_EQ(StoryCount(), stories + 1);
}

}  // namespace

// A long run shows its bar to the end; a cancel anywhere on the way takes the
// whole conversion back, in both directions.
TEST_F(FootnotesDialogTest, ConversionsShowTheirBarAndACancelTakesEverythingBack) {
    std::u16string text;
    // 400 paragraphs with one marked text each, enough notes for a cancel at 250 to fall well
    // inside the run.
    for (int k = 0; k < 400; ++k) text += u"text [note " + std::u16string(1, char16_t(u'a' + k % 26)) + u"] more\r";
    const UIDRef frame = Frame({0, 0, 300, 200}, text);
    const std::string marked = Dump();
    const int32_t steps = UndoHistory::StepCount();
    struct Case {
        int32_t conversion;
        const char* bar;
    };
    // The order matters: conversion 2 works on the 400 notes that the completed run of conversion
    // 1 leaves behind.
    for (const Case c : {Case{1, "footnotes"}, Case{2, "range"}}) {
        SCOPED_TRACE(c.bar);
        const WidgetID start =
            c.conversion == 1 ? kBrindlemaxFootnotes1StartMarkerWidgetID : kBrindlemaxFootnotes2StartMarkerWidgetID;
        const WidgetID end =
            c.conversion == 1 ? kBrindlemaxFootnotes1EndMarkerWidgetID : kBrindlemaxFootnotes2EndMarkerWidgetID;
        // Taken anew in each round, since the second starts from notes and not from marked text.
        const std::string before = Dump();
        ProgressBars::Clear();
        ProgressBars::CancelAt(PMString(c.bar), 250);
        IDialog* d = OpenOn(c.conversion);
        Markers(d, start, end, "[", "]");
        ASSERT_DONE(uidriver::PressOK(d));
        EXPECT_EQ(Dump(), before);
        const std::vector<ProgressRecord> bars = ProgressBars::Shown();
        ASSERT_EQ(bars.size(), 2u);  // the document's stories, then the notes of the story
        EXPECT_EQ(bars[1].title.GetUTF8String(), c.bar);
        EXPECT_TRUE(bars[1].cancelled);
        // Position 250 was reached, so many notes had already been converted when the cancel came,
        // and the comparison above shows that they were taken back.
        EXPECT_EQ(bars[1].lastPosition, 250);
        // Without a cancel the bar runs over every note.
        ProgressBars::Clear();
        d = OpenOn(c.conversion);
        Markers(d, start, end, "[", "]");
        ASSERT_DONE(uidriver::PressOK(d));
        ASSERT_EQ(ProgressBars::Shown().size(), 2u);
        // Positions count from 0, so 400 notes end at 399.
        EXPECT_EQ(ProgressBars::Shown()[1].lastPosition, 399);
        EXPECT_EQ(Notes(frame).size(), c.conversion == 1 ? 400u : 0u);
    }
    EXPECT_EQ(Dump(), marked);
    // Two completed runs give two steps; the cancelled runs leave none in the history.
    EXPECT_EQ(UndoHistory::StepCount(), steps + 2);
}
