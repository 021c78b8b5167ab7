// The strokes dialog driven as a user would, one scenario a row: the
// frames it leaves (marked items), their text and attributes, the alerts,
// and what the preview's roll-backs restore.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "brindlemax/annotation/strokes/StrokesDialog.h"
#include "brindlemax/common/WidgetHelpers.h"
#include "brindlemax/common/document/PageItemHelpers.h"
#include "host/alerts/CAlert.h"
#include "host/alerts/detail/AlertLog.h"
#include "host/document/detail/DocumentBuilder.h"
#include "host/text/ITextStyles.h"
#include "host/ui/detail/UIDriver.h"
#include "tests/brindlemax/annotation/strokes/StrokesFixture.h"
#include "tests/support/DriverChecks.h"

namespace {

const std::string kNoScope = "选择具体文本\\文本框，或者文本样式后重试";
const std::string kSameStyle = "不允许应用段落样式与查找段落样式相同";

// Adds what the tests read back after driving the dialog: the frames that carry the strokes mark,
// the alert messages and the text attributes of a frame. The loop tests run many dialogs against
// one document, so state left by one round is visible to the next unless it is removed.
class StrokesDialog : public StrokesTest {
protected:
    void SetUp() override {
        StrokesTest::SetUp();
        AlertLog::Clear();
    }
    IDialog* Open() {
        IDialog* dialog = uidriver::OpenDialog(kBrindlemaxPluginID, kBrindlemaxStrokesDialogRsrcID);
        // A function that returns a value cannot use gtest's ASSERT macros, so a missing dialog is
        // only recorded here and null is handed on.
        EXPECT_TRUE(dialog);
        return dialog;
    }
    // Collects anew from the document at each call, so it reflects what a preview, Cancel or
    // deletion has just done; a list taken earlier may name items that are gone.
    UIDList Marked() {
        UIDList items(fDB);
        CollectMarkedItems(kBrindlemaxStrokesMarkKey, items);
        return items;
    }
    std::vector<std::string> Alerts() {
        std::vector<std::string> out;
        for (const AlertRecord& a : AlertLog::Alerts()) out.push_back(a.message.GetUTF8String());
        return out;
    }
    // The attribute in force on the first character of a frame's text.
    std::optional<TextAttrValue> On(const UIDRef& frame, ClassID cls) {
        InterfacePtr<ITextScanner> scanner{Instantiate<ITextScanner>(Story(frame))};
        return scanner->GetAttributeAt(cls, 0);
    }
    // The frame whose text is the character's stages in the font; kInvalidUIDRef for none.
    UIDRef FrameFor(const UIDList& frames, uint32_t c, const char* font = "tracefontbrush1-Regular") {
        // The whole text is compared, so a frame with one stage missing or in the other font does
        // not match. For a character whose count is 0 the expected text is just the closing
        // return, and the first empty frame would be returned.
        const int32_t n = LookUpStrokeCount(UTF32TextChar(c));
        for (int32_t i = 0; i < frames.Length(); ++i)
            if (Text(frames.GetRef(i)) == StageText(c, n, font) + u"\r") return frames.GetRef(i);
        return kInvalidUIDRef;
    }
    UID ParaStyle(const char* name) {
        return TextStyles::CreateStyle(fDB, IID_IPARASTYLEGROUPMANAGER, WideString(name));
    }
    UID CharStyle(const char* name) {
        return TextStyles::CreateStyle(fDB, IID_ICHARSTYLEGROUPMANAGER, WideString(name));
    }
};

using Driver = std::function<void(IDialog*)>;

// One row of the table below. The loop builds the two source frames, runs setUp, opens the dialog,
// hands it to drive and then compares the frames and alerts. A drive has to end with the dialog
// closed, because the loop fails a row that leaves it open.
struct Scenario {
    const char* name;
    std::function<void()> setUp;  // the document and selection before the dialog
    Driver drive;                 // what the user does, OK or Cancel included
    size_t frames;                // marked frames left
    std::vector<std::string> alerts;
    std::function<void(const UIDList&)> check = nullptr;
};

TEST_F(StrokesDialog, Scenarios) {
    // The lambdas capture these by reference. The table is built once, before the loop gives them
    // their values, so a copy would keep the initial values of this moment.
    UIDRef source, second;
    UID findPara = kInvalidUID, findChar = kInvalidUID;
    auto selectText = [&](int32_t start, int32_t end) { GetSelectionState()->SelectText(Story(source), {start, end}); };
    auto click = [](WidgetID w) { return [w](IDialog* d) { ASSERT_DONE(uidriver::Click(d, w)); }; };
    auto seq = [](std::initializer_list<Driver> steps) {
        // The steps are copied into a vector because the array behind an initializer_list is gone
        // once the call ends, while the returned driver runs much later.
        std::vector<Driver> all(steps);
        return [all](IDialog* d) {
            for (const Driver& s : all) s(d);
        };
    };
    const Driver ok = [](IDialog* d) { ASSERT_DONE(uidriver::PressOK(d)); };
    const Driver cancel = [](IDialog* d) { ASSERT_DONE(uidriver::PressCancel(d)); };
    const Driver preview = click(kBrindlemaxStrokesPreviewWidgetID);
    const Driver both = seq({click(kBrindlemaxStrokesBGCheckWidgetID), click(kBrindlemaxStrokesFTCheckWidgetID)});
    auto chooseStyle = [](WidgetID list, int32_t index) {
        return [=](IDialog* d) { ASSERT_DONE(uidriver::SelectDropDown(d, list, index)); };
    };
    auto type = [](WidgetID w, const char* text) {
        return [=](IDialog* d) { ASSERT_DONE(uidriver::SetText(d, w, text)); };
    };
    std::string before;
    std::vector<PMRect> boundsBefore;
    // Records the frames' boxes in the order in which the mark collects them; the check after the
    // set switch pairs old and new boxes by that index.
    auto keepBounds = [&](IDialog*) {
        boundsBefore.clear();
        for (int32_t i = 0; i < Marked().Length(); ++i) boundsBefore.push_back(GetItemBounds(Marked().GetRef(i), 0));
    };

    // The shared story is A中文B, a return and 天; the selection 0 to 4 therefore holds two
    // ideographs, and 0 to 1 just the A. A selection without ideographs ends with no frames and no
    // alert, unlike having nothing to search at all, which raises kNoScope.
    const Scenario scenarios[] = {
        {"nothing selected, with the preview", [] {}, seq({preview, ok}), 0, {kNoScope}},
        {"a selection without ideographs", [&] { selectText(0, 1); }, ok, 0, {}},
        {"a selection: one frame an ideograph, both adornments on its stages",
         [&] { selectText(0, 4); },
         seq({both, ok}),
         2,
         {},
         [&](const UIDList& frames) {
             for (int32_t i = 0; i < frames.Length(); ++i) {
                 EXPECT_EQ(On(frames.GetRef(i), kBrindlemaxStrokesBGOnAttrBoss), TextAttrValue(true));
                 EXPECT_EQ(On(frames.GetRef(i), kBrindlemaxStrokesFTOnAttrBoss), TextAttrValue(true));
                 EXPECT_EQ(FontOf(frames.GetRef(i)), "tracefontbrush1-Regular");
             }
             // The string attributes name the ideograph a frame belongs to. A set is used because
             // the order of the frames is not what is tested; A and B must not turn up in it.
             std::set<std::u16string> sources;
             for (int32_t i = 0; i < frames.Length(); ++i) {
                 const auto bg = On(frames.GetRef(i), kBrindlemaxStrokesBGStringAttrBoss);
                 EXPECT_EQ(bg, On(frames.GetRef(i), kBrindlemaxStrokesFTStringAttrBoss));
                 if (bg) sources.insert(std::get<WideString>(*bg).str());
             }
             EXPECT_EQ(sources, (std::set<std::u16string>{u"\u4e2d", u"\u6587"}));
         }},
        {"a selection narrowed by a find paragraph style",
         [&] {
             findPara = ParaStyle("Find");
             // Only the paragraph that holds position 0 gets the style. The selection takes in
             // three ideographs, but 天 is in the unstyled second paragraph, which leaves 中 and 文.
             ASSERT_EQ(Model(source)->ApplyAttributes({0, 1}, {}, findPara, 1), kSuccess);  // the first paragraph
             selectText(0, Model(source)->TotalLength() - 1);
         },
         seq({click(kBrindlemaxStrokesFindParaStyleCheckWidgetID),
              chooseStyle(kBrindlemaxStrokesFindParaStyleListWidgetID, 2), ok}),
         2,
         {}},
        {"two frames of one story, each with the text it shows",
         [&] {
             // 中文 fit the first frame, 天上 go on in the second.
             source = Frame({0, 400, 30, 420}, u"\u4e2d\u6587\u5929\u4e0a");
             // Assigning to source and second drops the loop's own frames from the row, though
             // they stay on the spread; being unselected, they add no stroke frames.
             second = Frame({0, 500, 300, 600});
             ASSERT_EQ(Utils<ITextUtils>()->LinkFrames({fDB, TF(source)}, {fDB, TF(second)}, 0), kSuccess);
             // The story has four ideographs, but selecting only the second frame limits the
             // search to the part of the story which that frame shows.
             Select({second});
         },
         ok,
         2,
         {},
         [&](const UIDList& frames) {
             for (uint32_t c : {0x5929u, 0x4E0Au}) EXPECT_NE(FrameFor(frames, c), kInvalidUIDRef) << std::hex << c;
         }},
        {"both frames of the story",
         [&] {
             source = Frame({0, 400, 30, 420}, u"\u4e2d\u6587\u5929\u4e0a");
             second = Frame({0, 500, 300, 600});
             ASSERT_EQ(Utils<ITextUtils>()->LinkFrames({fDB, TF(source)}, {fDB, TF(second)}, 0), kSuccess);
             Select({source, second});
         },
         ok,
         4,
         {}},
        {"a find character style over all stories",
         [&] {
             findChar = CharStyle("Marked");
             // Nothing is selected here, yet there is no alert: the find style is itself a scope.
             // It sits on the single character of the second frame, so one stroke frame is made
             // although the first story has three more ideographs.
             ASSERT_EQ(Model(second)->ApplyAttributes({0, 1}, {}, findChar, 0), kSuccess);
         },
         seq({click(kBrindlemaxStrokesFindCharStyleCheckWidgetID),
              chooseStyle(kBrindlemaxStrokesFindCharStyleListWidgetID, 1), ok}),
         1,
         {}},
        {"the frame style equal to the find style",
         [&] {
             // Index 2 is chosen in both lists, so the style searched for would also be given to
             // the frames. The row expects an alert and no frames, and also a closed dialog,
             // unlike the refusal of an invalid value, which keeps it open.
             findPara = ParaStyle("Find");
             selectText(0, 4);
         },
         seq({click(kBrindlemaxStrokesFindParaStyleCheckWidgetID),
              chooseStyle(kBrindlemaxStrokesFindParaStyleListWidgetID, 2),
              chooseStyle(kBrindlemaxStrokesFrameParaStyleListWidgetID, 2), ok}),
         0,
         {kSameStyle}},
        {"\"100%\" to \"100\" changes nothing in the preview",
         [&] { selectText(0, 4); },
         seq({click(kBrindlemaxStrokesBGCheckWidgetID), preview, [&](IDialog*) { before = Dump(); },
              type(kBrindlemaxStrokesBGTintWidgetID, "100"), [&](IDialog*) { EXPECT_EQ(Dump(), before); }, ok}),
         2,
         {}},
        {"preview then Cancel leaves the document as it was",
         [&] {
             selectText(0, 4);
             before = Dump();
         },
         seq({both, preview, [&](IDialog*) { EXPECT_NE(Dump(), before); }, cancel,
              [&](IDialog*) { EXPECT_EQ(Dump(), before); }}),
         0,
         {}},
        {"a set switch in the preview keeps the geometry and the adornments",
         [&] { selectText(0, 4); },
         seq({both, preview, keepBounds, click(kBrindlemaxStrokesSongSetRadioWidgetID), ok}),
         2,
         {},
         [&](const UIDList& frames) {
             for (int32_t i = 0; i < frames.Length(); ++i) {
                 EXPECT_EQ(GetItemBounds(frames.GetRef(i), 0), boundsBefore[size_t(i)]);
                 EXPECT_EQ(FontOf(frames.GetRef(i)), "tracefontserif1-Regular");
                 EXPECT_EQ(On(frames.GetRef(i), kBrindlemaxStrokesBGOnAttrBoss), TextAttrValue(true));
                 EXPECT_EQ(On(frames.GetRef(i), kBrindlemaxStrokesFTOnAttrBoss), TextAttrValue(true));
             }
             EXPECT_NE(FrameFor(frames, 0x4E2D, "tracefontserif1-Regular"), kInvalidUIDRef);
         }},
        {"the height switch turns the frames below their glyphs",
         [&] { selectText(0, 4); },
         seq({preview, click(kBrindlemaxStrokesHeightRadioWidgetID), ok}),
         2,
         {},
         [&](const UIDList& frames) {
             const UIDRef zhong = FrameFor(frames, 0x4E2D);
             ASSERT_NE(zhong, kInvalidUIDRef);
             const PMRect b = GetItemBounds(zhong, 0);
             EXPECT_NEAR(b.Right(), 20, 1e-9);   // the glyph's right (18) and dx 2
             EXPECT_NEAR(b.Top(), 12, 1e-9);     // its bottom
             EXPECT_NEAR(b.Height(), 12, 1e-9);  // the size
             EXPECT_EQ(
                 InterfacePtr<IBoolData> { Instantiate<IBoolData>(Story(zhong), IID_IVERTICALSTORY) } -> Get(), 1);
         }},
        {"the background switched off in the preview",
         [&] { selectText(0, 4); },
         seq({both, preview, click(kBrindlemaxStrokesBGCheckWidgetID), ok}),
         2,
         {},
         [&](const UIDList& frames) {
             // Off is a stored false, not a missing attribute, and the other family keeps its
             // true.
             EXPECT_EQ(On(frames.GetRef(0), kBrindlemaxStrokesBGOnAttrBoss), TextAttrValue(false));
             EXPECT_EQ(On(frames.GetRef(0), kBrindlemaxStrokesFTOnAttrBoss), TextAttrValue(true));
         }},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        // A story of two paragraphs in two frames: "A中文B" and "天".
        source = Frame({0, 0, 300, 100}, u"A\u4e2d\u6587B\r\u5929");
        second = Frame({0, 200, 300, 300}, u"\u4e0a");
        // The last row's selection may point at items that have since been deleted.
        GetSelectionState()->Clear();
        findPara = findChar = kInvalidUID;
        s.setUp();
        AlertLog::Clear();
        IDialog* dialog = Open();
        ASSERT_TRUE(dialog);
        s.drive(dialog);
        EXPECT_EQ(uidriver::FindOpenDialog(kBrindlemaxStrokesDialogRsrcID), nullptr);
        const UIDList frames = Marked();
        EXPECT_EQ(size_t(frames.Length()), s.frames);
        EXPECT_EQ(Alerts(), s.alerts);
        if (s.check) s.check(frames);
        // Each scenario starts from a clean spread.
        UIDList all(fDB);
        // The stroke frames and their sources are gathered first and deleted in one call, since
        // deleting inside the loop would shift the children it is counting. Marked frames left
        // over would be counted in the next row.
        InterfacePtr<IHierarchy> layer{Instantiate<IHierarchy>(fLayer)};
        for (int32_t i = 0; i < layer->GetChildCount(); ++i) all.Append(layer->GetChildUID(i));
        ASSERT_EQ(DeleteItems(all), kSuccess);
    }
}

// A size, offset or tint that cannot lay out is refused with "Invalid value"
// before anything changes: the previewed frames stay, OK keeps the dialog
// open, and nothing is made.
TEST_F(StrokesDialog, ValuesThatCannotLayOutAreRefusedAndKeepThePreview) {
    const UIDRef source = Frame({0, 0, 300, 100}, u"A\u4e2d\u6587B");
    // Each box has its own range: the size must be above 0 (0.5 passes, 0 does not), offsets may
    // be negative but not huge, and tints run from 0 to 100 inclusive, with or without the percent
    // sign. 1e309 is beyond the largest double, so it cannot be read as a finite number.
    const struct {
        WidgetID box;
        std::vector<const char*> refused, taken;
    } boxes[] = {
        {kBrindlemaxStrokesSizeWidgetID, {"NaN", "1e309", "-50", "-20", "0", "99999999999", "1e12"}, {"0.5", "30"}},
        {kBrindlemaxStrokesOffsetXWidgetID, {"NaN", "1e309", "99999999999", "1e300", "-1e300"}, {"-30", "40"}},
        {kBrindlemaxStrokesOffsetYWidgetID, {"inf", "1e300"}, {"-5"}},
        {kBrindlemaxStrokesBGTintWidgetID, {"NaN", "500%", "-50", "100.5"}, {"0%", "100"}},
        {kBrindlemaxStrokesFTTintWidgetID, {"1e309", "101%"}, {"50%"}},
    };
    const std::vector<std::string> invalid{"Invalid value"};
    for (const auto& b : boxes)
        for (bool preview : {true, false}) {
            for (const char* value : b.refused) {
                SCOPED_TRACE(std::string(value) + (preview ? " in the preview" : " with OK"));
                GetSelectionState()->SelectText(Story(source), {0, 4});
                const std::string before = Dump();
                IDialog* dialog = Open();
                ASSERT_DONE(uidriver::Click(dialog, kBrindlemaxStrokesBGCheckWidgetID));
                ASSERT_DONE(uidriver::Click(dialog, kBrindlemaxStrokesFTCheckWidgetID));
                if (preview) ASSERT_DONE(uidriver::Click(dialog, kBrindlemaxStrokesPreviewWidgetID));
                const std::string previewed = Dump();
                AlertLog::Clear();
                ASSERT_DONE(uidriver::SetText(dialog, b.box, value));
                // With the preview on, the new text is checked at once and raises the alert;
                // without it the box is left alone until OK.
                EXPECT_EQ(Alerts(), preview ? invalid : std::vector<std::string>{});
                EXPECT_EQ(Dump(), previewed);
                EXPECT_EQ(Marked().Length(), preview ? 2 : 0);
                // Emptied so that the alert from OK is counted on its own; it comes in both cases,
                // even when the preview has already raised one.
                AlertLog::Clear();
                ASSERT_DONE(uidriver::PressOK(dialog));
                EXPECT_EQ(Alerts(), invalid);
                EXPECT_EQ(uidriver::FindOpenDialog(kBrindlemaxStrokesDialogRsrcID), dialog);
                EXPECT_EQ(Dump(), previewed);
                ASSERT_DONE(uidriver::PressCancel(dialog));
                // Cancel has to undo the preview that the refused value left standing.
                EXPECT_EQ(Dump(), before);
            }
            for (const char* value : b.taken) {
                SCOPED_TRACE(std::string(value) + (preview ? " taken in the preview" : " taken with OK"));
                GetSelectionState()->SelectText(Story(source), {0, 4});
                IDialog* dialog = Open();
                ASSERT_DONE(uidriver::Click(dialog, kBrindlemaxStrokesBGCheckWidgetID));
                ASSERT_DONE(uidriver::Click(dialog, kBrindlemaxStrokesFTCheckWidgetID));
                if (preview) ASSERT_DONE(uidriver::Click(dialog, kBrindlemaxStrokesPreviewWidgetID));
                AlertLog::Clear();
                ASSERT_DONE(uidriver::SetText(dialog, b.box, value));
                ASSERT_DONE(uidriver::PressOK(dialog));
                EXPECT_EQ(Alerts(), std::vector<std::string>{});
                EXPECT_EQ(uidriver::FindOpenDialog(kBrindlemaxStrokesDialogRsrcID), nullptr);
                const UIDList frames = Marked();
                ASSERT_EQ(frames.Length(), 2);
                const PMRect bounds = GetItemBounds(frames.GetRef(0), 0);
                if (b.box == kBrindlemaxStrokesSizeWidgetID) {
                    // In the width layout the size is the frame's width, so 0.5 gives a frame 0.5
                    // wide.
                    EXPECT_NEAR(bounds.Width(), std::stod(value), 1e-9);
                }
                EXPECT_TRUE(std::isfinite(bounds.Left()) && std::isfinite(bounds.Bottom()));
                // The source stays for all the values, so frames kept from this one would break
                // the next count of 2.
                ASSERT_EQ(DeleteItems(frames), kSuccess);
            }
        }
}

// Turning a family back on takes the tint its box holds then: a tint at an
// end of 0% to 100% is taken in the preview, one past it is refused and the
// family stays off.
TEST_F(StrokesDialog, AFamilyTurnedBackOnTakesItsTintOnlyWithinRange) {
    const UIDRef source = Frame({0, 0, 300, 100}, u"A\u4e2d\u6587B");
    const struct {
        const char* tint;
        // A fraction, so 100% is 1; -1 can stand for refusal because no accepted tint is below 0.
        double taken;  // the tint the frames get; -1 when refused
    } cases[] = {{"100%", 1}, {"101%", -1}, {"0%", 0}, {"-1%", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tint);
        GetSelectionState()->SelectText(Story(source), {0, 4});
        IDialog* dialog = Open();
        ASSERT_DONE(uidriver::Click(dialog, kBrindlemaxStrokesBGCheckWidgetID));
        ASSERT_DONE(uidriver::Click(dialog, kBrindlemaxStrokesPreviewWidgetID));
        // Typed while the family is on, so an out-of-range tint is already refused here once. That
        // alert is not the one under test, and the log is emptied before the family is turned back
        // on.
        ASSERT_DONE(uidriver::SetText(dialog, kBrindlemaxStrokesBGTintWidgetID, c.tint));
        ASSERT_DONE(uidriver::Click(dialog, kBrindlemaxStrokesBGCheckWidgetID));
        // The state with the family off, which a refused tint has to leave untouched.
        const std::string off = Dump();
        AlertLog::Clear();
        ASSERT_DONE(uidriver::Click(dialog, kBrindlemaxStrokesBGCheckWidgetID));
        const UIDList frames = Marked();
        ASSERT_EQ(frames.Length(), 2);
        if (c.taken < 0) {
            EXPECT_EQ(Alerts(), std::vector<std::string>{"Invalid value"});
            EXPECT_EQ(Dump(), off);
        } else {
            EXPECT_EQ(Alerts(), std::vector<std::string>{});
            EXPECT_EQ(On(frames.GetRef(0), kBrindlemaxStrokesBGOnAttrBoss), TextAttrValue(true));
            EXPECT_EQ(On(frames.GetRef(0), kBrindlemaxStrokesBGTintAttrBoss), TextAttrValue(c.taken));
        }
        ASSERT_DONE(uidriver::PressCancel(dialog));
    }
}

// With no document there is nothing to find, build or refuse: the preview
// and OK do nothing, and say nothing.
TEST_F(StrokesDialog, WithoutADocumentNothingHappensSilently) {
    // Closed before the dialogs open, so each one starts without a document. The size -20 typed
    // below is one the earlier test sees refused with an alert; here OK closes the dialog without
    // one.
    GetDocumentList()->CloseDocument(fDocument);
    for (bool preview : {true, false}) {
        IDialog* dialog = Open();
        if (preview) ASSERT_DONE(uidriver::Click(dialog, kBrindlemaxStrokesPreviewWidgetID));
        ASSERT_DONE(uidriver::SetText(dialog, kBrindlemaxStrokesSizeWidgetID, "-20"));
        ASSERT_DONE(uidriver::PressOK(dialog));
        EXPECT_EQ(uidriver::FindOpenDialog(kBrindlemaxStrokesDialogRsrcID), nullptr);
        EXPECT_EQ(Alerts(), std::vector<std::string>{});
    }
}

TEST_F(StrokesDialog, DeleteRemovesTheFramesOfEveryRunOnePageOrTwoOrThePasteboard) {
    AddPage(fSpread);
    // With the glyph 12 wide, an offset of 2 and a frame 12 wide, the second source puts its frame
    // at 594 to 606, across the page edge at 600; the third lands at -386 to -374, left of the
    // page.
    const struct {
        PMRect box;
    } sources[] = {{{0, 0, 300, 100}}, {{580, 0, 680, 100}}, {{-400, 0, -100, 100}}};  // page 1, both pages, pasteboard
    for (const auto& s : sources) {
        UIDRef frame = Frame(s.box, u"\u4e2d");
        Select({frame});
        IDialog* dialog = Open();
        ASSERT_DONE(uidriver::PressOK(dialog));
    }
    // The frames of three separate dialogs add up, since each OK keeps what earlier ones made.
    ASSERT_EQ(Marked().Length(), 3);
    // A frame across both pages stays one item; the pasteboard's is found too.
    int32_t acrossPages = 0, onPasteboard = 0;
    for (int32_t i = 0; i < Marked().Length(); ++i) {
        const PMRect b = GetItemBounds(Marked().GetRef(i), 0);
        acrossPages += b.Left() < 600 && b.Right() > 600;
        onPasteboard += b.Right() < 0;
    }
    EXPECT_EQ(std::make_pair(acrossPages, onPasteboard), std::make_pair(1, 1));
    IDialog* dialog = Open();
    // One click removes the frames of all three runs and closes the dialog; no OK is needed.
    ASSERT_DONE(uidriver::Click(dialog, kBrindlemaxStrokesDeleteButtonWidgetID));
    EXPECT_EQ(uidriver::FindOpenDialog(kBrindlemaxStrokesDialogRsrcID), nullptr);
    EXPECT_EQ(Marked().Length(), 0);
}

}  // namespace
