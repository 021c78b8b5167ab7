// The glyph dialog driven as a user would: what it writes into the style,
// and that Cancel takes it all back while OK keeps it as one undo step.
#include <gtest/gtest.h>

#include "brindlemax/annotation/adornments/FontDropDowns.h"
#include "brindlemax/common/WidgetHelpers.h"
#include "host/commands/CmdUtils.h"
#include "host/text/ITextStyles.h"
#include "host/ui/IWidgetData.h"
#include "host/ui/detail/UIDriver.h"
#include "tests/support/AdornmentsFixture.h"
#include "tests/support/DriverChecks.h"

namespace {

// Opens the dialog on a new character style and drives it through its widgets. The tests then look
// at the style's attributes, the dump or the undo steps to see what the dialog did.
class GlyphDialog : public AdornmentsTest {
protected:
    void SetUp() override {
        AdornmentsTest::SetUp();
        fStyle = TextStyles::CreateStyle(fDB, IID_ICHARSTYLEGROUPMANAGER, WideString("Glyphs"));
        // Both snapshots are taken after the style is made and before the dialog opens, so Cancel
        // or Undo is expected to leave the empty style in place and take back only the dialog's
        // work.
        fBefore = Dump();
        fSteps = UndoHistory::StepCount();
        fDialog = uidriver::OpenDialog(kBrindlemaxPluginID, kBrindlemaxGlyDialogRsrcID);
        ASSERT_TRUE(fDialog);
        // "[None]", then "Glyphs".
        ASSERT_DONE(uidriver::SelectDropDown(fDialog, kBrindlemaxGlyStyleListWidgetID, 1));
        ASSERT_EQ(GetChosenStyleUID(Panel(), kBrindlemaxGlyStyleListWidgetID), fStyle);
    }
    // A dialog left open keeps its sequence open: close it as a user would.
    void TearDown() override {
        // The dialog is looked up again because fDialog is not reset after OK or Cancel and would
        // then name a closed dialog. This has to run before the base fixture's teardown.
        if (IDialog* open = uidriver::FindOpenDialog(kBrindlemaxGlyDialogRsrcID))
            EXPECT_DONE(uidriver::PressCancel(open));
        AdornmentsTest::TearDown();
    }
    IPanelControlData* Panel() {
        // The reference held by the smart pointer ends with this call, so the result is good only
        // while the dialog is open. Do not keep it across PressOK or PressCancel.
        InterfacePtr<IPanelControlData> panel(fDialog, IID_IPANELCONTROLDATA);
        return panel.get();
    }
    // The style's own attributes, by class.
    TextAttrMap Written() {
        // Built anew at each call, so a test can keep one as a snapshot and compare a later one
        // with it. An attribute the style does not hold is absent, not present with a default.
        TextAttrMap out;
        InterfacePtr<ITextAttributeList> list{Instantiate<ITextAttributeList>({fDB, fStyle})};
        for (int32_t i = 0; i < list->CountAttributes(); ++i)
            out[list->GetClassOfNth(i)] = *list->GetValue(list->GetClassOfNth(i));
        return out;
    }
    uidriver::Result Type(WidgetID w, const char* text) { return uidriver::SetText(fDialog, w, text); }

    UID fStyle = kInvalidUID;
    std::string fBefore;
    int32_t fSteps = 0;
    IDialog* fDialog = nullptr;
};

// While the box is off an edit stays in the widgets. Turning it on writes the side's values
// together, so the 40 typed before arrives along with values no one touched, such as the scale of
// 100 and the Regular style.
TEST_F(GlyphDialog, TheBackgroundSideWritesItsValuesOnlyWhileItsBoxIsOn) {
    EXPECT_FALSE(GetWidgetBool(Panel(), kBrindlemaxGlyBGOnWidgetID));  // the style has none
    ASSERT_DONE(Type(kBrindlemaxGlyTintWidgetID, "40"));
    EXPECT_TRUE(Written().empty());
    ASSERT_DONE(uidriver::Click(fDialog, kBrindlemaxGlyBGOnWidgetID));
    TextAttrMap written = Written();
    EXPECT_EQ(written[kBrindlemaxGlyBGOnAttrBoss], TextAttrValue(true));
    EXPECT_EQ(written[kBrindlemaxGlyBGTintAttrBoss], TextAttrValue(40.0));
    EXPECT_EQ(written[kBrindlemaxGlyBGXScaleAttrBoss], TextAttrValue(100.0));
    EXPECT_EQ(written[kBrindlemaxGlyBGFontFamily1AttrBoss], TextAttrValue(WideString("Brindle Sans")));
    EXPECT_EQ(written[kBrindlemaxGlyBGFontStyle1AttrBoss], TextAttrValue(WideString("Regular")));
    EXPECT_EQ(written[kBrindlemaxGlyBGColorAttrBoss], TextAttrValue(Swatch("Black")));
    // count is used because [] would add the missing key to the map.
    EXPECT_EQ(written.count(kBrindlemaxGlyFTOnAttrBoss), 0u);
    // Off: only the box is written.
    ASSERT_DONE(uidriver::Click(fDialog, kBrindlemaxGlyBGOnWidgetID));
    ASSERT_DONE(Type(kBrindlemaxGlyTintWidgetID, "70"));
    ASSERT_DONE(uidriver::SelectDropDown(fDialog, kBrindlemaxGlySwatchWidgetID, 3));
    // The earlier map is the expectation, with one value changed: the tint stays 40 in the style
    // although 70 is typed, and the new swatch choice is not written either.
    written[kBrindlemaxGlyBGOnAttrBoss] = false;
    EXPECT_EQ(Written(), written);
}

// Both sides share one set of widgets, and the side list decides which attributes they write. At
// index 1 the first string goes to the foreground attribute and leaves the background one alone.
TEST_F(GlyphDialog, TheForegroundSideWritesOnlyWhileItsBoxIsOn) {
    ASSERT_DONE(uidriver::SelectDropDown(fDialog, kBrindlemaxGlySideWidgetID, 1));
    ASSERT_DONE(Type(kBrindlemaxGlyString1WidgetID, "\u25a1"));
    EXPECT_TRUE(Written().empty());
    ASSERT_DONE(uidriver::Click(fDialog, kBrindlemaxGlyFTOnWidgetID));
    ASSERT_DONE(Type(kBrindlemaxGlyXOffsetWidgetID, "3"));
    TextAttrMap written = Written();
    EXPECT_EQ(written[kBrindlemaxGlyFTOnAttrBoss], TextAttrValue(true));
    EXPECT_EQ(written[kBrindlemaxGlyFTString1AttrBoss], TextAttrValue(WideString(u"\u25a1")));
    EXPECT_EQ(written[kBrindlemaxGlyFTXOffsetAttrBoss], TextAttrValue(3.0));
    EXPECT_EQ(written.count(kBrindlemaxGlyBGString1AttrBoss), 0u);
    EXPECT_EQ(written.count(kBrindlemaxGlyBGOnAttrBoss), 0u);
}

// A change of 0.000000001 is below the tolerance and one of 0.00001 is above it, so the limit lies
// between the two. Retyping a value that is already stored writes nothing either.
TEST_F(GlyphDialog, AChangeBelowTheToleranceWritesNothing) {
    ASSERT_DONE(uidriver::Click(fDialog, kBrindlemaxGlyBGOnWidgetID));
    ASSERT_DONE(Type(kBrindlemaxGlyYOffsetWidgetID, "2.5"));
    const std::string written = Dump();
    ASSERT_DONE(Type(kBrindlemaxGlyYOffsetWidgetID, "2.500000001"));
    ASSERT_DONE(Type(kBrindlemaxGlyYOffsetWidgetID, "2.5"));
    ASSERT_DONE(Type(kBrindlemaxGlyString1WidgetID, "\u7530"));  // unchanged: the same text
    EXPECT_EQ(Dump(), written);
    ASSERT_DONE(Type(kBrindlemaxGlyYOffsetWidgetID, "2.50001"));
    EXPECT_EQ(Written()[kBrindlemaxGlyBGYOffsetAttrBoss], TextAttrValue(2.50001));
}

TEST_F(GlyphDialog, FamiliesEndingInABlankAndFullNames) {
    IPanelControlData* panel = Panel();
    InterfacePtr<IStringListControlData> families(uidriver::FindWidget(fDialog, kBrindlemaxGlyFontFamily1WidgetID),
                                                  IID_ISTRINGLISTCONTROLDATA);
    // The installed families, and one entry as a menu may hold it.
    ASSERT_EQ(families->Length(), 4);
    EXPECT_EQ(families->GetString(1).GetUTF8String(), "Brindle Kai");
    families->AddString(PMString("Brindle Kai "), -1, 0, 0);
    ASSERT_DONE(uidriver::Click(fDialog, kBrindlemaxGlyBGOnWidgetID));
    ASSERT_DONE(uidriver::SelectDropDown(fDialog, kBrindlemaxGlyFontFamily1WidgetID, 4));
    // Choosing the entry with the blank, index 4, moves the choice to the installed Brindle Kai at
    // index 1, and the name written to the style has no blank either.
    EXPECT_EQ(GetDropDownIndex(panel, kBrindlemaxGlyFontFamily1WidgetID), 1);
    EXPECT_EQ(GetWidgetText(panel, kBrindlemaxGlyFontFamily1WidgetID).GetUTF8String(), "Brindle Kai");
    InterfacePtr<IStringListControlData> styles(uidriver::FindWidget(fDialog, kBrindlemaxGlyFontStyle1WidgetID),
                                                IID_ISTRINGLISTCONTROLDATA);
    ASSERT_EQ(styles->Length(), 2);
    EXPECT_EQ(styles->GetString(1).GetUTF8String(), "Light");
    EXPECT_EQ(GetWidgetText(panel, kBrindlemaxGlyFontStyle1WidgetID).GetUTF8String(), "Regular");
    EXPECT_EQ(Written()[kBrindlemaxGlyBGFontFamily1AttrBoss], TextAttrValue(WideString("Brindle Kai")));
    // A full name the font manager opens as a font gives that font's family.
    SetWidgetText(panel, kBrindlemaxGlyFontFamily2WidgetID, PMString("BrindleKai-Light"));
    FillFontStyleDropDown(panel, kBrindlemaxGlyFontFamily2WidgetID, kBrindlemaxGlyFontStyle2WidgetID);
    EXPECT_EQ(GetWidgetText(panel, kBrindlemaxGlyFontStyle2WidgetID).GetUTF8String(), "Regular");
    SetWidgetText(panel, kBrindlemaxGlyFontFamily2WidgetID, PMString("No Such Font"));
    FillFontStyleDropDown(panel, kBrindlemaxGlyFontFamily2WidgetID, kBrindlemaxGlyFontStyle2WidgetID);
    EXPECT_EQ(GetWidgetText(panel, kBrindlemaxGlyFontStyle2WidgetID).GetUTF8String(), "");
}

TEST_F(GlyphDialog, ATypedFamilyRefillsTheStylesAsAChosenOneDoes) {
    // Brindle Sans needs a second style, so that index 1 below is Bold. Brindle Kai has no Bold,
    // which makes a style left over from the old family visible.
    InterfacePtr<IFontInstaller>(GetExecutionContextSession(), IID_IFONTINSTALLER)
        ->InstallFont(PMString("BrindleSans-Bold"));
    IPanelControlData* panel = Panel();
    ASSERT_DONE(uidriver::Click(fDialog, kBrindlemaxGlyBGOnWidgetID));
    ASSERT_DONE(uidriver::SelectDropDown(fDialog, kBrindlemaxGlyFontFamily1WidgetID, 0));  // Brindle Sans
    ASSERT_DONE(uidriver::SelectDropDown(fDialog, kBrindlemaxGlyFontStyle1WidgetID, 1));
    EXPECT_EQ(Written()[kBrindlemaxGlyBGFontStyle1AttrBoss], TextAttrValue(WideString("Bold")));
    InterfacePtr<IStringListControlData> styles(uidriver::FindWidget(fDialog, kBrindlemaxGlyFontStyle1WidgetID),
                                                IID_ISTRINGLISTCONTROLDATA);
    auto entries = [&] {
        std::vector<std::string> out;
        for (int32_t i = 0; i < styles->Length(); ++i) out.push_back(styles->GetString(i).GetUTF8String());
        return out;
    };
    // Typed, not chosen: the family's own styles, the first of them taken.
    ASSERT_DONE(Type(kBrindlemaxGlyFontFamily1WidgetID, "Brindle Kai"));
    EXPECT_EQ(entries(), (std::vector<std::string>{"Regular", "Light"}));
    EXPECT_EQ(GetWidgetText(panel, kBrindlemaxGlyFontFamily1WidgetID).GetUTF8String(), "Brindle Kai");
    TextAttrMap written = Written();
    EXPECT_EQ(written[kBrindlemaxGlyBGFontFamily1AttrBoss], TextAttrValue(WideString("Brindle Kai")));
    EXPECT_EQ(written[kBrindlemaxGlyBGFontStyle1AttrBoss], TextAttrValue(WideString("Regular")));
    // A family the font manager cannot open leaves no style of the one before.
    ASSERT_DONE(Type(kBrindlemaxGlyFontFamily1WidgetID, "No Such Family"));
    EXPECT_TRUE(entries().empty());
    EXPECT_EQ(GetWidgetText(panel, kBrindlemaxGlyFontStyle1WidgetID).GetUTF8String(), "");
    written = Written();
    EXPECT_EQ(written[kBrindlemaxGlyBGFontFamily1AttrBoss], TextAttrValue(WideString("No Such Family")));
    // The empty name is written over Regular, so the style does not pair an unknown family with a
    // style of the one before.
    EXPECT_EQ(written[kBrindlemaxGlyBGFontStyle1AttrBoss], TextAttrValue(WideString("")));
    // A full name typed gives its font's family.
    ASSERT_DONE(Type(kBrindlemaxGlyFontFamily1WidgetID, "BrindleSans-Bold"));
    // The family of the typed font is listed, but its Bold is not preselected: Regular, the first
    // entry, is taken and is still in the style after OK.
    EXPECT_EQ(entries(), (std::vector<std::string>{"Regular", "Bold"}));
    ASSERT_DONE(uidriver::PressOK(fDialog));
    EXPECT_EQ(Written()[kBrindlemaxGlyBGFontStyle1AttrBoss], TextAttrValue(WideString("Regular")));
}

// The edits touch both sides of the character style and then the default paragraph style, so
// Cancel has to take back work on more than one style.
TEST_F(GlyphDialog, CancelTakesEverythingBack) {
    ASSERT_DONE(uidriver::Click(fDialog, kBrindlemaxGlyBGOnWidgetID));
    ASSERT_DONE(uidriver::SelectDropDown(fDialog, kBrindlemaxGlySwatchWidgetID, 4));
    ASSERT_DONE(uidriver::SelectDropDown(fDialog, kBrindlemaxGlySideWidgetID, 1));
    ASSERT_DONE(uidriver::Click(fDialog, kBrindlemaxGlyFTOnWidgetID));
    ASSERT_DONE(uidriver::Click(fDialog, kBrindlemaxGlyParaStyleWidgetID));
    ASSERT_DONE(uidriver::Click(fDialog, kBrindlemaxGlyFTOnWidgetID));  // on the default paragraph style
    // Without this the comparison after Cancel would also pass if nothing had been written.
    EXPECT_NE(Dump(), fBefore);
    ASSERT_DONE(uidriver::PressCancel(fDialog));
    EXPECT_EQ(Dump(), fBefore);
    EXPECT_EQ(UndoHistory::StepCount(), fSteps);
}

// The clicks and the typed text change the style one by one, yet OK leaves them as a single step.
// One Undo therefore brings back the dump from SetUp, in which the style exists without
// attributes.
TEST_F(GlyphDialog, OkKeepsTheChangesAsOneUndoStep) {
    ASSERT_DONE(uidriver::Click(fDialog, kBrindlemaxGlyBGOnWidgetID));
    ASSERT_DONE(uidriver::Click(fDialog, kBrindlemaxGlyABCModeWidgetID));
    ASSERT_DONE(Type(kBrindlemaxGlyString3WidgetID, "\u25cb"));
    ASSERT_DONE(uidriver::PressOK(fDialog));
    EXPECT_EQ(uidriver::FindOpenDialog(kBrindlemaxGlyDialogRsrcID), nullptr);
    const TextAttrMap written = Written();
    EXPECT_EQ(written.at(kBrindlemaxGlyBGABCAttrBoss), TextAttrValue(true));
    EXPECT_EQ(written.at(kBrindlemaxGlyBGString3AttrBoss), TextAttrValue(WideString(u"\u25cb")));
    EXPECT_EQ(UndoHistory::StepCount(), fSteps + 1);
    EXPECT_EQ(UndoHistory::LastStepName().GetUTF8String(), "stylegly");
    ASSERT_TRUE(UndoHistory::Undo());
    EXPECT_EQ(Dump(), fBefore);
}

// The widgets follow the chosen style. Switching to paragraph styles selects their default, whose
// box is off. Back on the character styles Glyphs is picked again, and its box and the skew of 12
// must come from the style, since the widgets showed another one in between.
TEST_F(GlyphDialog, ASwitchOfSideOrStyleKindReloads) {
    ASSERT_DONE(uidriver::Click(fDialog, kBrindlemaxGlyBGOnWidgetID));
    ASSERT_DONE(Type(kBrindlemaxGlySkewWidgetID, "12"));
    ASSERT_DONE(uidriver::Click(fDialog, kBrindlemaxGlyParaStyleWidgetID));
    InterfacePtr<IStyleGroupManager> paras(TextStyles::QueryGroupManager(fDB, IID_IPARASTYLEGROUPMANAGER));
    EXPECT_EQ(GetChosenStyleUID(Panel(), kBrindlemaxGlyStyleListWidgetID), paras->GetDefaultStyleUID());
    EXPECT_FALSE(GetWidgetBool(Panel(), kBrindlemaxGlyBGOnWidgetID));
    ASSERT_DONE(uidriver::Click(fDialog, kBrindlemaxGlyCharStyleWidgetID));
    ASSERT_DONE(uidriver::SelectDropDown(fDialog, kBrindlemaxGlyStyleListWidgetID, 1));
    EXPECT_TRUE(GetWidgetBool(Panel(), kBrindlemaxGlyBGOnWidgetID));
    EXPECT_EQ(GetWidgetTextValue(Panel(), kBrindlemaxGlySkewWidgetID), 12);
}

}  // namespace
