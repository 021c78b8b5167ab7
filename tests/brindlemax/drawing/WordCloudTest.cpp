// Word clouds on page items: the record's stream form, the sample stored on
// selected items through the panel (undoable, told to the document's
// observers), what the adornment draws, the show button's text, saving and
// reopening, and files whose counts are damaged.
#include <unistd.h>

#include <boost/json.hpp>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "brindlemax/drawing/wordcloud/IWordCloudData.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ErrorUtils.h"
#include "host/commands/ICommand.h"
#include "host/core/Factory.h"
#include "host/core/ISession.h"
#include "host/core/detail/ResourceDefinitions.h"
#include "host/document/IDocumentNotifyUtils.h"
#include "host/document/IPageItemAdornments.h"
#include "host/document/detail/JsonStream.h"
#include "host/fonts/detail/IFontInstaller.h"
#include "host/graphics/IGraphicsPort.h"
#include "host/graphics/detail/PortSvg.h"
#include "host/render/detail/SvgWriter.h"
#include "host/ui/CObserver.h"
#include "tests/brindlemax/drawing/DrawingFixture.h"

namespace json = boost::json;

namespace {

// A record in which no list is empty and the lengths differ (two words, one font, one rotation),
// so values read into the wrong list show up. The caller passes the database because the colour
// list is bound to it.
WordCloudRecord Record(IDataBase* db) {
    WordCloudRecord r;
    r.WordList = {WideString("ab"), WideString("zz")};
    r.fontnameList = {WideString("Brindle Sans")};
    r.StylenameList = {WideString("Regular")};
    r.TintList = {0.5, 2};
    r.RotaList = {30};
    r.SizeList = {9, 10};
    r.ptlist = {PMPoint(1, 2), PMPoint(3, 4)};
    r.Colorlist = UIDList(db);
    r.Colorlist.Append(UID(7));
    r.WordCloudOpen = 1;
    return r;
}

constexpr ImplementationID kListenerImpl = 0x7E3001;
constexpr ClassID kListenerBoss = 0x7E3001;

struct Heard {
    MessageID change;
    void* changedBy;
};
// Global because the listener is created by its class ID, which leaves the test no instance to
// hand a list to.
std::vector<Heard> gHeard;

// Hears what the document tells its observers.
class Listener : public CObserver {
public:
    using CObserver::CObserver;
    void Update(MessageID change, ISubject*, PMIID, void* changedBy) override { gHeard.push_back({change, changedBy}); }
};
// Ties the class to the ID that SetUp lists under the listener's boss.
HOST_IMPLEMENTATION(Listener, kListenerImpl);

// Gives each test a directory of its own, fonts the drawing can resolve, and a boss whose observer
// interface is the listener above.
class WordCloudTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        // The process ID and the test's name keep test runs at the same time out of each other's
        // files.
        fDir =
            std::filesystem::temp_directory_path() / ("wordcloud-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(fDir);
        // The sample's family, drawn with a fixture font's glyphs.
        InterfacePtr<IFontInstaller> fonts(GetExecutionContextSession(), IID_IFONTINSTALLER);
        // Both families lead to the same glyphs, so the tests can expect one font name in the
        // drawing. A family absent from this list counts as missing, which one drawing case relies
        // on.
        fonts->SetInstalledFonts(
            {{"方正大雅宋_GBK", "Regular", "BrindleSans-Regular"}, {"Brindle Sans", "Regular", "BrindleSans-Regular"}});
        PluginResources test;
        test.name = "WordCloudTest";
        test.classes.push_back({kListenerBoss, "kListenerBoss", {{IID_IOBSERVER, kListenerImpl}}});
        std::string problem;
        ASSERT_TRUE(AddInProcessResources(test, &problem)) << problem;
        // The list outlives a test, so notices from an earlier one would be counted here.
        gHeard.clear();
    }
    void TearDown() override {
        std::filesystem::remove_all(fDir);
        DrawingTest::TearDown();
    }
    IControlView* OpenWordCloud() {
        std::string problem;
        IControlView* panel = uidriver::OpenPanel(kBrindlemaxPluginID, kBrindlemaxWordCloudPanelRsrcID, &problem);
        // EXPECT rather than ASSERT, since ASSERT can only be used in functions that return void.
        // The caller gets the null pointer.
        EXPECT_NE(panel, nullptr) << problem;
        return panel;
    }
    // Looks the item up afresh on each call, so the answer reflects commands and undo. An item
    // without the interface gives a default record, the same as an item with nothing stored.
    static WordCloudRecord RecordOf(const UIDRef& item) {
        InterfacePtr<IWordCloudData> data{Instantiate<IWordCloudData>(item)};
        return data ? data->Get() : WordCloudRecord();
    }
    // Stores the record on the items through the command; its result.
    static ErrorCode Apply(const UIDList& items, const WordCloudRecord& record) {
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kBrindlemaxWordCloudDataCmdBoss));
        // The record travels on the command itself: the boss that carries out the command also
        // carries the data interface, which is filled before processing.
        InterfacePtr<IWordCloudData> data(command.get(), IWordCloudData::kDefaultIID);
        data->Set(record);
        command->SetItemList(items);
        return CmdUtils::ProcessCommand(command);
    }
    // What the item's adornments draw, one line per port call.
    static std::vector<std::string> Drawing(const UIDRef& item) {
        // The port keeps a list of the calls made on it, which are turned into text so that a test
        // can compare whole drawings.
        InterfacePtr<IGraphicsPort> port(NewGraphicsPort());
        DrawPageItemAdornments(item, port, false);
        std::vector<std::string> lines;
        for (const PortOperation& op : port->GetOperations()) lines.push_back(DescribePortOperation(op));
        return lines;
    }
    std::filesystem::path fDir;
};

TEST_F(WordCloudTest, RecordsRoundTripThroughTheirStreamForm) {
    WordCloudRecord empty;
    empty.Colorlist = UIDList(fDB);
    // Both directions are tried: the full record is read over an empty one and the empty record
    // over a full one. The second shows that a count of 0 clears what was there.
    const WordCloudRecord full = Record(fDB), none = empty;
    for (const WordCloudRecord* written : {&full, &none}) {
        json::array data;
        JsonStream out(data);
        // One function both writes and reads, so it takes a record it may change; the copy leaves
        // the expected value alone.
        WordCloudRecord copy = *written;
        TransferWordCloudRecord(&out, copy);
        // Reading over a record that holds other values replaces every list.
        WordCloudRecord read = written == &full ? none : full;
        // The const view selects the reading form of the stream; the mutable array above selected
        // the writing form.
        JsonStream in(std::as_const(data));
        TransferWordCloudRecord(&in, read);
        EXPECT_FALSE(in.Failed());
        // Values left over would mean that reading and writing disagree on the layout.
        EXPECT_TRUE(in.ReadAll());
        EXPECT_EQ(read, *written);
    }
}

TEST_F(WordCloudTest, DamagedCountsFailTheStream) {
    json::array data;
    JsonStream out(data);
    WordCloudRecord full = Record(fDB);
    TransferWordCloudRecord(&out, full);
    // The first count is the words'; the points' count sits after the three real lists.
    const size_t points = 1 + 2 + 1 + 1 + 1 + 1 + 1 + 2 + 1 + 1 + 1 + 2;
    // Each list is stored as its count followed by its values: words 1 + 2, font 1 + 1, style 1 +
    // 1, then 1 + 2, 1 + 1 and 1 + 2 for the numbers, so the points' count is at index 15. If the
    // layout changes, this stops the test before it damages some other value.
    ASSERT_EQ(data[points].as_int64(), 2);
    // The counts are negative, far beyond the data, or just one too many. With 3 points instead of
    // 2, the reader takes the values that follow the points for a third one.
    struct Case {
        size_t at;
        int64_t count;
    } cases[] = {{0, -1}, {0, 1000000}, {points, 1 << 30}, {points, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // A fresh copy for each case, so one damaged count does not carry over to the next.
        json::array damaged = data;
        damaged[c.at] = c.count;
        JsonStream in(std::as_const(damaged));
        WordCloudRecord read;
        TransferWordCloudRecord(&in, read);
        // Either sign is enough: the stream reports failure, or values remain that the record did
        // not take.
        EXPECT_TRUE(in.Failed() || !in.ReadAll());
    }
}

TEST_F(WordCloudTest, TheSampleGoesOnEverySelectedItemAndUndoes) {
    const UIDRef a = Rect({10, 10, 60, 60}), b = Rect({100, 10, 160, 60}), c = Rect({200, 10, 260, 60});
    Select({a, b, c});
    InterfacePtr<IObserver> listener{CreateObject<IObserver>(kListenerBoss)};
    InterfacePtr<ISubject> document(fDocument, IID_ISUBJECT);
    ASSERT_TRUE(document && listener);
    // The listener hears the document itself, not the items, and only under this protocol.
    document->AttachObserver(listener, IID_IPAGEITEMDATAPROTOCOL, IID_IOBSERVER);
    IControlView* panel = OpenWordCloud();
    ASSERT_DONE(uidriver::Click(panel, kBrindlemaxWordCloudApplyButtonWidgetID));
    // Detached right after the click, so the undo below is not recorded.
    document->DetachObserver(listener, IID_IPAGEITEMDATAPROTOCOL, IID_IOBSERVER);
    EXPECT_EQ(UndoHistory::LastStepName().GetUTF8String(), "WordCloud");
    // One notice for three items: the panel changes the whole selection in a single command.
    ASSERT_EQ(gHeard.size(), 1u);
    EXPECT_EQ(gHeard[0].change, kPageItemDataChangedMessage);
    EXPECT_NE(gHeard[0].changedBy, nullptr);
    for (const UIDRef& item : {a, b, c}) {
        const WordCloudRecord r = RecordOf(item);
        EXPECT_EQ(r.WordList,
                  (K2Vector<WideString>{WideString("WordList1"), WideString("WordList2"), WideString("WordList3")}));
        EXPECT_EQ(r.ptlist, (K2Vector<PMPoint>{PMPoint(0, 0)}));
        // The colour IDs mean something only together with the database they belong to.
        EXPECT_EQ(r.Colorlist.GetDataBase(), fDB);
        EXPECT_EQ(r.Colorlist.UIDs(), (K2Vector<UID>{100, 101, 102}));
        EXPECT_TRUE(r.WordCloudOpen);
        InterfacePtr<IPageItemAdornmentList> list{Instantiate<IPageItemAdornmentList>(item)};
        // Storing the record also puts the drawing adornment on the item; without it the data
        // would stay invisible.
        EXPECT_EQ(list->GetNthAdornmentClass(kAfterEndShape, 0), kBrindlemaxWordCloudAdornmentBoss);
    }
    // A single undo must take the record off all three items.
    ASSERT_TRUE(UndoHistory::Undo());
    for (const UIDRef& item : {a, b, c}) {
        EXPECT_TRUE(RecordOf(item).WordList.empty());
        EXPECT_FALSE(RecordOf(item).WordCloudOpen);
    }
    // The command fails, through the global error code, without items.
    EXPECT_EQ(Apply(UIDList(fDB), Record(fDB)), kFailure);
}

TEST_F(WordCloudTest, TheAdornmentDrawsTheFirstWordOncePerPosition) {
    // Its centre is (100 + 140) / 2 = 120 across and (200 + 260) / 2 = 230 down, the position in
    // the expected text run.
    const UIDRef item = Rect({100, 200, 140, 260});
    // At the item's centre, 12 points, the default swatch's colour at the first tint.
    const std::string run = "show-glyphs [66 67] at 120 230 advances [1000 1000] direction 0 unit 1";
    // The 12 does not come from the record, whose sizes are 9 and 10.
    const std::string font = "set-font BrindleSans-Regular [12 0 0 12 0 0]";
    // The two positions yield two identical runs: their number counts, not their coordinates.
    // Without a word, without a style or when switched off, nothing is drawn at all, not even the
    // save. A font that cannot be found is noticed later, after the colour is set but before the
    // tint, and the restore still follows.
    struct Case {
        const char* what;
        std::function<void(WordCloudRecord&)> change;
        std::vector<std::string> drawn;  // a set-color line stands for any colour
    } cases[] = {
        {"two positions",
         [](WordCloudRecord&) {},
         {"save", "set-color", "set-tint 0.5 fill", font, run, run, "restore"}},
        {"no positions",
         [](WordCloudRecord& r) { r.ptlist.clear(); },
         {"save", "set-color", "set-tint 0.5 fill", font, "restore"}},
        {"no tints", [](WordCloudRecord& r) { r.TintList.clear(); }, {"save", "set-color", font, run, run, "restore"}},
        {"switched off", [](WordCloudRecord& r) { r.WordCloudOpen = 0; }, {}},
        {"no words", [](WordCloudRecord& r) { r.WordList.clear(); }, {}},
        {"no styles", [](WordCloudRecord& r) { r.StylenameList.clear(); }, {}},
        {"missing font",
         [](WordCloudRecord& r) { r.fontnameList[0] = WideString("Nowhere"); },
         {"save", "set-color", "restore"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WordCloudRecord r = Record(fDB);
        c.change(r);
        // The same item is used throughout, so each case also shows that a new record fully
        // replaces the one before.
        ASSERT_EQ(Apply(UIDList(item), r), kSuccess);
        std::vector<std::string> drawn = Drawing(item);
        // The colour's own numbers are cut off, so the comparison covers the order of calls and
        // not the swatch's values.
        for (std::string& line : drawn)
            if (line.rfind("set-color", 0) == 0) line = "set-color";
        EXPECT_EQ(drawn, c.drawn);
    }
}

TEST_F(WordCloudTest, TheShowButtonListsTheRecordInOrder) {
    const UIDRef item = Rect({10, 10, 60, 60});
    Select({item});
    IControlView* panel = OpenWordCloud();
    ASSERT_DONE(uidriver::Click(panel, kBrindlemaxWordCloudApplyButtonWidgetID));
    ASSERT_DONE(uidriver::Click(panel, kBrindlemaxWordCloudShowButtonWidgetID));
    // The text runs list by list, one entry a line, and each line, the last included, ends in a
    // return. Whole numbers appear without a decimal point.
    EXPECT_EQ(AlertTexts(),
              (std::vector<std::string>{
                  "WordList: WordList1\rWordList: WordList2\rWordList: WordList3\r"
                  "fontnameList: 方正大雅宋_GBK\rfontnameList: fontnameList2\rfontnameList: fontnameList3\r"
                  "StylenameList: Regular\rStylenameList: StylenameList2\rStylenameList: StylenameList3\r"
                  "TintList: 1\rTintList: 2\rTintList: 3\rSizeList: 14\rSizeList: 15\rSizeList: 16\r"
                  "Colorlist: 100\rColorlist: 101\rColorlist: 102\r"
                  "RotaList: 0\rRotaList: 5\rRotaList: 6\rptlist: (0,0)\rWordCloudOpen: 1\r"}));
    // The sample holds whole numbers only, so fractions are checked on the text function directly.
    // 1.25 and -0.5 are exact in binary, which leaves no rounding to argue about.
    WordCloudRecord fractions = Record(fDB);
    fractions.ptlist = {PMPoint(1.25, -0.5)};
    EXPECT_NE(DescribeWordCloudRecord(fractions).GetUTF8String().find("TintList: 0.5\r"), std::string::npos);
    EXPECT_NE(DescribeWordCloudRecord(fractions).GetUTF8String().find("ptlist: (1.25,-0.5)\r"), std::string::npos);
    // Without a selection neither button does anything.
    Select({});
    ASSERT_DONE(uidriver::Click(panel, kBrindlemaxWordCloudShowButtonWidgetID));
    // The list of alerts keeps growing through a test; the one entry is from the earlier click.
    EXPECT_EQ(AlertTexts().size(), 1u);
}

TEST_F(WordCloudTest, CloudsAreSavedReopenedAndShownInTheSvg) {
    const UIDRef item = Rect({100, 200, 140, 260});
    ASSERT_EQ(Apply(UIDList(item), Record(fDB)), kSuccess);
    std::string error;
    ASSERT_TRUE(GetDocumentList()->SaveDocument(fDocument, fDir / "cloud.json", &error)) << error;
    while (GetDocumentList()->GetDocCount() > 0) GetDocumentList()->CloseDocument(GetDocumentList()->GetNthDoc(0));
    // All documents were closed first, so the record can only come from the file.
    IDocument* opened = GetDocumentList()->OpenDocument(fDir / "cloud.json", &error);
    ASSERT_NE(opened, nullptr) << error;
    IDataBase* db = GetDataBase(opened);
    // The item keeps its UID across saving, but the database is a new one, so the old reference
    // cannot be used.
    const UIDRef again(db, item.GetUID());
    // Built on the new database, since the colour list carries its database along.
    WordCloudRecord expected = Record(db);
    EXPECT_EQ(RecordOf(again), expected);  // the colours on the reopened document
    std::ostringstream svg;
    WriteSpreadSvg(UIDRef(db, fSpread.GetUID()), svg);
    EXPECT_NE(svg.str().find(">ab</text>"), std::string::npos) << svg.str();
}

TEST_F(WordCloudTest, DocumentsWithDamagedCountsAreRefused) {
    const UIDRef item = Rect({100, 200, 140, 260});
    ASSERT_EQ(Apply(UIDList(item), Record(fDB)), kSuccess);
    std::string error;
    ASSERT_TRUE(GetDocumentList()->SaveDocument(fDocument, fDir / "cloud.json", &error)) << error;
    std::ifstream in(fDir / "cloud.json");
    const json::value saved = json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    // The prefix, at most eight hexadecimal digits and the terminator take 11 characters.
    char key[16];
    std::snprintf(key, sizeof key, "0x%X", kBrindlemaxMYWordCloudDataImpl.Get());
    // A negative count, one too large for 32 bits, and 5, which looks plausible but exceeds the
    // two words stored.
    for (int64_t count : {int64_t(-1), int64_t(1) << 40, int64_t(5)}) {
        SCOPED_TRACE(count);
        json::value damaged = saved;
        for (json::value& object : damaged.at("objects").as_array()) {
            json::object* parts = object.as_object().if_contains("parts") ? &object.at("parts").as_object() : nullptr;
            // Only a part whose first value is 2, the word count of the record stored above, is
            // changed. Objects without this part, or with an empty list in it, stay as they are.
            if (json::value* part = parts ? parts->if_contains(key) : nullptr;
                part && !part->as_array().empty() && part->as_array()[0].as_int64() == 2)
                part->as_array()[0] = count;
        }
        // The unnamed stream closes at the end of the statement, so the file is complete before it
        // is opened below.
        std::ofstream(fDir / "damaged.json") << json::serialize(damaged);
        std::string why;
        EXPECT_EQ(GetDocumentList()->OpenDocument(fDir / "damaged.json", &why), nullptr);
        // A refusal must come with a reason for the user.
        EXPECT_FALSE(why.empty());
    }
}

}  // namespace
