// The tool palette, its help panel, the update check and the feedback dialog,
// used as a user would.
#include <set>

#include "brindlemax/common/WidgetHelpers.h"
#include "brindlemax/shell/palette/PaletteDispatch.h"
#include "brindlemax/shell/palette/PaletteOperations.h"
#include "host/commands/ICommandData.h"
#include "host/commands/detail/CommandFailures.h"
#include "host/core/IStartupShutdownService.h"
#include "host/document/IDocFile.h"
#include "host/document/detail/DocumentFile.h"
#include "host/ui/IEventHandler.h"
#include "tests/brindlemax/shell/palette/PaletteFixture.h"

namespace {

constexpr RsrcID kPalette = kBrindlemaxToolPaletteDialogRsrcID;

// Matches the text anywhere within a logged line. Lines from earlier steps count too, so clear the
// log before the action being checked.
bool HasLine(const std::string& part) {
    for (const std::string& l : hostlog::Lines())
        if (l.find(part) != std::string::npos) return true;
    return false;
}

TEST_F(PaletteTest, OpensFromItsMenuLaysOutAndScrolls) {
    IDialog* p = OpenPalette();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(FrameOf(p, kBrindlemaxPaletteButtonPanelWidgetID), (ViewFrame{5, 5, 210, 570}));
    // Update is the last of the 37 buttons, index 36, so it sits alone in row 18. Its frame is
    // relative to the button panel, not to the palette.
    EXPECT_EQ(FrameOf(p, kBrindlemaxPaletteUpdateButtonWidgetID), (ViewFrame{0, 540, 100, 565}));
    // The last argument of Counter selects what is read: -1 the minimum, 1 the maximum, and
    // nothing the current value. 170 is what remains of the panel's 570 when 400 of it is visible.
    EXPECT_EQ(Counter(p, kBrindlemaxPaletteScrollBarWidgetID, -1), 5);
    EXPECT_EQ(Counter(p, kBrindlemaxPaletteScrollBarWidgetID, 1), 170);
    EXPECT_EQ(Counter(p, kBrindlemaxPaletteScrollBarWidgetID), 5);
    // The first change moves the panel by the whole value, later ones by the difference.
    ASSERT_DONE(uidriver::SetValue(p, kBrindlemaxPaletteScrollBarWidgetID, 6));
    // The panel began at top 5, and the first change subtracts the full value: 5 - 6 = -1. The
    // next change, from 6 to 7, subtracts only 1. This is why the panel rests at 0, not at 5, once
    // the bar is back at its minimum.
    EXPECT_EQ(FrameOf(p, kBrindlemaxPaletteButtonPanelWidgetID).top, -1);
    ASSERT_DONE(uidriver::SetValue(p, kBrindlemaxPaletteScrollBarWidgetID, 7));
    EXPECT_EQ(FrameOf(p, kBrindlemaxPaletteButtonPanelWidgetID).top, -2);
    // The wheel over any button scrolls through the same path.
    bool handled = false;
    // A y of -1 with the modifier adds 10, so 7 becomes 17 and the top goes from -2 to -12.
    ASSERT_DONE(uidriver::TurnWheel(p, kBrindlemaxPaletteRubyButtonWidgetID, PMPoint(0, -1), true, &handled));
    EXPECT_TRUE(handled);
    EXPECT_EQ(Counter(p, kBrindlemaxPaletteScrollBarWidgetID), 17);
    EXPECT_EQ(FrameOf(p, kBrindlemaxPaletteButtonPanelWidgetID).top, -12);
    // Five units up would give 17 - 25 = -8, which is held at the minimum 5. The panel moves by
    // the change actually made, 12, and so ends at 0.
    ASSERT_DONE(uidriver::TurnWheel(p, kBrindlemaxPaletteRubyButtonWidgetID, PMPoint(0, 5), false, &handled));
    EXPECT_TRUE(handled);
    EXPECT_EQ(Counter(p, kBrindlemaxPaletteScrollBarWidgetID), 5);
    EXPECT_EQ(FrameOf(p, kBrindlemaxPaletteButtonPanelWidgetID).top, 0);
    // A key is kept on the palette.
    ASSERT_DONE(uidriver::PressKey(p, kBrindlemaxPaletteRubyButtonWidgetID, 65, &handled));
    EXPECT_TRUE(handled);
    EXPECT_EQ(InterfacePtr<IIntData>(p, IID_IINTDATA)->Get(), 65);
}

// The palette's view and its table of tools name the same buttons.
TEST_F(PaletteTest, TheViewShowsEveryToolOfTheTable) {
    IDialog* p = OpenPalette();
    InterfacePtr<IPanelControlData> panel(uidriver::FindWidget(p, kBrindlemaxPaletteButtonPanelWidgetID),
                                          IID_IPANELCONTROLDATA);
    ASSERT_TRUE(panel);
    // Sets of raw IDs ignore the order of the buttons. A widget missing from the table fails the
    // comparison just as a tool missing from the view does.
    std::set<uint32_t> shown, tools;
    for (int32_t i = 0; i < panel->Length(); ++i) shown.insert(panel->GetWidget(i)->GetWidgetID().Get());
    for (WidgetID button : PaletteButtons()) tools.insert(button.Get());
    EXPECT_EQ(shown, tools);
}

TEST_F(PaletteTest, HoverShowsTheToolsTips) {
    IDialog* p = OpenPalette();
    std::string tip;
    ASSERT_DONE(uidriver::Hover(p, kBrindlemaxPaletteWordCloudButtonWidgetID, &tip));
    EXPECT_EQ(tip, "Word cloud tool (Hold down the Alt key and click the button to view the help video.)");
    // tip still holds the word-cloud text here, so the empty result also shows that hovering over
    // a button without a tip replaces the old text.
    ASSERT_DONE(uidriver::Hover(p, kBrindlemaxPaletteFitTextFrameWidthButtonWidgetID, &tip));
    EXPECT_EQ(tip, "");
    // Clicking the word-cloud button does nothing, with or without Alt.
    for (bool alt : {false, true}) {
        Keys(alt);
        // Counted after the keys are set and just before the click. The one script expected is the
        // reading of the Alt key; a second would mean that a page was opened.
        const size_t scripts = Scripts()->GetRecords().size();
        ASSERT_DONE(uidriver::Click(p, kBrindlemaxPaletteWordCloudButtonWidgetID));
        EXPECT_EQ(Scripts()->GetRecords().size(), scripts + 1) << "only the Alt key is read";
    }
}

TEST_F(PaletteTest, PaletteAndHelpPanelCloseWithTheLastDocumentOnly) {
    // The fixture's own document is already open, so there are now two, and closing this one must
    // leave the palette and the help panel as they are.
    IDocument* second = GetDocumentList()->NewDocument(WideString("Second"), 300, 300);
    IDialog* p = OpenPalette();
    ASSERT_DONE(uidriver::Click(p, kBrindlemaxPaletteHelpButtonWidgetID));
    InterfacePtr<IPanelMgr> panels(GetExecutionContextApplication(), IID_IPANELMGR);
    ASSERT_TRUE(panels->IsPanelWithWidgetIDShown(kBrindlemaxHelpPanelWidgetID));
    GetDocumentList()->CloseDocument(second);
    EXPECT_TRUE(p->IsOpen());
    EXPECT_TRUE(panels->IsPanelWithWidgetIDShown(kBrindlemaxHelpPanelWidgetID));
    GetDocumentList()->CloseDocument(fDocument);
    // The palette is searched for by its resource, so the check does not depend on p still being
    // usable after the close.
    EXPECT_EQ(uidriver::FindOpenDialog(kPalette), nullptr);
    EXPECT_FALSE(panels->IsPanelWithWidgetIDShown(kBrindlemaxHelpPanelWidgetID));
    // One request in total shows that closing the first document did not ask for the panel to be
    // closed, and that closing the last one asked only once.
    ASSERT_EQ(panels->GetCloseRequests().size(), 1u);
    EXPECT_TRUE(panels->GetCloseRequests()[0].closed);
}

TEST_F(PaletteTest, HelpPanelIsShownAgainNotMadeTwiceAndScrolls) {
    IDialog* p = OpenPalette();
    InterfacePtr<IPanelMgr> panels(GetExecutionContextApplication(), IID_IPANELMGR);
    // The count is taken before the first click. That click makes the panel, the second finds it
    // shown and the third finds it hidden, so three clicks may add only one panel.
    const int32_t before = panels->GetPanelCount();
    ASSERT_DONE(uidriver::Click(p, kBrindlemaxPaletteHelpButtonWidgetID));
    ASSERT_DONE(uidriver::Click(p, kBrindlemaxPaletteHelpButtonWidgetID));
    panels->HidePanelByWidgetID(kBrindlemaxHelpPanelWidgetID);
    ASSERT_DONE(uidriver::Click(p, kBrindlemaxPaletteHelpButtonWidgetID));
    EXPECT_EQ(panels->GetPanelCount(), before + 1);
    IControlView* help = panels->GetPanelFromWidgetID(kBrindlemaxHelpPanelWidgetID);
    ASSERT_TRUE(help && help->IsVisible());
    // The bottom edge of 240 means eight rows of 30. With a scroll maximum of 120, half of the
    // panel is visible at a time.
    EXPECT_EQ(FrameOf(help, kBrindlemaxHelpButtonPanelWidgetID), (ViewFrame{5, 5, 210, 240}));
    EXPECT_EQ(Counter(help, kBrindlemaxHelpScrollBarWidgetID, 1), 120);
    bool handled = false;
    // Two units down add 10, taking the bar from its minimum 5 to 15. As on the palette, the first
    // change moves the panel by the whole value: 5 - 15 = -10.
    ASSERT_DONE(uidriver::TurnWheel(help, kBrindlemaxHelpButton3WidgetID, PMPoint(0, -2), false, &handled));
    EXPECT_EQ(Counter(help, kBrindlemaxHelpScrollBarWidgetID), 15);
    EXPECT_EQ(FrameOf(help, kBrindlemaxHelpButtonPanelWidgetID).top, -10);
}

TEST_F(PaletteTest, FitWidthWithTheSecondOfThreeFramesFailingLeavesTheDocument) {
    UIDRef a = Frame({0, 0, 300, 100}, u"one two three four five six seven");
    UIDRef b = Frame({0, 200, 300, 300}, u"alpha beta gamma delta epsilon zeta");
    UIDRef c = Frame({0, 400, 300, 500}, u"red green blue cyan magenta yellow");
    // All three frames have to be selected in this order, because the planned failure is placed by
    // counting the fits.
    Select({a, b, c});
    const std::string before = Dump();
    const int32_t steps = UndoHistory::StepCount();
    // Each frame fits its width and then its height: the second frame's first fit fails.
    CommandFailures::Set(kFitTextFrameCmdBoss, 2);
    // The first frame has already been fitted when the second one fails. An unchanged dump
    // therefore shows that the finished work was undone too, and the equal step count that nothing
    // was left in the undo history.
    ASSERT_DONE(uidriver::Click(OpenPalette(), kBrindlemaxPaletteFitTextFrameWidthButtonWidgetID));
    // The planned failure must be gone before the second click, which is expected to succeed.
    CommandFailures::Clear();
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(UndoHistory::StepCount(), steps);
    // Without a failure it is one step of that name.
    ASSERT_DONE(uidriver::Click(uidriver::FindOpenDialog(kPalette), kBrindlemaxPaletteFitTextFrameWidthButtonWidgetID));
    // Three frames with two fits each still make a single undo step. Steps are indexed from 0, so
    // the old count is the index of the new step.
    ASSERT_EQ(UndoHistory::StepCount(), steps + 1);
    EXPECT_EQ(UndoHistory::StepName(steps).GetUTF8String(), "Fit TextFrame Width");
    EXPECT_NE(Dump(), before);
}

TEST_F(PaletteTest, LinkTextFramesFollowsTheModifierKeys) {
    UIDRef a = Frame({0, 0, 300, 100}, u"a");
    UIDRef b = Frame({0, 200, 300, 300}, u"b");
    Select({a, b});
    IDialog* p = OpenPalette();
    const int32_t steps = UndoHistory::StepCount();
    // The arguments are Alt, Ctrl and Shift, in that order. The state holds for later clicks until
    // Keys is called again.
    Keys(true, true, false);  // Alt+Ctrl: the video, no change
    ASSERT_DONE(uidriver::Click(p, kBrindlemaxPaletteLinkTextFramesButtonWidgetID));
    EXPECT_EQ(UndoHistory::StepCount(), steps);
    Keys(false, true, true);  // Ctrl+Shift without Alt: the ordinary link
    ASSERT_DONE(uidriver::Click(p, kBrindlemaxPaletteLinkTextFramesButtonWidgetID));
    ASSERT_EQ(UndoHistory::StepCount(), steps + 1);
    EXPECT_EQ(UndoHistory::StepName(steps).GetUTF8String(), "Link TextFrames");
    // Linked frames share one story, so equal stories prove that the link was made and not just
    // that a step was recorded.
    EXPECT_EQ(Story(a), Story(b));
}

TEST_F(PaletteTest, AltClickOpensTheHelpVideoOfTheInterfaceLanguage) {
    NetSettings s;
    // Each line of the text sets one key. Both languages get an address, so that picking the wrong
    // one shows up as the wrong page.
    ApplyNetSettingsText(
        s, "video_find_change_en = https://video.example/fc\nvideo_find_change_cn = https://video.example/fc-zh\n");
    SetBrindlemaxSettings(s);
    IDialog* p = OpenPalette();
    Keys(true);
    for (WidgetID button :
         {kBrindlemaxPaletteFindChangeButtonWidgetID, kBrindlemaxPaletteFindChangeFirstButtonWidgetID}) {
        ASSERT_DONE(uidriver::Click(p, button));
        // The closing quote is part of the search. Without it, the English address would also
        // match inside the Chinese one, which begins with the same characters.
        EXPECT_NE(Scripts()->GetRecords().back().script.find("https://video.example/fc\""), std::string::npos)
            << Scripts()->GetRecords().back().script;
    }
    // With Alt held, the page replaces the tool: the Find/Change dialog must not open as well.
    EXPECT_EQ(uidriver::FindOpenDialog(kBrindlemaxFindChangeDialogRsrcID), nullptr);
}

TEST_F(PaletteTest, AnchorObjectsNeedsExactlyOneSelectedItem) {
    UIDRef a = Rect({0, 0, 10, 10}), b = Rect({20, 0, 30, 10});
    IDialog* p = OpenPalette();
    // No items and two items are the nearest cases on either side of the one that is allowed.
    for (auto items : {std::vector<UIDRef>{}, std::vector<UIDRef>{a, b}}) {
        UIDList list(fDB);
        for (const UIDRef& r : items) list.Append(r.GetUID());
        GetSelectionState()->SelectItems(list);
        // Cleared on each turn, so the count of 1 below belongs to this click alone.
        AlertLog::Clear();
        ASSERT_DONE(uidriver::Click(p, kBrindlemaxPaletteDingweiButtonWidgetID));
        ASSERT_EQ(AlertLog::Alerts().size(), 1u);
        EXPECT_EQ(AlertLog::Alerts()[0].message.GetUTF8String(), "Select an object and try");
    }
    Select({a});
    AlertLog::Clear();
    ASSERT_DONE(uidriver::Click(p, kBrindlemaxPaletteDingweiButtonWidgetID));
    EXPECT_TRUE(AlertLog::Alerts().empty());
    // With one item selected the click raises no alert and goes straight to the dialog.
    IDialog* d = uidriver::FindOpenDialog(kBrindlemaxDingweiDialogRsrcID);
    ASSERT_NE(d, nullptr);
    ASSERT_DONE(uidriver::PressCancel(d));
}

TEST_F(PaletteTest, StrokesButtonNamesOnlyTheFirstMissingFont) {
    // tracefont_serif_2 is absent between two fonts that are present, and the brush fonts here
    // begin at 2. The check must stop at the serif gap and give one alert with one name.
    InstallFonts({{"tracefont_serif_1", "Regular"},
                  {"tracefont_serif_3", "Regular"},
                  {"tracefont_brush_2", "Regular"},
                  {"tracefont_brush_3", "Regular"}});
    IDialog* p = OpenPalette();
    // Cleared so that the search for "no view 6700" sees only the lines this click writes.
    hostlog::Clear();
    ASSERT_DONE(uidriver::Click(p, kBrindlemaxPaletteStrokesButtonWidgetID));
    ASSERT_EQ(AlertLog::Alerts().size(), 1u);
    EXPECT_EQ(AlertLog::Alerts()[0].message.GetUTF8String(), "所需缺少字体文件: tracefont_serif_2");
    // The missing font ends the click before the tool's dialog, 6700, is reached.
    EXPECT_FALSE(HasLine("no view 6700"));
}

// Every tool's button opens its dialog or panel.
TEST_F(PaletteTest, ButtonsOpenTheirTools) {
    IDialog* p = OpenPalette();
    for (auto [button, rsrc] :
         {std::pair{kBrindlemaxPaletteFindChangeButtonWidgetID, kBrindlemaxFindChangeDialogRsrcID},
          std::pair{kBrindlemaxPaletteFindChangeFirstButtonWidgetID, kBrindlemaxOneFindChangeDialogRsrcID},
          std::pair{kBrindlemaxPaletteChineseIndexButtonWidgetID, kBrindlemaxChineseIndexDialogRsrcID},
          std::pair{kBrindlemaxPaletteClearOverRideButtonWidgetID, kBrindlemaxClearOverRideDialogRsrcID},
          std::pair{kBrindlemaxPaletteTableButtonWidgetID, kBrindlemaxTableDialogRsrcID},
          std::pair{kBrindlemaxPaletteFootnotesButtonWidgetID, kBrindlemaxFootnotesDialogRsrcID},
          std::pair{kBrindlemaxPaletteFeedbackButtonWidgetID, kBrindlemaxFeedbackDialogRsrcID},
          std::pair{kBrindlemaxPaletteRemoveFramesButtonWidgetID, kBrindlemaxRemoveFramesDialogRsrcID},
          std::pair{kBrindlemaxPaletteDataMergeButtonWidgetID, kBrindlemaxDataMergeDialogRsrcID},
          std::pair{kBrindlemaxPaletteGlyButtonWidgetID, kBrindlemaxGlyDialogRsrcID},
          std::pair{kBrindlemaxPaletteHideLinksButtonWidgetID, kBrindlemaxHideLinksDialogRsrcID},
          std::pair{kBrindlemaxPaletteMoveItemsButtonWidgetID, kBrindlemaxMoveItemsDialogRsrcID},
          std::pair{kBrindlemaxPaletteTransformButtonWidgetID, kBrindlemaxTransformDialogRsrcID},
          std::pair{kBrindlemaxPaletteMathGlyButtonWidgetID, kBrindlemaxMathGlyDialogRsrcID}}) {
        ASSERT_DONE(uidriver::Click(p, button));
        IDialog* d = uidriver::FindOpenDialog(rsrc);
        ASSERT_NE(d, nullptr) << rsrc.Get();
        // Each dialog is cancelled before the next click, so every button starts from the palette
        // alone.
        ASSERT_DONE(uidriver::PressCancel(d));
    }
    // Character pattern opens, finds nothing selected, says so and closes.
    AlertLog::Clear();
    ASSERT_DONE(uidriver::Click(p, kBrindlemaxPaletteCharPatternButtonWidgetID));
    ASSERT_EQ(AlertLog::Alerts().size(), 1u);
    EXPECT_EQ(AlertLog::Alerts()[0].message.GetUTF8String(), "Select a text frame and the shapes first.");
    // No cancel is pressed here: the dialog has to be gone by itself once the alert has been
    // given.
    EXPECT_EQ(uidriver::FindOpenDialog(kBrindlemaxCharPatternDialogRsrcID), nullptr);
    InterfacePtr<IPanelMgr> panels(GetExecutionContextApplication(), IID_IPANELMGR);
    for (auto [button, panel] :
         {std::pair{kBrindlemaxPaletteTagPanelButtonWidgetID, kBrindlemaxTagPanelWidgetID},
          std::pair{kBrindlemaxPaletteRubyButtonWidgetID, kBrindlemaxRubyPanelWidgetID},
          std::pair{kBrindlemaxPaletteCreatFramesButtonWidgetID, kBrindlemaxCreatFramesPanelWidgetID},
          std::pair{kBrindlemaxPalettePieButtonWidgetID, kBrindlemaxPiePanelWidgetID}}) {
        // These tools are panels, not dialogs, so they are looked up in the panel manager and can
        // stay open while the next button is clicked.
        ASSERT_DONE(uidriver::Click(p, button));
        EXPECT_TRUE(panels->IsPanelWithWidgetIDShown(panel)) << panel.Get();
    }
}

TEST_F(PaletteTest, UpdateButtonFollowsTheFlagWhileThePaletteExists) {
    UpdateFlag()->Set(0);
    IDialog* p = OpenPalette();
    // The flag is read when the palette opens; no idle time has passed yet.
    EXPECT_FALSE(uidriver::FindWidget(p, kBrindlemaxPaletteUpdateButtonWidgetID)->IsEnabled());
    UpdateFlag()->Set(1);
    // An advance of 0 ms is enough, because the palette's idle task is already due.
    idleclock::Advance(0);
    EXPECT_TRUE(uidriver::FindWidget(p, kBrindlemaxPaletteUpdateButtonWidgetID)->IsEnabled());
    UpdateFlag()->Set(0);
    idleclock::SetAppFlags(0x1);  // a modal dialog: the task waits for the flags to change
    // Five seconds pass with the flag at 0, but 0x1 blocks the task, so the button keeps its old
    // enabled state.
    idleclock::Advance(5000);
    EXPECT_TRUE(uidriver::FindWidget(p, kBrindlemaxPaletteUpdateButtonWidgetID)->IsEnabled());
    idleclock::SetAppFlags(0x2);
    // 0x2 does not block, and the change of flags itself releases the waiting task. That is why no
    // time has to pass.
    idleclock::Advance(0);
    EXPECT_FALSE(uidriver::FindWidget(p, kBrindlemaxPaletteUpdateButtonWidgetID)->IsEnabled());
    // Closed, the palette's task is gone; the flag changed meanwhile shows when it opens again.
    p->Close();
    // The update check's service is not started in this test, so the palette's task was the only
    // one and the list must be empty.
    EXPECT_EQ(idleclock::TaskNames(), std::vector<std::string>());
    UpdateFlag()->Set(1);
    p = OpenPalette();
    // The clock is not advanced after reopening, so it is the opening itself that picks up the new
    // flag.
    EXPECT_TRUE(uidriver::FindWidget(p, kBrindlemaxPaletteUpdateButtonWidgetID)->IsEnabled());
    // The enabled button opens the download page.
    NetSettings s;
    // A click without Alt in the English interface leads to this key; the other download key
    // belongs to the share page.
    ApplyNetSettingsText(s, "download_project_page = https://code.example/brindlemax\n");
    SetBrindlemaxSettings(s);
    ASSERT_DONE(uidriver::Click(p, kBrindlemaxPaletteUpdateButtonWidgetID));
    EXPECT_NE(Scripts()->GetRecords().back().script.find("https://code.example/brindlemax"), std::string::npos);
}

TEST_F(PaletteTest, TheShopActionOpensTheShopPageWhenOneIsSet) {
    // No address set: the menu's choice opens nothing.
    const size_t before = Scripts()->GetRecords().size();
    const int32_t steps = UndoHistory::StepCount();
    RunAction(kBrindlemaxOpenShopPageActionID);
    // Not even a script is run when the address is missing.
    EXPECT_EQ(Scripts()->GetRecords().size(), before);
    NetSettings s;
    ApplyNetSettingsText(s, "shop_page = https://shop.example/brindlemax\n");
    SetBrindlemaxSettings(s);
    RunAction(kBrindlemaxOpenShopPageActionID);
    // Exactly one script is added, the one that opens the page. A click on a palette button would
    // add another for reading the Alt key, but the menu action reads no keys.
    ASSERT_EQ(Scripts()->GetRecords().size(), before + 1);
    EXPECT_NE(Scripts()->GetRecords().back().script.find("\"https://shop.example/brindlemax\""), std::string::npos)
        << Scripts()->GetRecords().back().script;
    // Opening a page changes no document, so neither run may leave an undo step.
    EXPECT_EQ(UndoHistory::StepCount(), steps);
}

TEST_F(PaletteTest, UpdateCheckSetsTheFlagFromThePublishedVersion) {
    std::vector<std::string> published;
    size_t fetches = 0;
    // fetches is raised first, so the first call returns the first text. Calls beyond the end of
    // the list repeat its last text, and an empty list gives an empty string, which counts as a
    // failed fetch.
    SetVersionFetcher([&](const NetSettings&) {
        ++fetches;
        return published.empty() ? std::string() : published[std::min(fetches, published.size()) - 1];
    });
    InterfacePtr<IStartupShutdownService> service{
        CreateObject<IStartupShutdownService>(kBrindlemaxStartupShutdownBoss)};
    ASSERT_TRUE(service);
    service->Startup();
    EXPECT_EQ(idleclock::TaskNames(), std::vector<std::string>{"BRMXUPDATA"});
    idleclock::Advance(0);  // the first pass, at once
    // The first pass ran while published was still empty. The flag is set to 0 here so that the
    // passes below start from a known value.
    UpdateFlag()->Set(0);
    // Each pass comes 3000 ms after the one before; a task waiting for the
    // flags runs as soon as they change.
    struct Pass {
        // Texts for the successive fetches of this pass.
        std::vector<std::string> texts;
        // The idle flags are set first; then the clock is advanced by wait milliseconds.
        uint32_t flags, wait;
        // The update flag expected after the pass.
        bool flag;
        // The number of fetches expected in this pass alone.
        size_t fetches;
    } passes[] = {
        {{"BM20240823"}, 0, 3000, true, 1},   {{""}, 0, 3000, true, 1},  // a failed fetch leaves the flag
        {{"BM20240822"}, 0x4, 3000, true, 0}, {{"BM20240822"}, 0x2, 0, false, 1}, {{"BM20240822\n"}, 0, 3000, true, 1},
    };
    // The order matters, because the flag carries over. The first pass raises it, so the failed
    // fetch can show that it stays up. 0x4 then blocks the third pass with no fetch, and the
    // change to 0x2 releases the task at once, so the matching version clears the flag. The
    // trailing newline in the last pass counts as a difference and raises it again.
    for (const Pass& pass : passes) {
        published = pass.texts;
        fetches = 0;
        idleclock::SetAppFlags(pass.flags);
        idleclock::Advance(pass.wait);
        EXPECT_EQ(UpdateFlag()->Get() != 0, pass.flag) << pass.texts[0];
        EXPECT_EQ(fetches, pass.fetches) << pass.texts[0];
    }
    // While the slice has time left, one pass fetches again.
    published = {"BM20240822", "BM20240822", "BM20240823"};
    fetches = 0;
    // The time left is looked at after each fetch: 5, 5 and then 0 give three fetches. The first
    // two texts match the running version and the third differs, so the raised flag comes from the
    // last fetch.
    idleclock::SetTimeLeft({5, 5, 0});
    idleclock::Advance(3000);
    EXPECT_EQ(fetches, 3u);
    EXPECT_TRUE(UpdateFlag()->Get());
    idleclock::SetTimeLeft({});
    // Shutdown removes the task that calls the fetcher. The fetcher holds references to this
    // test's local variables, so the task must not run after they are gone.
    service->Shutdown();
    EXPECT_EQ(idleclock::TaskNames(), std::vector<std::string>());
}

TEST_F(PaletteTest, FontExportCopiesEachUsedFontFileOverOlderCopies) {
    InstallFonts({{"Brindle Serif", "Regular"}, {"Brindle Serif", "Bold"}, {"Other", "Regular"}});
    UIDRef a = Frame({0, 0, 300, 100}, u"abcdef");
    // The two numbers are a start and a length: characters 0 and 1 become Bold, 2 and 3 Regular.
    // The font "Other" is installed but given to no text, so it must not be exported.
    ASSERT_EQ(DocumentFonts::SetFont(Story(a), 0, 2, PMString("Brindle Serif"), PMString("Bold")), kSuccess);
    ASSERT_EQ(DocumentFonts::SetFont(Story(a), 2, 2, PMString("Brindle Serif"), PMString("Regular")), kSuccess);
    IDialog* p = OpenPalette();
    InterfacePtr<IFileDialogAnswers> answers(GetExecutionContextSession(), IID_IFILEDIALOGANSWERS);
    // Unsaved: the folder dialog proposes nothing; an older copy of a font is replaced.
    const std::filesystem::path out = fDir / "out";
    File("out/Brindle Serif-Bold.otf", "an older copy");
    // The answer is queued before the click because the folder dialog takes it as soon as it is
    // shown.
    QueueFolder(out);
    ASSERT_DONE(uidriver::Click(p, kBrindlemaxPaletteExportFontsButtonWidgetID));
    EXPECT_EQ(answers->GetShown().back().kind, "folder");
    EXPECT_EQ(answers->GetShown().back().proposedFile, "");
    // The content is compared, not just the file's presence, because a file of this name was there
    // before the export.
    EXPECT_EQ(Read(out / "Brindle Serif-Bold.otf"), "font Brindle Serif-Bold");
    EXPECT_EQ(Read(out / "Brindle Serif-Regular.otf"), "font Brindle Serif-Regular");
    EXPECT_FALSE(std::filesystem::exists(out / "Other-Regular.otf"));
    // Saved, with a file chosen: the document's own folder.
    std::string error;
    std::filesystem::create_directories(fDir / "doc");
    ASSERT_TRUE(GetDocumentList()->SaveDocument(fDocument, fDir / "doc" / "book.json", &error)) << error;
    // The queued answer is the path of a file, not a folder. The fonts must land beside book.json.
    QueueFolder(fDir / "doc" / "book.json");
    ASSERT_DONE(uidriver::Click(p, kBrindlemaxPaletteExportFontsButtonWidgetID));
    EXPECT_EQ(answers->GetShown().back().proposedFile, (fDir / "doc").string());
    EXPECT_EQ(Read(fDir / "doc" / "Brindle Serif-Bold.otf"), "font Brindle Serif-Bold");
    // Cancelled: nothing, no progress bar.
    ProgressBars::Clear();
    // The second argument makes the dialog answer as cancelled, even though a folder is given.
    QueueFolder(out, true);
    ASSERT_DONE(uidriver::Click(p, kBrindlemaxPaletteExportFontsButtonWidgetID));
    // The bars were cleared just before, so an empty list shows that the export stopped before it
    // made one.
    EXPECT_TRUE(ProgressBars::Shown().empty());
    // No document: a folder is still asked for, and nothing is copied behind an empty bar.
    GetDocumentList()->CloseDocument(fDocument);
    // The first export left fonts in this folder. It is emptied so that the last check can tell
    // whether anything was copied this time.
    std::filesystem::remove_all(out);
    std::filesystem::create_directories(out);
    QueueFolder(out);
    // Called directly, because the palette closed with the last document and there is no button
    // left to click.
    ExportDocumentFonts();
    ASSERT_EQ(ProgressBars::Shown().size(), 1u);
    EXPECT_EQ(ProgressBars::Shown()[0].title.GetUTF8String(), "");
    EXPECT_TRUE(std::filesystem::is_empty(out));
}

TEST_F(PaletteTest, FeedbackIsSentEncodedAndAFailureGivesTheMessageBack) {
    NetSettings s;
    // This offset is subtracted from every character code in the bodies expected below.
    s.feedbackOffset = 10;
    SetBrindlemaxSettings(s);
    std::vector<std::string> posted;
    std::string refusal;
    // Every body is recorded, even one that is then refused. refusal is read at each call, so
    // changing it later makes this same poster fail.
    SetCommentPoster([&](const NetSettings&, const std::string& body) {
        posted.push_back(body);
        return refusal;
    });
    ASSERT_DONE(uidriver::Click(OpenPalette(), kBrindlemaxPaletteFeedbackButtonWidgetID));
    IDialog* d = uidriver::FindOpenDialog(kBrindlemaxFeedbackDialogRsrcID);
    ASSERT_NE(d, nullptr);
    // Reads the widget afresh on each call, so it can be used before and after a send.
    auto text = [&](WidgetID w) { return GetWidgetText(InterfacePtr<IPanelControlData>(d), w).GetUTF8String(); };
    ASSERT_DONE(uidriver::Click(d, kBrindlemaxFeedbackSendButtonWidgetID));  // empty: nothing
    EXPECT_TRUE(posted.empty());
    ASSERT_DONE(uidriver::SetText(d, kBrindlemaxFeedbackInputWidgetID, "Hi"));
    ASSERT_DONE(uidriver::Click(d, kBrindlemaxFeedbackSendButtonWidgetID));
    ASSERT_DONE(uidriver::SetText(d, kBrindlemaxFeedbackInputWidgetID, "A\rB"));
    ASSERT_DONE(uidriver::Click(d, kBrindlemaxFeedbackSendButtonWidgetID));
    // H and i are 72 and 105, so less 10 they give 62 and 95. The line break inside the second
    // message is sent as well: 13 - 10 = 3.
    EXPECT_EQ(posted, (std::vector<std::string>{"62,95", "55,3,56"}));
    // Two carriage returns separate the messages, while the single one inside the second message
    // is kept as typed.
    EXPECT_EQ(text(kBrindlemaxFeedbackHistoryWidgetID), "Hi\r\rA\rB");
    EXPECT_EQ(text(kBrindlemaxFeedbackInputWidgetID), "");
    refusal = "Response returned with status code 401";
    ASSERT_DONE(uidriver::SetText(d, kBrindlemaxFeedbackInputWidgetID, "lost?"));
    ASSERT_DONE(uidriver::Click(d, kBrindlemaxFeedbackSendButtonWidgetID));
    // A refused message is not added to the history and stays in the input, so the user can send
    // it again.
    EXPECT_EQ(text(kBrindlemaxFeedbackHistoryWidgetID), "Hi\r\rA\rB");
    EXPECT_EQ(text(kBrindlemaxFeedbackInputWidgetID), "lost?");
    // The alert log is not cleared in this test, so one alert in all also shows that the empty
    // send and the two successful ones raised none.
    ASSERT_EQ(AlertLog::Alerts().size(), 1u);
    EXPECT_TRUE(d->IsOpen());
}

}  // namespace
