// The data-merge dialog: list files pair names with value files; the placing
// run fills the named frames page by page, the value-styling run styles the
// values in the named frames' stories.
#include "brindlemax/common/document/NamedItems.h"
#include "brindlemax/common/document/StoryHelpers.h"
#include "brindlemax/common/text/ListFile.h"
#include "brindlemax/texttools/datamerge/FindTextInStory.h"
#include "host/text/ITextStyles.h"
#include "tests/brindlemax/texttools/TextToolsFixture.h"
#include "tests/support/ListFileFaults.h"

namespace {

class DataMergeTest : public TextToolsTest {
protected:
    IDialog* OpenMerge() {
        IDialog* d = Open(kBrindlemaxDataMergeDialogRsrcID);
        EXPECT_NE(d, nullptr);
        return d;
    }
    // Loads the list file through the import button.
    ::testing::AssertionResult LoadList(IDialog* d, const std::string& list) {
        QueueChoice(WriteFile("lists/list" + std::to_string(++fFiles) + ".txt", list));
        return Use(d, kBrindlemaxDataMergeImportButtonWidgetID);
    }
    std::string Preview(IDialog* d) { return uidriver::DescribeWidget(d, kBrindlemaxDataMergeListTextWidgetID); }
    std::vector<UID> Named(const char* name) {
        UIDList items;
        CollectNamedItems(PMString(name), items);
        return {items.begin(), items.end()};
    }
    UID CharStyleAt(const UIDRef& frame, int32_t at) {
        InterfacePtr<IAttributeStrand> runs(
            static_cast<IAttributeStrand*>(Model(frame)->QueryStrand(kCharAttrStrandBoss, IID_ICHARATTRSTRAND)));
        return runs->GetRunAt(at)->style;
    }
};

TEST_F(DataMergeTest, NamedItemsComePageByPageInUIDOrderAndAnItemAcrossTwoPagesOnce) {
    const UIDRef second = AddSpread(GetDocumentRef(fDB), 2);  // pages 0..600 and 600..1200
    const UIDRef onSecondPageFirst = FrameOn(second, {700, 10, 800, 60}, u"", "photo");
    const UIDRef across = FrameOn(second, {550, 100, 700, 150}, u"", "photo");  // centre on its second page
    const UIDRef laterOnFirst = Rect({10, 300, 100, 400}, "photo");
    const UIDRef earlierOnFirst = Rect({10, 10, 100, 100}, "photo");
    const UIDRef grouped = Rect({200, 10, 300, 100}, "photo");
    GroupItems(UIDList(grouped));
    Rect({300, 300, 400, 400}, "Photo");  // names are compared exactly
    EXPECT_EQ(Named("photo"), (std::vector<UID>{laterOnFirst.GetUID(), earlierOnFirst.GetUID(), grouped.GetUID(),
                                                onSecondPageFirst.GetUID(), across.GetUID()}));
    EXPECT_TRUE(Named("nobody").empty());
    // One walk for many names gives each name the same list.
    std::unordered_map<std::u16string_view, UIDList> named{{u"photo", {}}, {u"Photo", {}}, {u"nobody", {}}};
    CollectNamedItems(named);
    for (const char* name : {"photo", "Photo", "nobody"}) {
        const UIDList& items = named.at(WideString(name).str());
        EXPECT_EQ(std::vector<UID>(items.begin(), items.end()), Named(name)) << name;
    }
    const auto pages = CollectNamedItemsByPage(PMString("photo"));
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].Length(), 3);
    EXPECT_EQ(pages[1].Length(), 0);
    EXPECT_EQ(pages[2].Length(), 2);
}

TEST_F(DataMergeTest, PlacingFillsTheKthItemWithFileKAndAsksOnceWhenCountsDiffer) {
    const UIDRef a = Rect({10, 10, 110, 110}, "photo");
    const UIDRef b = Rect({10, 200, 110, 300}, "photo");
    const UIDRef c = Rect({10, 400, 110, 500}, "photo");
    for (const char* name : {"1.png", "2.png", "3.png", "4.png"})
        WriteFile(std::string("media/") + name, PngBytes(20, 10));
    // Relative paths: the value file from the list's folder, the images from the value file's.
    WriteFile("lists/media.txt",
              "../media/1.png\n\n../media/2.png\n" + (fDir / "media/3.png").string() + "\n../media/4.png\n");
    struct Case {
        int16_t answer;
        std::vector<std::string> contents;
    };
    for (const Case& run :
         {Case{2, {"empty", "empty", "empty"}}, Case{1, {"linked 1.png", "linked 2.png", "linked 3.png"}}}) {
        SCOPED_TRACE(run.answer);
        AlertLog::Clear();
        const std::string before = Dump();
        const int32_t steps = UndoHistory::StepCount();
        IDialog* d = OpenMerge();
        ASSERT_TRUE(LoadList(d, "photo\tmedia.txt\nnot a pair\n\tmedia.txt\n"));
        EXPECT_NE(Preview(d).find("photo\\tmedia.txt\\r\""), std::string::npos) << Preview(d);
        AlertLog::QueueAnswer(run.answer);
        ASSERT_DONE(uidriver::PressOK(d));
        EXPECT_EQ(Messages(), (std::vector<std::string>{"资源数量与对象数量不一致，是否按最小数量继续？"}));
        EXPECT_EQ((std::vector<std::string>{Content(a), Content(b), Content(c)}), run.contents);
        if (run.answer == 2) {
            EXPECT_EQ(Dump(), before);
        } else {
            EXPECT_EQ(UndoHistory::StepCount(), steps + 1);
            EXPECT_EQ(UndoHistory::LastStepName().GetUTF8String(), "place media");
        }
    }
}

TEST_F(DataMergeTest, AFileThatCannotBePlacedStopsTheRunAndKeepsWhatWasPlaced) {
    const UIDRef a = Rect({10, 10, 110, 110}, "photo");
    const UIDRef b = Rect({10, 200, 110, 300}, "photo");
    WriteFile("ok.png", PngBytes(20, 10));
    WriteFile("values.txt", "ok.png\nmissing.png\n");
    IDialog* d = OpenMerge();
    ASSERT_TRUE(LoadList(d, "photo\t" + (fDir / "values.txt").string() + "\n"));
    ASSERT_DONE(uidriver::Click(d, kBrindlemaxDataMergeFit3RadioWidgetID));  // the frame takes the image's size
    ASSERT_DONE(uidriver::PressOK(d));
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Wrong File: missing.png"}));
    EXPECT_EQ(Content(a), "linked ok.png");
    EXPECT_EQ(Bounds(a), PMRect(10, 10, 30, 20));
    EXPECT_EQ(Content(b), "empty");
    EXPECT_EQ(UndoHistory::LastStepName().GetUTF8String(), "place media");
}

TEST_F(DataMergeTest, ACancelledChooserEmptiesThePreviewAndKeepsThePairs) {
    const UIDRef a = Rect({10, 10, 110, 110}, "photo");
    WriteFile("values.txt", "p.png\n");
    WriteFile("p.png", PngBytes(5, 5));
    IDialog* d = OpenMerge();
    ASSERT_TRUE(LoadList(d, "photo\t" + (fDir / "values.txt").string() + "\n"));
    ASSERT_DONE(uidriver::Click(d, kBrindlemaxDataMergeImportButtonWidgetID));  // nothing queued: cancelled
    EXPECT_NE(Preview(d).find("\"text\":\"\""), std::string::npos) << Preview(d);
    ASSERT_DONE(uidriver::PressOK(d));
    EXPECT_EQ(Content(a), "linked p.png");
    // The list file's filters, in order, then all documents.
    InterfacePtr<IFileDialogAnswers> answers(GetExecutionContextSession(), IID_IFILEDIALOGANSWERS);
    const auto& shown = answers->GetShown().back();
    ASSERT_EQ(shown.filters.size(), 4u);
    EXPECT_EQ(shown.filters[0], (std::pair<std::string, std::string>{"CSV files(csv)", "csv"}));
    EXPECT_EQ(shown.filters[3], (std::pair<std::string, std::string>{"Text files(txt)", "TXT"}));
    EXPECT_TRUE(shown.allDocuments);
}

// A data-merge list that gives nothing to work with, in each way a list file
// can, alerts, naming the data-merge list and what is wrong, and keeps the
// pairs loaded before.
TEST_F(DataMergeTest, AListThatCannotBeReadOrHasNoLineAlertsAndKeepsThePairs) {
    const UIDRef a = Rect({10, 10, 110, 110}, "photo");
    WriteFile("p.png", PngBytes(5, 5));
    WriteFile("values.txt", "p.png\n");
    for (const ListFileFault& fault : ListFileFaults()) {
        SCOPED_TRACE(fault.name);
        AlertLog::Clear();
        IDialog* d = OpenMerge();
        ASSERT_TRUE(LoadList(d, "photo\t" + (fDir / "values.txt").string() + "\n"));
        const std::filesystem::path file = fDir / "lists/faulty.txt";
        fault.make(file);
        QueueChoice(file);
        ASSERT_DONE(uidriver::Click(d, kBrindlemaxDataMergeImportButtonWidgetID));
        ASSERT_EQ(Messages(), std::vector<std::string>{ListFileMessage("data-merge list", file, fault)});
        EXPECT_EQ(AlertLog::Alerts()[0].kind, "error");
        ASSERT_DONE(uidriver::PressOK(d));
        EXPECT_EQ(Content(a), "linked p.png");
    }
}

// A value file that gives no value, in each way a list file can, stops either
// run before anything changes, with an error that names it and says why; the
// counts are not asked about. The error names five such files, and counts
// the others.
TEST_F(DataMergeTest, AValueFileThatCannotBeReadOrHasNoLineStopsTheRunAndSaysWhich) {
    const UIDRef a = Rect({10, 10, 110, 110}, "photo");
    Frame({0, 200, 400, 300}, u"ok", "body");
    WriteFile("ok.png", PngBytes(5, 5));
    WriteFile("good.txt", "ok.png\n");
    const std::string good = (fDir / "good.txt").string();
    struct Case {
        std::string name, list, message;
    };
    std::vector<Case> cases;
    const std::vector<ListFileFault> faults = ListFileFaults();
    for (size_t i = 0; i < faults.size(); ++i) {
        const std::filesystem::path file = fDir / ("values" + std::to_string(i) + ".txt");
        faults[i].make(file);
        cases.push_back(
            {faults[i].name, "body\t" + good + "\nphoto\t" + file.string() + "\n",
             "A value file cannot be used; nothing was changed. " + ListFileMessage("value file", file, faults[i])});
    }
    // Missing files named from the list's folder, one of them twice: counted once.
    std::string named;
    for (const char* name : {"m1", "m2", "m3", "m4", "m5"})
        named += " The value file \"" + (fDir / "lists" / name).string() + "\" does not exist.";
    const std::string five = "photo\tm1\nphoto\t" + good + "\nphoto\tm2\nphoto\tm3\nphoto\tm1\nphoto\tm4\nphoto\tm5\n";
    cases.push_back({"five", five, "5 value files cannot be used; nothing was changed." + named});
    cases.push_back({"six", five + "photo\tm6\n",
                     "6 value files cannot be used; nothing was changed." + named + " ... and 1 more."});
    for (WidgetID run : {kOKButtonWidgetID, kBrindlemaxDataMergeStyleButtonWidgetID})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            AlertLog::Clear();
            const std::string before = Dump();
            const int32_t steps = UndoHistory::StepCount();
            IDialog* d = OpenMerge();
            ASSERT_TRUE(LoadList(d, c.list));
            AlertLog::QueueAnswer(1);  // were the counts asked about, go on
            if (run == kOKButtonWidgetID) {
                ASSERT_DONE(uidriver::PressOK(d));
            } else {
                ASSERT_DONE(uidriver::Click(d, run));
            }
            EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
            EXPECT_EQ(AlertLog::Alerts().at(0).kind, "error");
            EXPECT_EQ(Content(a), "empty");
            EXPECT_EQ(Dump(), before);
            EXPECT_LE(UndoHistory::StepCount(), steps + 1);  // at most an empty step
            if (IDialog* open = uidriver::FindOpenDialog(kBrindlemaxDataMergeDialogRsrcID)) uidriver::PressCancel(open);
        }
}

// Loading a second list replaces the first one's pairs: only the second's run.
TEST_F(DataMergeTest, ASecondListReplacesThePairsOfTheFirst) {
    const UIDRef a = Rect({10, 10, 110, 110}, "first");
    const UIDRef b = Rect({10, 200, 110, 300}, "second");
    WriteFile("a.png", PngBytes(5, 5));
    WriteFile("b.png", PngBytes(6, 6));
    WriteFile("va.txt", "a.png\n");
    WriteFile("vb.txt", "b.png\n");
    IDialog* d = OpenMerge();
    ASSERT_TRUE(LoadList(d, "first\t" + (fDir / "va.txt").string() + "\n"));
    ASSERT_TRUE(LoadList(d, "second\t" + (fDir / "vb.txt").string() + "\n"));
    EXPECT_EQ(Preview(d).find("first"), std::string::npos) << Preview(d);
    EXPECT_NE(Preview(d).find("second"), std::string::npos) << Preview(d);
    ASSERT_DONE(uidriver::PressOK(d));
    EXPECT_EQ(Content(a), "empty");
    EXPECT_EQ(Content(b), "linked b.png");
    EXPECT_TRUE(AlertLog::Alerts().empty());
}

TEST_F(DataMergeTest, ValuesAreStyledInTheStoriesOfTheirItemsAsOneStep) {
    const UID em = TextStyles::CreateStyle(fDB, IID_ICHARSTYLEGROUPMANAGER, WideString(u"Em"));
    const UIDRef first = Frame({0, 0, 400, 100}, u"aaa and aa", "body");
    const UIDRef second = Frame({0, 200, 400, 300}, u"x𠀀y", "body");
    WriteFile("values.txt", "aa\n𠀀\n");
    IDialog* d = OpenMerge();
    ASSERT_TRUE(LoadList(d, "body\t" + (fDir / "values.txt").string() + "\n"));
    ASSERT_TRUE(ChooseStyle(d, kBrindlemaxDataMergeCharStyleListWidgetID, em));
    const int32_t steps = UndoHistory::StepCount();
    ASSERT_DONE(uidriver::Click(d, kBrindlemaxDataMergeStyleButtonWidgetID));
    EXPECT_EQ(uidriver::FindOpenDialog(kBrindlemaxDataMergeDialogRsrcID), nullptr);  // the run closes the dialog
    std::string styled;
    for (int32_t i = 0; i < 10; ++i) styled += CharStyleAt(first, i) == em ? '#' : '.';
    EXPECT_EQ(styled, "##......##");  // "aa" once in "aaa", over the left two
    EXPECT_EQ(CharStyleAt(second, 0), CharStyleAt(first, 2));
    EXPECT_EQ(CharStyleAt(second, 1), em);  // a value beyond U+FFFF
    EXPECT_EQ(CharStyleAt(second, 2), em);
    EXPECT_NE(CharStyleAt(second, 3), em);
    EXPECT_EQ(UndoHistory::StepCount(), steps + 1);
    EXPECT_EQ(UndoHistory::LastStepName().GetUTF8String(), "findchange");
}

TEST_F(DataMergeTest, AStyleOverARangeReplacesTheRunsStyleAndClearsTheirOverrides) {
    const UID em = TextStyles::CreateStyle(fDB, IID_ICHARSTYLEGROUPMANAGER, WideString(u"Em"));
    const UID head = TextStyles::CreateStyle(fDB, IID_IPARASTYLEGROUPMANAGER, WideString(u"Head"));
    const UIDRef f = Frame({0, 0, 400, 100}, u"abcd\ref");
    auto model = Model(f);
    ASSERT_EQ(model->ApplyAttributes(RangeData(0, 4), {{kTextAttrPointSizeBoss, 20.0}}, kInvalidUID, 0), kSuccess);
    InterfacePtr<IAttributeStrand> chars(
        static_cast<IAttributeStrand*>(model->QueryStrand(kCharAttrStrandBoss, IID_ICHARATTRSTRAND)));
    InterfacePtr<IAttributeStrand> paras(
        static_cast<IAttributeStrand*>(model->QueryStrand(kParaAttrStrandBoss, IID_IPARAATTRSTRAND)));
    const UID plain = chars->GetRunAt(0)->style;
    EXPECT_EQ(ApplyStyleToRange(model.get(), kInvalidUID, RangeData(0, 2), kCharAttrStrandBoss), kSuccess);
    EXPECT_EQ(chars->GetRunAt(0)->style, plain);  // UID 0 keeps the style and the overrides
    EXPECT_FALSE(chars->GetRunAt(0)->overrides.empty());
    ASSERT_EQ(ApplyStyleToRange(model.get(), em, RangeData(1, 3), kCharAttrStrandBoss), kSuccess);
    EXPECT_EQ(chars->GetRunAt(0)->style, plain);
    EXPECT_EQ(chars->GetRunAt(1)->style, em);
    EXPECT_TRUE(chars->GetRunAt(1)->overrides.empty());
    EXPECT_EQ(chars->GetRunAt(3)->style, plain);
    ASSERT_EQ(ApplyStyleToRange(model.get(), head, RangeData(6, 7), kParaAttrStrandBoss), kSuccess);
    EXPECT_EQ(paras->GetRunAt(5)->style, head);  // the whole paragraph
    EXPECT_NE(paras->GetRunAt(0)->style, head);
    EXPECT_EQ(ApplyStyleToRange(model.get(), em, RangeData(0, 1), ClassID(0x237)), kFailure);
    EXPECT_EQ(ApplyStyleToRange(nullptr, em, RangeData(0, 1), kCharAttrStrandBoss), kFailure);
}

TEST_F(DataMergeTest, FindingComparesUnitsAndNeverTakesTheEndMark) {
    const UIDRef f = Frame({0, 0, 400, 100}, u"ab𠀀ab");  // 7 units with the end mark
    struct Case {
        const char16_t* value;
        std::vector<int32_t> starts;
    };
    const Case cases[] = {
        {u"ab", {0, 4}},    {u"𠀀", {2}},  {u"\xD840", {2}},  // half a pair is found as the unit it is
        {u"b𠀀a", {1}},     {u"ab\r", {}},                    // would take the end mark
        {u"ab𠀀ab\rx", {}},                                   // longer than the story
        {u"", {}},
    };
    for (const Case& c : cases) {
        K2Vector<RangeData> ranges;
        FindTextInStory(Model(f).get(), WideString(c.value), ranges);
        std::vector<int32_t> starts;
        for (const RangeData& r : ranges) {
            starts.push_back(r.start);
            EXPECT_EQ(r.Length(), WideString(c.value).Length());
        }
        EXPECT_EQ(starts, c.starts) << WideString(c.value).ToUTF8();
    }
}

// The story is read a stretch of starting places at a time: a place that
// starts at a stretch's last start (and runs into the next), or at the next
// one's first, is found once; a place found across the end is not found
// again from the next stretch; the story may end at either start.
TEST_F(DataMergeTest, FindingSeesPlacesAcrossTheStretchesItReadsTheStoryIn) {
    constexpr size_t kNext = size_t(kFindTextStretch);  // the first start of the second stretch
    constexpr int32_t next = int32_t(kNext);
    struct Case {
        const char* name;
        size_t at;              // where the text is put in a story of dots
        const char16_t* text;   // put there
        size_t length;          // the story's, without its end mark
        const char16_t* value;  // looked for
        std::vector<int32_t> starts;
    };
    const Case cases[] = {
        {"at the last start", kNext - 1, u"ab", kNext + 8, u"ab", {next - 1}},
        {"at the next stretch's first", kNext, u"ab", kNext + 8, u"ab", {next}},
        {"across the end, not again", kNext - 1, u"aaa", kNext + 8, u"aa", {next - 1}},
        {"two in a row across the end", kNext - 2, u"aaaa", kNext + 8, u"aa", {next - 2, next}},
        {"the story's last start is the stretch's", kNext - 1, u"ab", kNext + 1, u"ab", {next - 1}},
        {"a second stretch of one start", kNext, u"ab", kNext + 2, u"ab", {next}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::u16string story(c.length, u'.');
        story.replace(c.at, std::u16string_view(c.text).size(), c.text);
        const UIDRef f = Frame({0, 0, 400, 100}, story);
        K2Vector<RangeData> ranges;
        FindTextInStory(Model(f).get(), WideString(c.value), ranges);
        std::vector<int32_t> starts;
        for (const RangeData& r : ranges) starts.push_back(r.start);
        EXPECT_EQ(starts, c.starts);
    }
}

}  // namespace
