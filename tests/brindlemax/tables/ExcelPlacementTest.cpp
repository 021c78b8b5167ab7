// Placing Excel workbooks from the table dialog: the choose, list and import
// buttons over workbooks built here, and the sheet name set by script.
#include <map>

#include "brindlemax/common/ScriptText.h"
#include "brindlemax/tables/excel/ExcelPlacement.h"
#include "host/core/ISession.h"
#include "host/files/IFileDialogs.h"
#include "host/files/detail/IFileDialogAnswers.h"
#include "host/links/detail/ExcelImport.h"
#include "host/scripting/IScriptUtils.h"
#include "host/tables/ITableList.h"
#include "tests/brindlemax/tables/TableDialogFixture.h"
#include "tests/support/WorkbookTestZip.h"

namespace {

using namespace bm::tables::test;

#define W(name) kBrindlemaxTable##name##WidgetID

std::string Unreadable(std::string zip) {
    SetDeclaredSize(zip, "xl/worksheets/sheet1.xml", 3);
    return zip;
}

// A workbook of sheet "A" whose workbook part nests `depth` elements (its
// root counting) .
std::string NestedWorkbookPart(std::size_t depth) {
    std::vector<ZipEntry> entries = TextPackage({{"A", {"a"}}});
    std::string chain = "<x/>";
    for (std::size_t n = 2; n < depth; ++n) chain = "<x>" + chain + "</x>";
    entries[2].data.insert(entries[2].data.rfind("</workbook>"), chain);
    return BuildZip(entries);
}

// Sheets "A" and "B" of one text each, B's cell given as written here.
std::string SecondCellAs(const std::string& cell) {
    std::vector<ZipEntry> entries = TextPackage({{"A", {"a"}}, {"B", {"b"}}});
    entries[4].data = R"(<?xml version="1.0" encoding="UTF-8"?><worksheet><sheetData><row r="1">)" + cell +
                      "</row></sheetData></worksheet>";
    return BuildZip(entries);
}

class ExcelPlacementTest : public TableDialogTest {
protected:
    void SetUp() override {
        TableDialogTest::SetUp();
        fFrame = Frame({20, 20, 380, 580}, u"Line");
        Select({fFrame});
        const std::map<std::string, std::string> books{
            {"a", BuildZip(TextPackage({{"A", {"a"}}}))},
            {"b", BuildZip(TextPackage({{"X", {"x"}}, {"Y", {"y"}}}))},
            {"abc", BuildZip(TextPackage({{"A", {"1"}}, {"B", {}}, {"C", {"3"}}}))},
            {"empty", BuildZip(TextPackage({{"E", {}}}))},
            {"same", BuildZip(TextPackage({{"Same", {}}, {"Same", {"1"}}, {"X", {"x"}}, {"Same", {"2"}}}))},
            {"badref", SecondCellAs(R"(<c r="B0"><v>1</v></c>)")},
            {"badindex", SecondCellAs(R"(<c r="A1" t="s"><v>0</v></c>)")},
            {"surrogate", BuildZip(TextPackage({{"A", {"a"}}, {"B\xED\xA0\x80", {"b"}}}))},
            {"fail", Unreadable(BuildZip(TextPackage({{"F", {"f"}}})))},
            {"deep100", NestedWorkbookPart(100)},
            {"deep101", NestedWorkbookPart(101)},
            {"bad", "plain text"}};
        for (const auto& [key, bytes] : books) fFiles.emplace(key, std::make_unique<TempFile>(bytes));
    }
    std::string PathOf(const std::string& key) {
        return key == "libre" ? FixturePath("libreoffice_sheets.xlsx").string() : fFiles.at(key)->Path().string();
    }
    // The next file dialog chooses these, or is cancelled.
    void Choose(const std::vector<std::string>& keys) {
        InterfacePtr<IFileDialogAnswers> answers(GetExecutionContextSession(), IID_IFILEDIALOGANSWERS);
        IFileDialogAnswers::Answer a;
        a.cancel = keys.empty();
        for (const std::string& k : keys) a.paths.push_back(PathOf(k));
        answers->Queue(a);
    }
    // The text widget with each file's path written as its key.
    std::string Listing(IDialog* d) {
        std::string text = GetWidgetText(Panel(d), W(ExcelFilesText)).GetUTF8String();
        for (const char* key :
             {"abc", "a", "b", "empty", "fail", "bad", "libre", "same", "badref", "deep100", "deep101"})
            for (size_t at; (at = text.find(PathOf(key))) != std::string::npos;)
                text.replace(at, PathOf(key).size(), key);
        return text;
    }
    // The frame's main text, each table written as its cells, "[a|b]".
    std::string Placed() {
        InterfacePtr<ITextModel> model = Model(fFrame);
        InterfacePtr<ITableList> tables{Instantiate<ITableList>(Story(fFrame))};
        std::u16string out;
        int32_t n = 0;
        const WideString text = model->GetText(0, model->GetPrimaryStoryThreadSpan() - 1);
        for (char16_t c : text.str()) {
            if (c != kTextChar_ObjectReplacement) {
                out += c;
                continue;
            }
            const std::u16string cells = Texts({fDB, tables->GetNthModelUID(n++)});
            out += u"[" + cells + u"]";
        }
        return WideString(out).ToUTF8();
    }
    // Clicks the workbook buttons: c choose, l list, i import.
    void Press(IDialog* d, const char* clicks) {
        for (const char* k = clicks; *k; ++k)
            ASSERT_DONE(uidriver::Click(d, *k == 'c'   ? W(ExcelChooseButton)
                                           : *k == 'l' ? W(ExcelListButton)
                                                       : W(ExcelImportButton)));
    }
    int32_t Items() {
        return InterfacePtr<IHierarchy> { Instantiate<IHierarchy>(fLayer) } -> GetChildCount();
    }

    UIDRef fFrame;
    std::map<std::string, std::unique_ptr<TempFile>> fFiles;
};

// One table of runs of the three buttons: what the frame's story holds
// afterwards ("Line" alone when the import was rolled back or placed nothing),
// what the listing shows and how many warnings were shown.
TEST_F(ExcelPlacementTest, ButtonsPlaceTheSheetsOfTheChosenWorkbooks) {
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> choices;  // one per file dialog; empty cancels
        const char* clicks;                             // c choose, l list, i import
        std::vector<int16_t> answers;                   // to the warnings
        const char* placed;
        const char* listing;
        size_t warnings = 0;
        bool kept = true;  // else rolled back
        int32_t cancelAt = -1;
    };
    const Case cases[] = {
        {"listed: b before a, one counter over both", {{"a", "b"}}, "cli", {}, "Line[x]\r[y]\r[a]", "b\ra\r"},
        {"a sheet without rows is left out", {{"abc"}}, "cli", {}, "Line[1]\r[3]", "abc\r"},
        // The package that opened but whose part could not be read says why in an alert.
        {"what the listing cannot read",
         {{"a", "fail", "empty", "bad", "libre"}},
         "cli",
         {},
         "Line[a]",
         "libre(Not MS File)\rbad(Not MS File)\rempty(null)\rfail(fail)\ra\r",
         1},
        {"a listing with nothing readable", {{"bad"}}, "cli", {}, "Line", "bad(Not MS File)\r"},
        {"files chosen after a listing wait", {{"a"}, {"b"}}, "clci", {}, "Line[a]", "b\r"},
        {"unlisted: the import chooses", {{"a", "b"}}, "i", {}, "Line[x]\r[y]\r[a]", ""},
        // A remembered answer is asked again once the dialog opens anew.
        {"unlisted: a remembered answer", {{"fail", "a", "bad"}}, "i", {2}, "Line[a]", "", 1},
        {"unlisted: an unreadable file skipped", {{"a", "bad"}}, "i", {1}, "Line[a]", "", 1},
        {"unlisted: an unreadable file stops", {{"a", "bad"}}, "i", {3}, "Line", "", 1, false},
        {"unlisted: stopped, remembered", {{"a", "bad", "fail"}}, "i", {4}, "Line", "", 1, false},
        {"unlisted: the chooser cancelled", {{}}, "i", {}, "Line", "", 0, false},
        {"listed: the bar cancelled", {{"a", "b"}}, "cli", {}, "Line", "b\ra\r", 0, false, 1},
        {"listed: sheets of one name each placed", {{"same"}}, "cli", {}, "Line[1]\r[x]\r[2]", "same\r"},
        {"unlisted: sheets of one name each placed", {{"same"}}, "i", {}, "Line[1]\r[x]\r[2]", ""},
        // The sheet named in an alert, and nothing kept.
        {"listed: a sheet that cannot be placed", {{"a", "badref"}}, "cli", {}, "Line", "badref\ra\r", 1, false},
        {"unlisted: a sheet that cannot be placed", {{"a", "badref"}}, "i", {}, "Line", "", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string before = Dump();
        const int32_t steps = UndoHistory::StepCount();
        AlertLog::Clear();
        IDialog* d = Open();
        ASSERT_DONE(Show(d, 12));
        for (const auto& keys : c.choices) Choose(keys);
        for (int16_t a : c.answers) AlertLog::QueueAnswer(a);
        if (c.cancelAt >= 0) ProgressBars::CancelAt(PMString("Table"), c.cancelAt);
        ASSERT_NO_FATAL_FAILURE(Press(d, c.clicks));
        EXPECT_EQ(Placed(), c.placed);
        EXPECT_EQ(Listing(d), c.listing);
        EXPECT_EQ(AlertLog::Alerts().size(), c.warnings);
        // The temporary rectangle and the placed frames are gone; one step "Table".
        EXPECT_EQ(Items(), 1);
        ASSERT_DONE(uidriver::PressCancel(d));
        EXPECT_EQ(UndoHistory::StepCount(), steps + (c.kept ? 1 : 0));
        if (c.kept) {
            EXPECT_EQ(UndoHistory::LastStepName().GetUTF8String(), "Table");
            EXPECT_TRUE(UndoHistory::Undo());
        }
        EXPECT_EQ(Dump(), before);
    }
}

// The workbook part is read nested 100 deep; 101 deep the workbook is not
// read, and the listing's alert, or the import's warning, names the part.
TEST_F(ExcelPlacementTest, AWorkbookPartNestedPastTheBoundIsNamed) {
    enum Alert { kNone, kListing, kWarning };
    struct Case {
        const char* book;
        const char* clicks;  // c choose, l list, i import
        const char* placed;
        const char* listing;
        Alert alert;
    };
    const Case cases[] = {
        {"deep100", "cli", "Line[a]", "deep100\r", kNone},
        {"deep100", "i", "Line[a]", "", kNone},
        {"deep101", "cli", "Line", "deep101(fail)\r", kListing},
        {"deep101", "i", "Line", "", kWarning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.book) + " " + c.clicks);
        AlertLog::Clear();
        IDialog* d = Open();
        ASSERT_DONE(Show(d, 12));
        Choose({c.book});
        AlertLog::QueueAnswer(1);  // skip the file
        ASSERT_NO_FATAL_FAILURE(Press(d, c.clicks));
        EXPECT_EQ(Placed(), c.placed);
        EXPECT_EQ(Listing(d), c.listing);
        const std::u16string path = WideString(PathOf(c.book)).str();
        const std::u16string notRead = u"The workbook \"" + path +
                                       u"\" cannot be read: XML nested deeper than 100 elements in the part "
                                       u"\"xl/workbook.xml\".";
        ASSERT_EQ(AlertLog::Alerts().size(), c.alert == kNone ? 0u : 1u);
        if (c.alert != kNone) {
            EXPECT_EQ(AlertLog::Alerts()[0].message.GetWideString().str(),
                      c.alert == kListing ? notRead
                                          : path + u" File error, whether to continue to run the program\r" + notRead);
        }
        ASSERT_DONE(uidriver::PressCancel(d));
        if (c.alert == kNone) {
            EXPECT_TRUE(UndoHistory::Undo());
        }
    }
}

TEST_F(ExcelPlacementTest, WithoutOneSelectedTextFrameNothingIsPlaced) {
    const UIDRef other = Frame({400, 20, 500, 100}, u"Other");
    const UIDRef rectangle = Rect({0, 0, 5, 5});
    UIDList two(fFrame);
    two.Append(other.GetUID());
    const std::string before = Dump();
    for (const UIDList& selection : {UIDList(fDB), two, UIDList(rectangle)}) {
        AlertLog::Clear();
        GetSelectionState()->SelectItems(selection);
        ExcelWorkbookLists lists;
        lists.listed = 1;
        EXPECT_EQ(InSequence([&] { return ImportExcelWorkbooks(lists); }), 1);
        ASSERT_EQ(AlertLog::Alerts().size(), 1u);
        EXPECT_EQ(AlertLog::Alerts()[0].message.GetUTF8String(), "Select a text Frame and try again");
        EXPECT_EQ(Dump(), before);
    }
}

// The committed workbooks written the way Excel writes them place as the
// tables their sheets hold, those without rows left out.
TEST_F(ExcelPlacementTest, TheCommittedExcelWorkbooksPlaceAsTheirSheets) {
    ExcelWorkbookLists lists;
    lists.chosen = {WideString(FixturePath("excel_mac_inline.xlsx").string()),
                    WideString(FixturePath("excel_budget.xlsx").string())};
    ListExcelSheets(nullptr, lists);
    ASSERT_EQ(lists.readable.size(), 2u);
    ASSERT_EQ(InSequence([&] { return ImportExcelWorkbooks(lists); }), 0);
    std::string plan = "[预算|2024";
    for (int m = 1; m <= 12; ++m) plan += "/" + std::to_string(m) + "|" + std::to_string(m * 1000);
    EXPECT_EQ(Placed(),
              "Line[Name|Score/Li|91]\r[Item|Amount/Rent|1200/Salaries|8450.5]\r" + plan + "]\r[问题|答案/|42]");
}

// A failing script, place or merge at the second sheet rolls back the first
// sheet, the separator and the rectangle.
TEST_F(ExcelPlacementTest, AFailureAtTheSecondSheetRollsEverythingBack) {
    const std::string before = Dump();
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        InterfacePtr<IScriptUtils> scripts(GetExecutionContextSession(), IID_ISCRIPTUTILS);
        if (kind == 0)
            scripts->SetScriptAnswer("app.excelImportPreferences.sheetName = \"Y\";", kFailure, ScriptData());
        if (kind == 1) CommandFailures::Set(kImportAndPlaceCmdBoss, 1);
        if (kind == 2) CommandFailures::Set(kMergeStoryCmdBoss, 1);
        ExcelWorkbookLists lists;
        lists.readable.push_back(WideString(PathOf("b")));
        lists.sheets.push_back({WideString(u"X"), WideString(u"Y")});
        lists.listed = 1;
        EXPECT_EQ(InSequence([&] { return ImportExcelWorkbooks(lists); }), 1);
        EXPECT_EQ(Dump(), before);
        CommandFailures::Clear();
        scripts->SetScriptAnswer("app.excelImportPreferences.sheetName = \"Y\";", kSuccess, ScriptData());
    }
}

// A sheet the host cannot place (a reference that is no place of a sheet, an
// index of no shared string, a name that is not well-formed UTF-8, more than
// one import may place) is named in an alert with the host's reason; the run
// stops and the sheets placed before it go again.
TEST_F(ExcelPlacementTest, ASheetThatCannotBePlacedIsNamedInAnAlert) {
    struct Case {
        std::vector<std::string> files;  // listed in this order
        std::u16string sheet;            // the one refused
        std::u16string reason;
        ExcelImportAmount limit = kExcelImportLimit;
    };
    const Case cases[] = {
        {{"badref"}, u"B", u"a cell or row reference beyond the sheet"},
        {{"badindex"}, u"B", u"an index of no shared string"},
        {{"surrogate"}, u"B\uFFFD\uFFFD\uFFFD", u"no such sheet"},
        // One workbook chosen twice: the second time passes what the import
        // may place: text, cells or sheets.
        {{"a", "a"}, u"A", u"more text than one import may place (1 UTF-16 code units in all)", {1, 100, 100}},
        {{"b", "a"}, u"A", u"more table cells than one import may place (2 in all)", {100, 2, 100}},
        {{"b", "a"}, u"A", u"more sheets than one import may place (2)", {100, 100, 2}},
    };
    InterfacePtr<IExcelImportPreferences> preferences(GetExecutionContextApplication(), IID_IEXCELIMPORTPREFERENCES);
    const std::string before = Dump();
    for (const Case& c : cases) {
        const std::string& key = c.files.back();
        SCOPED_TRACE(key);
        AlertLog::Clear();
        preferences->SetImportLimit(c.limit);
        ExcelWorkbookLists lists;
        for (const std::string& file : c.files) lists.chosen.push_back(WideString(PathOf(file)));
        ListExcelSheets(nullptr, lists);
        ASSERT_EQ(lists.sheets.size(), c.files.size());
        if (c.files.size() == 1) {
            EXPECT_EQ(lists.sheets[0], (K2Vector<WideString>{WideString(u"A"), WideString(c.sheet)}));
        }
        EXPECT_EQ(InSequence([&] { return ImportExcelWorkbooks(lists); }), 1);
        EXPECT_EQ(Dump(), before);
        ASSERT_EQ(AlertLog::Alerts().size(), 1u);
        EXPECT_EQ(AlertLog::Alerts()[0].kind, "error");
        EXPECT_EQ(AlertLog::Alerts()[0].message.GetWideString().str(), WideString(PathOf(c.files.back())).str() +
                                                                           u" The sheet \"" + c.sheet +
                                                                           u"\" could not be placed: " + c.reason);
    }
    preferences->SetImportLimit(kExcelImportLimit);
}

// Any sheet name is set as itself, through a literal of printable ASCII only.
TEST_F(ExcelPlacementTest, SheetNamesAreSetAsThemselves) {
    const UIDRef rectangle = Rect({10, 10, 110, 60});
    InterfacePtr<IScriptUtils> scripts(GetExecutionContextSession(), IID_ISCRIPTUTILS);
    InterfacePtr<IExcelImportPreferences> preferences(GetExecutionContextApplication(), IID_IEXCELIMPORTPREFERENCES);
    for (const std::u16string name : {u"a\"b", u"a\\b", u"ab\\", u"a\rb", u"a\nb", u"a\tb", u"a\u2028b", u"a\u2029b",
                                      u"中文表", u"x\"; app.quit(); \""}) {
        const std::string utf8 = WideString(name).ToUTF8();
        SCOPED_TRACE(utf8);
        TempFile file(BuildZip(TextPackage({{"first", {"0"}}, {utf8, {"1"}}})));
        EXPECT_EQ(SetExcelImportSheet(PMString(WideString(name))), 0);
        EXPECT_EQ(preferences->GetSheetName(), name);
        for (unsigned char byte : scripts->GetRecords().back().script) EXPECT_TRUE(byte >= 0x20 && byte < 0x7F);
        UIDRef story;
        ASSERT_EQ(PlaceFileInNewFrame(IDFile(file.Path()), rectangle, story), 0);
        InterfacePtr<ITableList> tables{Instantiate<ITableList>(story)};
        EXPECT_EQ(Texts({fDB, tables->GetNthModelUID(0)}), u"1");
    }
}

TEST(SafeScriptLiteral, EveryCodeUnitOutsidePrintableAsciiIsEscaped) {
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"Plain text ~!", u"Plain text ~!"},
        {u"\"\\", u"\\u0022\\u005C"},
        {std::u16string(1, u'\0') + u"\r\n\t\x7F", u"\\u0000\\u000D\\u000A\\u0009\\u007F"},
        {u"\u2028\u2029\u00E9中", u"\\u2028\\u2029\\u00E9\\u4E2D"},
        {std::u16string(1, char16_t(0xD800)) + u"x", u"\\uD800x"},
    };
    for (const auto& [text, escaped] : cases) EXPECT_EQ(EscapeForDoubleQuotedScript(text), escaped);
}

}  // namespace
