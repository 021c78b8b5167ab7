// The Chinese index dialog: its fields at each opening, the level boxes'
// cascade, the fields the page-range kind enables, OK and the panel list.
#include "brindlemax/annotation/index/IndexBuilder.h"
#include "host/ui/ITreeView.h"
#include "host/ui/IWidgetData.h"
#include "host/ui/LocaleSetting.h"
#include "tests/brindlemax/annotation/ChineseIndexFixture.h"

namespace {

class ChineseIndexDialogTest : public ChineseIndexTest {
protected:
    // Checks all four levels without showing their panels first. The page-range style and count
    // fields must be disabled because entry 0 of the kind list uses neither. Level 1 is left out
    // of the box and group checks, which cover the optional levels only.
    void ExpectFreshFields(IDialog* d) {
        for (int32_t level = 1; level <= 4; ++level) {
            const IndexLevelWidgets& w = IndexLevel(level);
            SCOPED_TRACE("level " + std::to_string(level));
            EXPECT_TRUE(Checked(d, w.charBox));
            EXPECT_FALSE(Checked(d, w.paraBox));
            EXPECT_TRUE(Enabled(d, w.charList));
            EXPECT_FALSE(Enabled(d, w.paraList));
            EXPECT_EQ(GetDropDownIndex(Panel(d), w.kindList), 0);
            EXPECT_EQ(GetWidgetText(Panel(d), w.countBox).GetUTF8String(), "0");
            for (WidgetID off : {w.rangeStyleCaption, w.rangeStyleList, w.countCaption, w.countBox})
                EXPECT_FALSE(Enabled(d, off));
            // Each list shows its group's default style.
            EXPECT_NE(GetChosenStyleUID(Panel(d), w.charList), kInvalidUID);
            EXPECT_NE(GetChosenStyleUID(Panel(d), w.rangeStyleList), kInvalidUID);
            if (level > 1) {
                EXPECT_FALSE(Checked(d, w.levelBox));
                EXPECT_FALSE(Enabled(d, w.group));
            }
        }
    }
    // Whether the boxes and groups of levels 2 to 4 are checked and enabled.
    std::string LevelState(IDialog* d) {
        // Two marks and a space per level: x or - for the box, E or d for the group. With level 2
        // alone checked the result is "xE -d -d ", trailing space included.
        std::string s;
        for (int32_t level = 2; level <= 4; ++level)
            s += std::string(Checked(d, IndexLevel(level).levelBox) ? "x" : "-") +
                 (Enabled(d, IndexLevel(level).group) ? "E" : "d") + " ";
        return s;
    }
};

TEST_F(ChineseIndexDialogTest, EveryOpeningStartsFromTheSameFields) {
    IDialog* d = Open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetPrepareCalls(), std::vector<int32_t>{0});
    ExpectFreshFields(d);
    // Moves fields of levels 1 and 4 away from their defaults and cancels; the next opening must
    // show none of it. Checking level 4 also checks 2 and 3, so their boxes leave the fresh state
    // too.
    ASSERT_DONE(uidriver::SetChecked(d, IndexLevel(1).charBox, false));
    ASSERT_DONE(uidriver::SetChecked(d, IndexLevel(1).paraBox, true));
    ASSERT_DONE(uidriver::SelectDropDown(d, IndexLevel(1).kindList, 6));
    ASSERT_DONE(uidriver::SetValue(d, IndexLevel(1).countBox, 3));
    ASSERT_DONE(ShowLevel(d, 4));
    ASSERT_DONE(uidriver::SetChecked(d, IndexLevel(4).levelBox, true));
    ASSERT_DONE(uidriver::SelectDropDown(d, IndexLevel(4).kindList, 2));
    ASSERT_DONE(uidriver::PressCancel(d));
    d = Open();
    ExpectFreshFields(d);
}

// Checking a level checks those before it, and unchecking one unchecks those after it, so no
// checked level follows an unchecked one. For example, 4 on gives 2, 3 and 4; then 3 off takes 4
// along and leaves 2, hence "xE -d -d ".
TEST_F(ChineseIndexDialogTest, TheLevelBoxesAlwaysDescribeAPrefixOfLevels) {
    const struct {
        const char* what;
        std::vector<std::pair<int32_t, bool>> clicks;  // level box and its new state
        std::string state;                             // levels 2, 3, 4: checked/enabled
    } cases[] = {
        {"level 4 checks 2 and 3", {{4, true}}, "xE xE xE "},
        {"then level 2 off takes 3 and 4", {{4, true}, {2, false}}, "-d -d -d "},
        {"level 3 checks 2", {{3, true}}, "xE xE -d "},
        {"level 3 off takes 4 and keeps 2", {{4, true}, {3, false}}, "xE -d -d "},
        {"level 4 off keeps 2 and 3", {{4, true}, {4, false}}, "xE xE -d "},
        {"level 2 alone", {{2, true}}, "xE -d -d "},
    };
    // Each case gets its own opening and cancels it at the end, so the clicks of one case do not
    // count in the next.
    for (const auto& c : cases) {
        IDialog* d = Open();
        for (const auto& [level, on] : c.clicks) {
            ASSERT_DONE(ShowLevel(d, level));
            ASSERT_DONE(uidriver::SetChecked(d, IndexLevel(level).levelBox, on));
        }
        EXPECT_EQ(LevelState(d), c.state) << c.what;
        ASSERT_DONE(uidriver::PressCancel(d));
    }
}

TEST_F(ChineseIndexDialogTest, ThePageRangeKindEnablesTheFieldsItUses) {
    IDialog* d = Open();
    ASSERT_DONE(ShowLevel(d, 3));
    // The group of level 3 starts disabled; its box has to be checked before the fields inside can
    // be enabled by the kind.
    ASSERT_DONE(uidriver::SetChecked(d, IndexLevel(3).levelBox, true));
    for (int32_t level : {1, 3}) {
        const IndexLevelWidgets& w = IndexLevel(level);
        ASSERT_DONE(ShowLevel(d, level));
        // The order matters: 2 then 0 shows that an enabled style list is disabled again, 7 then 8
        // the same for the count, and the closing 2 then 6 goes straight from one pair of fields
        // to the other.
        for (int32_t entry : {2, 0, 1, 3, 4, 5, 6, 7, 8, 2, 6}) {
            ASSERT_DONE(uidriver::SelectDropDown(d, w.kindList, entry));
            // Entry 2 uses the style list, entries 6 and 7 the count, and the remaining entries
            // neither.
            const bool style = entry == 2, count = entry == 6 || entry == 7;
            EXPECT_EQ(Enabled(d, w.rangeStyleCaption), style) << level << ": " << entry;
            EXPECT_EQ(Enabled(d, w.rangeStyleList), style) << level << ": " << entry;
            EXPECT_EQ(Enabled(d, w.countCaption), count) << level << ": " << entry;
            EXPECT_EQ(Enabled(d, w.countBox), count) << level << ": " << entry;
        }
    }
}

// The two boxes are independent and not a radio pair: both may be off at once, and turning the
// paragraph box on must not bring the character list back.
TEST_F(ChineseIndexDialogTest, AStyleBoxEnablesOnlyItsOwnList) {
    IDialog* d = Open();
    const IndexLevelWidgets& w = IndexLevel(1);
    ASSERT_DONE(uidriver::SetChecked(d, w.charBox, false));
    EXPECT_FALSE(Enabled(d, w.charList));
    EXPECT_FALSE(Checked(d, w.paraBox));
    EXPECT_FALSE(Enabled(d, w.paraList));
    ASSERT_DONE(uidriver::SetChecked(d, w.paraBox, true));
    EXPECT_TRUE(Enabled(d, w.paraList));
    EXPECT_FALSE(Enabled(d, w.charList));
}

TEST_F(ChineseIndexDialogTest, OkBuildsFromTheFieldsAsTheUserLeftThem) {
    // The paragraph end sits at 2, so 北京 is [0,2) and 故宫 is [3,5): the two ranges styled next and
    // the two page references expected at the end.
    const UIDRef frame = Frame({0, 0, 300, 200}, u"北京\r故宫");
    Style(frame, fTerm, 0, 2);
    Style(frame, fSub, 3, 5);
    IDialog* d = Open();
    ASSERT_TRUE(ChooseStyle(d, IndexLevel(1).charList, fTerm));
    ASSERT_TRUE(ChooseStyle(d, IndexLevel(1).pageRefCharList, fSub));
    // Entry 8 must reach the topic as kSuppressPageNumber, and entry 6 of level 2 below as
    // kForNextParagraphs.
    ASSERT_DONE(uidriver::SelectDropDown(d, IndexLevel(1).kindList, 8));
    ASSERT_DONE(ShowLevel(d, 2));
    ASSERT_DONE(uidriver::SetChecked(d, IndexLevel(2).levelBox, true));
    ASSERT_TRUE(ChooseStyle(d, IndexLevel(2).charList, fSub));
    ASSERT_DONE(uidriver::SelectDropDown(d, IndexLevel(2).kindList, 6));
    // A negative fraction tells truncation from rounding: the topic must hold -2, where rounding
    // to nearest or down would give -3.
    ASSERT_DONE(uidriver::SetValue(d, IndexLevel(2).countBox, -2.9));
    ASSERT_DONE(uidriver::PressOK(d));
    EXPECT_EQ(uidriver::FindOpenDialog(kBrindlemaxChineseIndexDialogRsrcID), nullptr);

    auto list = List();
    ASSERT_TRUE(list);
    // Both topics are in group 0: node 0 comes from level 1 and node 1 is its subtopic from level
    // 2.
    InterfacePtr<IPageRefSettings> top{Instantiate<IPageRefSettings>({fDB, list->GetTopicUID(0, 0)})};
    InterfacePtr<IPageRefSettings> sub{Instantiate<IPageRefSettings>({fDB, list->GetTopicUID(0, 1)})};
    ASSERT_TRUE(top && sub);
    EXPECT_EQ(top->GetCharStyle(), fSub);
    EXPECT_EQ(top->GetPageRangeKind(), IPageRefSettings::kSuppressPageNumber);
    EXPECT_EQ(sub->GetPageRangeKind(), IPageRefSettings::kForNextParagraphs);
    EXPECT_EQ(sub->GetRangeCount(), -2);
    EXPECT_NE(sub->GetCharStyle(), fSub);  // level 2 kept its default page-number style
    // The sort text has one reading code per character, parted by semicolons with none at the end.
    // The codes need the reading plug-in, which SetUp has loaded for this fixture.
    EXPECT_EQ(Topics(), (std::vector<std::string>{"北京 [BEI3,05;JING1,08] (0,2)", " 故宫 [GU4,09;GONG1,09] (3,5)"}));
}

TEST_F(ChineseIndexDialogTest, ThePanelListShowsThePanelNamesInTheUsersLanguage) {
    // Opens and cancels the dialog within each call, so the names read are those of an opening
    // made after the language was set.
    auto names = [&] {
        IDialog* d = Open();
        InterfacePtr<ITreeViewMgr> tree(uidriver::FindWidget(d, kSelectionListWidgetID), IID_ITREEVIEWMGR);
        std::vector<std::string> out;
        for (int32_t i = 0; i < tree->GetNodeCount(); ++i) {
            // The name widget has the same ID in each row, so it is looked up in the row's own
            // panel and not in the dialog.
            InterfacePtr<IControlView> row(tree->QueryWidgetFromNode(tree->GetNthNode(i)));
            InterfacePtr<IPanelControlData> rowPanel(row, IID_IPANELCONTROLDATA);
            out.push_back(GetWidgetText(rowPanel, kBrindlemaxChineseIndexNodeNameWidgetID).GetUTF8String());
        }
        EXPECT_DONE(uidriver::PressCancel(d));
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"Level 1", "Level 2", "Level 3", "Level 4"}));
    WLocaleSetting::SetUserInterfaceLanguage(kChineseLanguageID);
    EXPECT_EQ(names(), (std::vector<std::string>{"一级索引", "二级索引", "三级索引", "四级索引"}));
    // Puts English back so that the change does not outlast this case.
    WLocaleSetting::SetUserInterfaceLanguage(kEnglishLanguageID);
}

// Without the reading plug-in OK builds nothing and says nothing.
class WithoutReadingsTest : public ChineseIndexTest {
protected:
    // SetUp asks this before it loads the reading plug-in, so the tests of this class run without
    // the reading table.
    bool WithReadings() const override { return false; }
};

TEST_F(WithoutReadingsTest, OkChangesNothingAndSaysNothing) {
    const UIDRef frame = Frame({0, 0, 300, 200}, u"北京");
    // The text carries the style chosen below, so there is something to index and an unchanged
    // document cannot be put down to a search without matches.
    Style(frame, fTerm, 0, 2);
    // Taken after the text and style are in place and before the dialog opens, so a difference can
    // only come from the dialog's work.
    const std::string before = Dump();
    const int32_t steps = UndoHistory::StepCount();
    IDialog* d = Open();
    ASSERT_TRUE(ChooseStyle(d, IndexLevel(1).charList, fTerm));
    ASSERT_DONE(uidriver::PressOK(d));
    EXPECT_EQ(Dump(), before);
    EXPECT_TRUE(Alerts().empty());
    EXPECT_EQ(UndoHistory::StepCount(), steps);
}

}  // namespace
