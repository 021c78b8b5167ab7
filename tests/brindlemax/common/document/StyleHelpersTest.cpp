/*
 * Checks the helpers that add default text attributes to a style and those that fill a drop-down
 * list with the styles of a document. The fixture builds a panel holding one style list, and the
 * tests fill it, read the shown labels back and compare the chosen entry with the style UIDs
 * created before. FillStyleDropDown and SetupStyleDropDown differ in what they select when the
 * style asked for cannot be used.
 */
#include "brindlemax/common/WidgetHelpers.h"
#include "brindlemax/common/document/PageItemHelpers.h"
#include "host/text/ITextStyles.h"
#include "host/ui/IControlView.h"
#include "host/ui/IStyleListControl.h"
#include "host/ui/IWidgetData.h"
#include "host/ui/UIIDs.h"
#include "host/ui/detail/UIDriver.h"
#include "tests/support/TestDocument.h"

namespace {

constexpr WidgetID kList = 0x77;

class StyleHelpersTest : public TestDocument {
protected:
    void SetUp() override {
        // Has to run first: the widgets below are created in the host's model that the base
        // fixture provides.
        TestDocument::SetUp();
        fPanel = Widget(kGenericPanelWidgetBoss, 1);
        InterfacePtr<IControlView> dd = Widget(kStyleDropDownWidgetBoss, kList);
        InterfacePtr<IPanelControlData>(fPanel, IID_IPANELCONTROLDATA)->AddWidget(dd);
    }
    InterfacePtr<IControlView> Widget(ClassID cls, WidgetID id) {
        IPMUnknown* boss = fHost.Model().CreateObject(cls);
        InterfacePtr<IControlView> view(boss, IID_ICONTROLVIEW);
        // CreateObject hands over a reference of its own. The view holds the object by now, so the
        // first reference is given up here; releasing it before the view exists could destroy the
        // object.
        boss->Release();
        view->SetWidgetID(id);
        return view;
    }
    // The pointer returned carries no reference of its own, so callers rely on fPanel keeping the
    // panel alive.
    IPanelControlData* Panel() { return InterfacePtr<IPanelControlData>(fPanel, IID_IPANELCONTROLDATA).get(); }
    InterfacePtr<IDropDownListController> Controller() {
        return InterfacePtr<IDropDownListController>(Panel()->FindWidget(kList), IID_IDROPDOWNLISTCONTROLLER);
    }
    // The entries are child widgets of the list. Their labels are read in list order, groups
    // included, so the positions match the indexes used by the controller.
    std::vector<std::u16string> Shown() {
        InterfacePtr<IPanelControlData> entries(Panel()->FindWidget(kList), IID_IPANELCONTROLDATA);
        std::vector<std::u16string> out;
        for (int32_t i = 0; i < entries->Length(); ++i)
            out.push_back(InterfacePtr<ITextControlData>(entries->GetWidget(i), IID_ITEXTCONTROLDATA)
                              ->GetString()
                              .GetWideString()
                              .str());
        return out;
    }
    InterfacePtr<IControlView> fPanel;
};

TEST_F(StyleHelpersTest, AddDefaultAttributeKeepsValuesAndSkipsUnknownClasses) {
    // Attribute classes of a test, outside every plug-in's range.
    constexpr ClassID kKnown = 0x7E0F00, kUnknown = 0x7E0F01;
    // Only kKnown is registered, with true as its default value; kUnknown stays unregistered on
    // purpose.
    TextAttributes::Register(kKnown, true, TextAttributes::Scope::kParagraph);
    InterfacePtr<IStyleGroupManager> para(TextStyles::QueryGroupManager(fDB, IID_IPARASTYLEGROUPMANAGER));
    InterfacePtr<ITextAttributeList> root{Instantiate<ITextAttributeList>({fDB, para->GetRootStyleUID()})};
    AddDefaultAttribute(kKnown, root);
    EXPECT_EQ(root->GetValue(kKnown), TextAttrValue(true));
    // Set to something other than the default, so that a second call which overwrote the value
    // would be noticed.
    root->ApplyAttribute(kKnown, false);
    AddDefaultAttribute(kKnown, root);
    EXPECT_EQ(root->GetValue(kKnown), TextAttrValue(false));  // present: kept
    // A class without a registered default is skipped, and so is a null list on the line after
    // next. The final count of 1 covers both.
    AddDefaultAttribute(kUnknown, root);
    EXPECT_FALSE(root->HasAttribute(kUnknown));
    AddDefaultAttribute(kKnown, nullptr);
    EXPECT_EQ(root->CountAttributes(), 1);
}

TEST_F(StyleHelpersTest, FillListsGroupsDisabledAndSelects) {
    constexpr PMIID kChar = IID_ICHARSTYLEGROUPMANAGER;
    UID g = TextStyles::CreateGroup(fDB, kChar, WideString("G"));
    UID a = TextStyles::CreateStyle(fDB, kChar, WideString("A"), g);
    TextStyles::CreateStyle(fDB, kChar, WideString("B"), g);
    UID c = TextStyles::CreateStyle(fDB, kChar, WideString("C"));
    // A group is followed at once by its own styles, so A and B stand behind G and the ungrouped C
    // comes last. Index 1 is thus the group and index 2 the style A.
    FillStyleDropDown(Panel(), kList, kChar, c);
    EXPECT_EQ(Shown(), (std::vector<std::u16string>{u"[None]", u"G", u"A", u"B", u"C"}));
    EXPECT_EQ(GetChosenStyleUID(Panel(), kList), c);
    EXPECT_FALSE(Controller()->IsItemEnabled(1));
    EXPECT_FALSE(uidriver::SelectDropDown(fPanel, kList, 1));  // a group cannot be chosen
    // The driver refuses a disabled entry as a user would meet it. Calling the controller directly
    // goes past that, and the selection must then end up empty at -1 instead of resting on the
    // group or staying on C.
    Controller()->Select(1, 1, 0);
    EXPECT_EQ(Controller()->GetSelected(), -1);
    EXPECT_EQ(GetChosenStyleUID(Panel(), kList), kInvalidUID);
    EXPECT_TRUE(uidriver::SelectDropDown(fPanel, kList, 2));
    EXPECT_EQ(GetChosenStyleUID(Panel(), kList), a);

    // Filled anew: the first entry that is a style, when none is asked for.
    ASSERT_NE(TextStyles::CreateGroup(fDB, IID_IPARASTYLEGROUPMANAGER, WideString("H")), kInvalidUID);
    // Replaces the character styles shown so far; none of them may remain in the list.
    FillStyleDropDown(Panel(), kList, IID_IPARASTYLEGROUPMANAGER, kInvalidUID);
    EXPECT_EQ(Shown(), (std::vector<std::u16string>{u"[No Paragraph Style]", u"[Basic Paragraph]", u"H"}));
    EXPECT_TRUE(Controller()->IsItemEnabled(1));
    // Index 2 was the style A before and is the group H now, so the enabled state has to be
    // rebuilt together with the entries.
    EXPECT_FALSE(Controller()->IsItemEnabled(2));
    EXPECT_EQ(Controller()->GetSelected(), 0);
}

TEST_F(StyleHelpersTest, SetupSelectsTheDefaultForAStyleTheGroupLacks) {
    constexpr PMIID kPara = IID_IPARASTYLEGROUPMANAGER;
    InterfacePtr<IStyleGroupManager> para(TextStyles::QueryGroupManager(fDB, kPara));
    UID p = TextStyles::CreateStyle(fDB, kPara, WideString("P"));
    UID charStyle = TextStyles::CreateStyle(fDB, IID_ICHARSTYLEGROUPMANAGER, WideString("X"));
    SetupStyleDropDown(Panel(), kList, kPara, p);
    EXPECT_EQ(GetChosenStyleUID(Panel(), kList), p);
    // charStyle exists in the database but belongs to the character styles. Looking up the UID
    // alone would accept it; it has to be found in the paragraph group, otherwise the group's
    // default is selected.
    for (UID bad : {kInvalidUID, charStyle}) {
        SetupStyleDropDown(Panel(), kList, kPara, bad);
        EXPECT_EQ(GetChosenStyleUID(Panel(), kList), para->GetDefaultStyleUID());
    }
    EXPECT_EQ(Shown(), (std::vector<std::u16string>{u"[No Paragraph Style]", u"[Basic Paragraph]", u"P"}));
}

TEST_F(StyleHelpersTest, MissingWidgetsAndGroupsChangeNothing) {
    SetupStyleDropDown(Panel(), 0x999, IID_IPARASTYLEGROUPMANAGER, kInvalidUID);
    FillStyleDropDown(Panel(), 0x999, IID_IPARASTYLEGROUPMANAGER, kInvalidUID);
    FillStyleDropDown(Panel(), kList, PMIID(0xB66F), kInvalidUID);  // no such group in the host
    SetupStyleDropDown(nullptr, kList, IID_IPARASTYLEGROUPMANAGER, kInvalidUID);
    EXPECT_EQ(GetChosenStyleUID(Panel(), 0x999), kInvalidUID);
    EXPECT_EQ(GetChosenStyleUID(nullptr, kList), kInvalidUID);
    // Nothing has filled the list in this test, so an empty list proves that no call above reached
    // the wrong widget or added entries for an unknown group.
    EXPECT_TRUE(Shown().empty());
}

}  // namespace
