/*
 * Tests the widget helper functions against the real widgets of the plain dialog. The fixture
 * opens a fresh dialog for each test, so the starting values come from its definition and no
 * change carries over. Most helpers take the panel data and a widget ID and look the widget up
 * themselves; the tests cover what they do when that lookup succeeds, when it finds nothing and
 * when the widget lacks the needed interface.
 */
#include <gtest/gtest.h>

#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/WidgetHelpers.h"
#include "host/architecture/ISubject.h"
#include "host/core/InterfacePtr.h"
#include "host/ui/IWidgetData.h"
#include "host/ui/LocaleSetting.h"
#include "host/ui/detail/UIDriver.h"
#include "tests/brindlemax/common/UiTestHost.h"

using namespace uifixture;

namespace {

class WidgetHelpers : public ::testing::Test {
protected:
    void SetUp() override {
        dialog = uidriver::OpenDialog(kBrindlemaxPluginID, kPlainDialog);
        ASSERT_NE(dialog, nullptr);
        panel = InterfacePtr<IPanelControlData>(dialog, IID_IPANELCONTROLDATA);
    }
    bool Selected(WidgetID w) { return GetWidgetBool(panel, w) != 0; }

    // Built before and destroyed after panel, which must not outlive the host.
    UiTestHost fixture;
    IDialog* dialog = nullptr;
    InterfacePtr<IPanelControlData> panel;
};

TEST_F(WidgetHelpers, MissingWidgetsGiveTheEmptyAnswersAndChangeNothing) {
    constexpr WidgetID kMissing = 0x7E0FFF;
    EXPECT_EQ(GetWidgetBool(panel, kMissing), 0);
    EXPECT_TRUE(GetWidgetText(panel, kMissing).IsEmpty());
    EXPECT_EQ(GetWidgetTextValue(panel, kMissing), 0);
    // The drop-down's empty answer is -1, unlike the 0 of the other numeric getters.
    EXPECT_EQ(GetDropDownIndex(panel, kMissing), -1);
    // Widgets that lack the interface answer the same.
    EXPECT_EQ(GetDropDownIndex(panel, kText), -1);
    EXPECT_EQ(GetWidgetTextValue(panel, kBox), 0);
    EXPECT_EQ(GetWidgetBool(panel, kText), 0);
    EXPECT_EQ(GetWidgetBool(nullptr, kBox), 0);
    // The setters have no result to check; these calls only have to return without harm.
    SelectWidget(panel, kMissing, 1);
    DeselectWidget(panel, kMissing, 1);
    EnableWidget(panel, kMissing);
    DisableWidget(panel, kMissing);
    SetWidgetText(panel, kMissing, PMString("x"));
    SetWidgetTextValue(panel, kMissing, 3, 1);
    SetDropDownIndex(panel, kMissing, 2);
    // The widget to choose is missing although kRadio2 in the group exists. The group must stay
    // untouched, not lose its selected button.
    SelectOneButton(panel, kMissing, {kMissing, kRadio2});
    EXPECT_TRUE(Selected(kRadio1));
    EXPECT_FALSE(Selected(kRadio2));
}

TEST_F(WidgetHelpers, ReadAndSetWidgetsFoundAtAnyDepth) {
    EXPECT_TRUE(Selected(kBox));
    // Both 12.5 and -4.25 are exact in binary floating point, so comparing for equality is sound.
    EXPECT_EQ(GetWidgetTextValue(panel, kNumber), 12.5);
    EXPECT_EQ(GetDropDownIndex(panel, kDropDown), 1);
    SetDropDownIndex(panel, kDropDown, 2);
    EXPECT_EQ(GetDropDownIndex(panel, kDropDown), 2);
    SetWidgetTextValue(panel, kNumber, -4.25, 0);
    EXPECT_EQ(GetWidgetTextValue(panel, kNumber), -4.25);
    DeselectWidget(panel, kBox, 0);
    EXPECT_FALSE(Selected(kBox));
    DisableWidget(panel, kBox);
    EXPECT_FALSE(panel->FindWidget(kBox)->IsEnabled());
    EnableWidget(panel, kBox);
    EXPECT_TRUE(panel->FindWidget(kBox)->IsEnabled());
}

TEST_F(WidgetHelpers, SetWidgetTextNeverTranslates) {
    WLocaleSetting::SetUserInterfaceLanguage(kChineseLanguageID);
    // "Beta" has a Chinese translation, as the end of this test shows, so reading it back
    // unchanged proves that the helper bypassed translation.
    SetWidgetText(panel, kText, PMString("Beta"));
    EXPECT_EQ(GetWidgetText(panel, kText).GetUTF8String(), "Beta");
    // A translatable text set otherwise is shown translated.
    InterfacePtr<ITextControlData> text(panel->FindWidget(kText), IID_ITEXTCONTROLDATA);
    text->SetString(PMString("Beta"), 1, 0);
    EXPECT_EQ(GetWidgetText(panel, kText).GetUTF8String(), "乙");
}

TEST_F(WidgetHelpers, RadioGroupClicksOnlyOnTheClickChangeOfAListedWidget) {
    const K2Vector<WidgetID> group{kRadio1, kRadio2, kRadio3};
    // Three reasons to decline, one per call: the wrong message, a widget outside the group, and
    // an empty group. Each returns false and leaves kRadio1 selected.
    EXPECT_FALSE(HandleRadioGroupClick(panel, kRadio2, kFalseStateMessage, group));
    EXPECT_FALSE(HandleRadioGroupClick(panel, kBox, kTrueStateMessage, group));
    EXPECT_FALSE(HandleRadioGroupClick(panel, kRadio2, kTrueStateMessage, {}));
    EXPECT_TRUE(Selected(kRadio1));
    EXPECT_FALSE(Selected(kRadio2));
    // The ID without a widget in the middle of the group is passed over and does not stop the
    // handling of the buttons after it.
    EXPECT_TRUE(HandleRadioGroupClick(panel, kRadio3, kTrueStateMessage, {kRadio1, 0x7E0FFF, kRadio2, kRadio3}));
    EXPECT_FALSE(Selected(kRadio1));
    EXPECT_FALSE(Selected(kRadio2));
    EXPECT_TRUE(Selected(kRadio3));
}

TEST_F(WidgetHelpers, SelectOneButtonKeepsTheChosenOneSelected) {
    SelectOneButton(panel, kRadio2, {kRadio1, kRadio2, kRadio3});
    EXPECT_FALSE(Selected(kRadio1));
    EXPECT_TRUE(Selected(kRadio2));
    // Choosing the selected button again must not toggle it off, which would leave the group
    // without a selection.
    SelectOneButton(panel, kRadio2, {kRadio1, kRadio2, kRadio3});
    EXPECT_TRUE(Selected(kRadio2));
}

TEST_F(WidgetHelpers, ObserversAttachOnceAndDetachOnlyWhenAttached) {
    InterfacePtr<IObserver> observer(dialog, IID_IOBSERVER);
    InterfacePtr<ISubject> subject(panel->FindWidget(kText), IID_ISUBJECT);
    ASSERT_TRUE(observer && subject);
    // The subject may already have observers, so the checks compare with this count and not with
    // zero.
    int32_t before = subject->CountObservers();
    DetachObserver(observer, subject, IID_ITEXTCONTROLDATA);
    EXPECT_EQ(subject->CountObservers(), before);
    AttachWidgetObserver(panel, observer, kText, IID_ITEXTCONTROLDATA);
    // The same observer, subject and protocol as the line before, so this adds nothing: the count
    // rises by 1, not 2, and a single detach brings it back.
    AttachObserver(observer, subject, IID_ITEXTCONTROLDATA);
    EXPECT_EQ(subject->CountObservers(), before + 1);
    DetachWidgetObserver(panel, observer, kText, IID_ITEXTCONTROLDATA);
    EXPECT_EQ(subject->CountObservers(), before);
    AttachObserver(observer, nullptr, IID_ITEXTCONTROLDATA);  // a nil subject is ignored
    AttachWidgetObserver(panel, observer, 0x7E0FFF, IID_ITEXTCONTROLDATA);
}

TEST_F(WidgetHelpers, PreparePanelHandsTheViewToTheWidgetUtilitiesThenRedrawsIt) {
    IControlView* view = panel->FindWidget(kGroup);
    // Both counters may have moved while the dialog opened, so only the difference of one each is
    // checked.
    int32_t invalidations = view->GetInvalidationCount(), redraws = view->GetRedrawCount();
    PreparePanel(view);
    EXPECT_EQ(view->GetInvalidationCount(), invalidations + 1);
    EXPECT_EQ(view->GetRedrawCount(), redraws + 1);
    // A null view is accepted and ignored.
    PreparePanel(nullptr);
}

}  // namespace
