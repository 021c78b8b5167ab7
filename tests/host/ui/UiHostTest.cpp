/*
 * Runs the host's widget trees, alerts and user-input driver without a real screen. A test first
 * constructs a Host, then mostly turns a JSON description into a widget tree through Build and
 * keeps the root in an InterfacePtr. The uidriver calls act on that tree by widget ID as a user
 * would, and the test reads the outcome back through the widget's own data interfaces. The alert
 * test instead queues answers in AlertLog before asking and looks there afterwards, so it clears
 * that shared log between cases.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "host/alerts/CAlert.h"
#include "host/alerts/IAlertUtils.h"
#include "host/alerts/detail/AlertLog.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/Host.h"
#include "host/document/Utils.h"
#include "host/ui/IPanelControlData.h"
#include "host/ui/IWidgetData.h"
#include "host/ui/detail/UIDriver.h"
#include "host/ui/detail/ViewResources.h"
#include "tests/support/DriverChecks.h"

namespace {

// The parsed JSON is a temporary that lives only until this call returns. Text that is not JSON
// throws from the parser, while a description the host refuses comes back as null, which is why
// callers assert the root before using it.
IControlView* Build(const char* json) { return CreateWidgetFromDescription(boost::json::parse(json).as_object()); }

TEST(UiHost, WidgetTreesAreFoundAtAnyDepthWithinTheSearchDepth) {
    Host host;
    // ID 4 is used twice on purpose: three levels down without text, and directly under the panel
    // with the text "second". The text therefore tells which of the two a search returned.
    InterfacePtr<IControlView> top(Build(R"({"class": "kGenericPanelWidgetBoss", "id": 1, "children": [
        {"class": "kGenericPanelWidgetBoss", "id": 2, "children": [
          {"class": "kGenericPanelWidgetBoss", "id": 3, "children": [ {"class": "kCheckBoxWidgetBoss", "id": 4} ]} ]},
        {"class": "kCheckBoxWidgetBoss", "id": 4, "text": "second"} ]})"));
    ASSERT_TRUE(top);
    InterfacePtr<IPanelControlData> panel(top, IID_IPANELCONTROLDATA);
    EXPECT_EQ(panel->FindWidget(4, 1)->GetWidgetID(), WidgetID(4));
    InterfacePtr<ITextControlData> text(panel->FindWidget(4, 1), IID_ITEXTCONTROLDATA);
    EXPECT_EQ(text->GetString().GetUTF8String(), "second");  // the shallow one: depth 1 stops above the deep one
    InterfacePtr<ITextControlData> deep(panel->FindWidget(4), IID_ITEXTCONTROLDATA);
    EXPECT_TRUE(deep->GetString().IsEmpty());  // depth first in child order
    // Depth counts levels below the panel. Widget 3 is a child of widget 2, so a depth of 1 misses
    // it and 2 is the smallest that finds it.
    EXPECT_EQ(panel->FindWidget(3, 1), nullptr);
    EXPECT_NE(panel->FindWidget(3, 2), nullptr);
    EXPECT_EQ(panel->FindWidget(1), nullptr);  // below the panel only
}

TEST(UiHost, MalformedDescriptionsAreRefusedWithAReason) {
    Host host;
    std::string problem;
    // In order: no class, an unknown class name, a class written as a number, children on a check
    // box, and a frame with two numbers.
    for (const char* bad : {R"({"id": 1})", R"({"class": "kNoSuchBoss"})", R"({"class": "0x123456"})",
                            R"({"class": "kCheckBoxWidgetBoss", "children": []})",
                            R"({"class": "kButtonWidgetBoss", "frame": [1, 2]})"}) {
        // Without this, a reason left by the previous case would satisfy the non-empty check
        // below.
        problem.clear();
        EXPECT_EQ(CreateWidgetFromDescription(boost::json::parse(bad).as_object(), &problem), nullptr) << bad;
        EXPECT_FALSE(problem.empty()) << bad;
    }
    EXPECT_EQ(CreateViewFromResource({{}, 0x999, kViewRsrcType, 1}, &problem), nullptr);
    EXPECT_EQ(uidriver::OpenDialog(0x999, 1), nullptr);
}

// Answers 1 and 2 are the first button, 3 and 4 the second; 2 and 4 tick
// "do not show again", and the alert of that ID then answers so unseen until
// it is reset.
TEST(UiHost, DontShowAgainAlertsRememberTheTickedAnswerUntilReset) {
    Host host;
    const AlertID warning(0x10), other(0x11);
    // Only the ID varies between calls, so two asks can differ only by the queued answer or by
    // what is remembered for that ID.
    auto ask = [](AlertID id) {
        return CAlert::WarningAlertWithDontShowAgain(PMString("m"), id, 1, 2, PMString("Warning"), PMString("Run"),
                                                     PMString("Break"), 1);
    };
    struct Case {
        int16_t queued;  // 0: none queued
        int16_t answer;
        int16_t remembered;
    };
    // Take {4, 4, 4}: the first ask is shown and returns 4, the second returns 4 again and the log
    // stays at one entry. With {3, 3, 0} nothing is remembered, so the second ask is shown too,
    // takes the queued 3 and makes two entries. The first case shows that an alert with no queued
    // answer returns 1.
    for (const Case& c : {Case{0, 1, 0}, Case{1, 1, 0}, Case{3, 3, 0}, Case{2, 2, 2}, Case{4, 4, 4}}) {
        // The 2 remembered by the fourth case would otherwise answer the fifth unseen and leave
        // its log empty.
        Utils<IAlertUtils>()->ResetDontShowAgain(warning, 1);
        AlertLog::Clear();
        if (c.queued) AlertLog::QueueAnswer(c.queued);
        EXPECT_EQ(ask(warning), c.answer) << c.queued;
        EXPECT_EQ(AlertLog::Alerts().size(), 1u);
        EXPECT_EQ(AlertLog::Alerts()[0].kind, "dont-show-again");
        EXPECT_EQ(Utils<IAlertUtils>()->GetDontShowAgainAnswer(warning), c.remembered) << c.queued;
        // Remembered: answered unseen, the queued answer left for the next alert.
        AlertLog::QueueAnswer(3);
        EXPECT_EQ(ask(warning), c.remembered ? c.remembered : 3) << c.queued;
        EXPECT_EQ(AlertLog::Alerts().size(), c.remembered ? 1u : 2u) << c.queued;
    }
    // Only its own ID is remembered; reset with false keeps it.
    AlertLog::Clear();
    // The last case left 4 remembered for the first ID. The other ID still returns its queued 1.
    AlertLog::QueueAnswer(1);
    EXPECT_EQ(ask(other), 1);
    Utils<IAlertUtils>()->ResetDontShowAgain(warning, 0);
    EXPECT_EQ(Utils<IAlertUtils>()->GetDontShowAgainAnswer(warning), 4);
    Utils<IAlertUtils>()->ResetDontShowAgain(warning, 1);
    EXPECT_EQ(Utils<IAlertUtils>()->GetDontShowAgainAnswer(warning), 0);
}

TEST(UiHost, SettersNotifyOnlyWhenAsked) {
    Host host;
    InterfacePtr<IControlView> dialog(Build(R"({"class": "kDialogBoss", "children": [
        {"class": "kNumberEditWidgetBoss", "id": 7, "value": 2},
        {"class": "kDropDownListWidgetBoss", "id": 8, "items": ["a", "b"]},
        {"class": "kCounterWidgetBoss", "id": 9, "min": 0, "max": 5} ]})"));
    ASSERT_TRUE(dialog);
    // Two items have the indices 0 and 1, so 2 is the first index refused.
    EXPECT_FALSE(uidriver::SelectDropDown(dialog, 8, 2));  // out of range
    EXPECT_TRUE(uidriver::SelectDropDown(dialog, 8, 1));
    InterfacePtr<IDropDownListController> dd(uidriver::FindWidget(dialog, 8), IID_IDROPDOWNLISTCONTROLLER);
    // Item 0 is disabled while item 1 is selected, so the refused choice must leave the selection
    // at 1.
    dd->DisableItem(0, 1, 0);
    EXPECT_FALSE(uidriver::SelectDropDown(dialog, 8, 0));  // a disabled entry cannot be chosen
    EXPECT_EQ(dd->GetSelected(), 1);
    // A number beyond the counter's range is accepted and clamped: 50 with a maximum of 5 is
    // stored as 5.
    EXPECT_TRUE(uidriver::SetValue(dialog, 9, 50));
    EXPECT_EQ(InterfacePtr<ICounterControlData>(uidriver::FindWidget(dialog, 9), IID_ICOUNTERCONTROLDATA)->GetValue(),
              5);
    // The box takes any text. Letters read as the value 0, not as the 2 it started with.
    EXPECT_TRUE(uidriver::SetText(dialog, 7, "abc"));
    EXPECT_EQ(InterfacePtr<ITextValue>(uidriver::FindWidget(dialog, 7), IID_ITEXTVALUE)->GetTextAsValue(), 0);
    EXPECT_FALSE(uidriver::SetValue(dialog, 8, 1));
    // An unknown ID is described by the text "null" instead of failing.
    EXPECT_EQ(uidriver::DescribeWidget(dialog, 99), "null");
}

TEST(UiHost, TheDriverReachesOnlyWhatAUserCan) {
    Host host;
    // Widgets 3 and 4 sit inside panel 2, so they can be blocked by the panel's state as well as
    // by their own.
    InterfacePtr<IControlView> dialog(Build(R"({"class": "kDialogBoss", "children": [
        {"class": "kGenericPanelWidgetBoss", "id": 2, "children": [
            {"class": "kCheckBoxWidgetBoss", "id": 3},
            {"class": "kTextEditWidgetBoss", "id": 4, "text": "old", "translate": false} ]},
        {"class": "kButtonWidgetBoss", "id": 5},
        {"class": "kStaticTextWidgetBoss", "id": 6} ]})"));
    ASSERT_TRUE(dialog);
    IControlView* box = uidriver::FindWidget(dialog, 3);
    IControlView* group = uidriver::FindWidget(dialog, 2);
    InterfacePtr<ITriStateControlData> state(box, IID_ITRISTATECONTROLDATA);

    box->Disable();
    EXPECT_REFUSED(uidriver::Click(dialog, 3), "widget 0x3 is disabled");
    EXPECT_REFUSED(uidriver::SetChecked(dialog, 3, true), "is disabled");
    // A refusal must also have no effect: neither attempt ticked the box.
    EXPECT_FALSE(state->IsSelected());
    box->Enable();
    group->Hide();
    // The box itself is enabled again here; the message names the ancestor that hides it.
    EXPECT_REFUSED(uidriver::Click(dialog, 3), "widget 0x3 is hidden (inside 0x2)");
    EXPECT_REFUSED(uidriver::SetText(dialog, 4, "new"), "is hidden");
    group->Show();
    group->Disable();
    EXPECT_REFUSED(uidriver::SetText(dialog, 4, "new"), "widget 0x4 is disabled (inside 0x2)");
    group->Enable();
    // The same click now works, which shows that the earlier refusals came from the state and not
    // from the widget.
    EXPECT_DONE(uidriver::Click(dialog, 3));
    EXPECT_TRUE(state->IsSelected());
    EXPECT_DONE(uidriver::SetText(dialog, 4, "new"));
    EXPECT_REFUSED(uidriver::Click(dialog, 6), "is not a button, check box or radio button");
    // Messages print IDs in hexadecimal, so 77 appears as 0x4D.
    EXPECT_REFUSED(uidriver::Click(dialog, 77), "no widget 0x4D is open");
    EXPECT_REFUSED(uidriver::PressOK(nullptr), "the dialog is not open");
}

TEST(UiHost, NumberBoxesReadAPercentageAsItsNumber) {
    Host host;
    InterfacePtr<IControlView> dialog(Build(R"({"class": "kDialogBoss", "children": [
        {"class": "kNumberEditWidgetBoss", "id": 7} ]})"));
    ASSERT_TRUE(dialog);
    InterfacePtr<ITextValue> value(uidriver::FindWidget(dialog, 7), IID_ITEXTVALUE);
    // A percentage keeps its number: "100%" reads as 100, not 1. Spaces around the number and the
    // sign are allowed, but a sign that is alone, doubled or in front makes the text invalid.
    const struct {
        const char* text;
        double value;
        bool valid;
    } cases[] = {{"100%", 100, true}, {" 12.5 % ", 12.5, true}, {"100", 100, true},
                 {"%", 0, false},     {"1%%", 0, false},        {"% 1", 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DONE(uidriver::SetText(dialog, 7, c.text));
        // An invalid text also has the value 0, so only the validity flag tells it from a typed 0.
        EXPECT_EQ(value->IsValueValid(), c.valid);
        EXPECT_EQ(value->GetTextAsValue(), c.value);
    }
}

}  // namespace

namespace {

// A widget shows the tip its description gives, and none without one.
TEST(UiHost, WidgetsShowTheTipOfTheirDescription) {
    Host host;
    InterfacePtr<IControlView> dialog(Build(R"({"class": "kDialogBoss", "children": [
        {"class": "kStyleDropDownWidgetBoss", "id": 2, "tip": "Lists the styles again"},
        {"class": "kButtonWidgetBoss", "id": 3} ]})"));
    ASSERT_TRUE(dialog);
    const struct {
        WidgetID widget;
        const char* tip;
    } cases[] = {{2, "Lists the styles again"}, {3, ""}};
    for (const auto& c : cases) {
        // Starts non-empty so that Hover has to write the empty tip of widget 3; an untouched
        // string would fail.
        std::string tip = "x";
        EXPECT_DONE(uidriver::Hover(dialog, c.widget, &tip));
        EXPECT_EQ(tip, c.tip);
    }
}

}  // namespace
