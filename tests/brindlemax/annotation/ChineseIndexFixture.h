/*
 * SetUp prepares the plug-ins, empties the logs and creates the three styles; a test then puts
 * styles on a frame's story, opens the dialog and sets its fields through the UI driver. The panel
 * of a level is shown before its widgets are driven. After OK the index is read back from the
 * document as lines of text, and alerts and progress bars from their logs, so a test can compare
 * plain strings.
 */
#pragma once
// A document with styled text, the plug-in linked in, the reading plug-in
// loaded, and the Chinese index dialog driven as a user drives it.
#include "brindlemax/annotation/index/IndexWidgets.h"
#include "brindlemax/common/WidgetHelpers.h"
#include "host/alerts/CAlert.h"
#include "host/alerts/RangeProgressBar.h"
#include "host/alerts/detail/AlertLog.h"
#include "host/alerts/detail/ProgressBars.h"
#include "host/index/IIndexTopics.h"
#include "host/index/IIndexUtils.h"
#include "host/index/IPageReference.h"
#include "host/index/detail/IndexRecords.h"
#include "host/text/ITextStyles.h"
#include "host/ui/detail/UIDriver.h"
#include "tests/support/DriverChecks.h"
#include "tests/support/FramesFixture.h"

class ChineseIndexTest : public FramesTest {
protected:
    void SetUp() override {
        FramesTest::SetUp();
        if (WithReadings()) {
            // The streamed message is evaluated only when the load fails, so front() is not called
            // on the problem list after a successful load.
            ASSERT_TRUE(fHost.LoadPlugin(std::filesystem::path(BM_PLUGIN_DIR) / "Lexorin.so"))
                << fHost.Problems().front();
        }
        // The logs are reached by static calls and not through this fixture, so entries left by an
        // earlier test would otherwise be counted as this one's.
        AlertLog::Clear();
        ProgressBars::Clear();
        IndexRecords::Clear();
        fTerm = TextStyles::CreateStyle(fDB, IID_ICHARSTYLEGROUPMANAGER, WideString("Term"));
        fSub = TextStyles::CreateStyle(fDB, IID_ICHARSTYLEGROUPMANAGER, WideString("Sub"));
        fHead = TextStyles::CreateStyle(fDB, IID_IPARASTYLEGROUPMANAGER, WideString("Head"));
    }
    // Called from SetUp, when the object is fully constructed, so a derived fixture's override
    // takes effect; a call from the constructor would not reach it.
    virtual bool WithReadings() const { return true; }

    // Styles a range of the frame's story (outside any sequence).
    void Style(const UIDRef& frame, UID style, int32_t start, int32_t end, bool paragraph = false) {
        // The last argument selects the kind of style: false for a character style such as fTerm,
        // true for a paragraph style such as fHead.
        ASSERT_EQ(Model(frame)->ApplyAttributes(RangeData(start, end), {}, style, paragraph), kSuccess);
    }
    IDialog* Open() {
        std::string problem;
        IDialog* d = uidriver::OpenDialog(kBrindlemaxPluginID, kBrindlemaxChineseIndexDialogRsrcID,
                                          IDialog::kMovableModal, kBrindlemaxChineseIndexOpenPanelWidgetID, &problem);
        // A failed opening is reported but does not stop the test, and null is returned; a caller
        // that needs the dialog asserts on it.
        EXPECT_NE(d, nullptr) << problem;
        return d;
    }
    static InterfacePtr<IPanelControlData> Panel(IDialog* d) {
        return InterfacePtr<IPanelControlData>(d, IID_IPANELCONTROLDATA);
    }
    // Shows the panel of the level, as a click on its row.
    static uidriver::Result ShowLevel(IDialog* d, int32_t level) {
        // Levels count from 1 and rows from 0: level 4 is row 3.
        return uidriver::PickTreeRow(d, kSelectionListWidgetID, level - 1);
    }
    // Chooses the entry of a style drop-down that carries the style.
    static ::testing::AssertionResult ChooseStyle(IDialog* d, WidgetID list, UID style) {
        InterfacePtr<IPanelControlData> panel(d, IID_IPANELCONTROLDATA);
        // An entry's style can be read only once it is chosen, so entries are selected in turn
        // until one matches, and one that cannot be selected is passed over. The search ends after
        // 20 entries; on failure the list stays on the last entry that could be selected.
        for (int32_t i = 0; i < 20; ++i)
            if (uidriver::SelectDropDown(d, list, i) && GetChosenStyleUID(panel, list) == style)
                return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "no entry of " << list.Get() << " carries style " << style;
    }
    // The dialog must contain the widget, as the result of the search is used directly.
    bool Enabled(IDialog* d, WidgetID w) { return uidriver::FindWidget(d, w)->IsEnabled() != 0; }
    bool Checked(IDialog* d, WidgetID w) { return GetWidgetBool(Panel(d), w) != 0; }

    InterfacePtr<ITopicList> List() {
        InterfacePtr<IIndexUtils> utils(fHost.GetSession(), IID_IINDEXUTILS);
        return InterfacePtr<ITopicList>{Instantiate<ITopicList>(utils->GetTopicListRef(fDB))};
    }
    // Every topic as "display [sort] (start,end)..." with its depth's indent, in index order.
    std::vector<std::string> Topics() {
        std::vector<std::string> out;
        auto list = List();
        // Without a topic list the result is empty.
        for (int32_t g = 0; list && g < list->GetNumGroups(); ++g)
            for (int32_t i = 0;; ++i) {
                // The nodes of a group are not counted beforehand: the inner loop ends at the
                // first index that yields no topic.
                InterfacePtr<IIndexTopic> t{Instantiate<IIndexTopic>({fDB, list->GetTopicUID(g, i)})};
                if (!t) break;
                // Depth starts at 1, which gives no indent; a topic of depth 2 gets one space, as
                // in " 故宫 [GU4,09;GONG1,09] (3,5)".
                std::string line = std::string(size_t(t->GetDepth() - 1), ' ') + t->GetLevel().display.ToUTF8() + " [" +
                                   t->GetLevel().sort.ToUTF8() + "]";
                for (int32_t r = 0; r < t->GetPageReferenceCount(); ++r) {
                    InterfacePtr<IPageReference> ref{Instantiate<IPageReference>({fDB, t->GetNthPageReference(r)})};
                    line +=
                        " (" + std::to_string(ref->GetRange().start) + "," + std::to_string(ref->GetRange().end) + ")";
                }
                out.push_back(line);
            }
        return out;
    }
    std::vector<std::string> Alerts() {
        std::vector<std::string> out;
        for (const AlertRecord& a : AlertLog::Alerts()) out.push_back(a.message.GetUTF8String());
        return out;
    }
    std::vector<std::string> Bars() {
        std::vector<std::string> out;
        for (const ProgressRecord& b : ProgressBars::Shown()) out.push_back(b.title.GetUTF8String());
        return out;
    }

    // Created anew in fDB by each SetUp, so they are valid only together with that test's
    // database.
    UID fTerm = kInvalidUID, fSub = kInvalidUID, fHead = kInvalidUID;
};
