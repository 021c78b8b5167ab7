// Opening packages: what makes a workbook invalid, and the limits that keep
// hostile archives cheap.
#include "brindlemax/tables/workbook/WorkbookReader.h"
#include "tests/support/WorkbookTestZip.h"
#include "xlsx/XlsxWorkbook.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <functional>

namespace bm::tables {
namespace {

using test::BuildZip;
using test::Package;
using test::ZipEntry;

std::string ExcelZip() { return BuildZip(Package({"A", "B"}, {true, false})); }

const std::string kZeros(std::size_t{8} << 20, '\0');  // deflates about 1000:1
const std::string kWorkbook(kWorkbookPart);

XlsxLimits Small(std::function<void(XlsxLimits&)> adjust) {
    XlsxLimits limits;
    adjust(limits);
    return limits;
}

// Random letters: they deflate little, and hold no markup.
std::string Noise(std::size_t n, std::uint32_t seed) {
    std::string s(n, 'a');
    for (char& c : s) {
        seed = seed * 1664525u + 1013904223u;
        c = static_cast<char>('a' + (seed >> 24) % 26);
    }
    return s;
}

// Packages for the limits at their edge.
std::string Part4096() { return BuildZip({{kWorkbook, std::string(4096, 'a')}}); }
std::string TwoParts6000() {
    return BuildZip({{std::string(kAppPropertiesPart), std::string(3000, 'a')}, {kWorkbook, std::string(3000, 'b')}});
}
// Stored noise, never read, makes the file large enough that the total
// allowed is not what stops the part.
std::string Part60000WithNoise() {
    return BuildZip({{kWorkbook, std::string(60000, 'a')}, {"xl/media/noise.bin", Noise(10000, 6), 0}});
}

struct OpenCase {
    const char* what;
    std::function<std::string()> bytes;
    XlsxLimits limits;
    XlsxError expected;
};

void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.what; }

class OpenTest : public testing::TestWithParam<OpenCase> {};

TEST_P(OpenTest, GivesTheExpectedOutcome) {
    const OpenCase& c = GetParam();
    const XlsxWorkbook workbook = OpenXlsxWorkbookFromMemory(std::string_view(c.bytes()), c.limits);
    EXPECT_EQ(workbook.error, c.expected) << c.what;
    EXPECT_EQ(workbook.valid, c.expected == XlsxError::None) << c.what;
    if (!workbook.valid) {
        // A failed workbook holds nothing of what it read before the failure.
        EXPECT_TRUE(workbook.entries.empty()) << c.what;
        EXPECT_FALSE(workbook.archive) << c.what;
    }
}

// The parts read at opening are the application and workbook parts and the
// workbook's relationships: the limits and checks apply to them.
const OpenCase kOpenCases[] = {
    {"a plain workbook", ExcelZip, {}, XlsxError::None},
    {"a text file", [] { return std::string("Name\tValue\nA\t1\n"); }, {}, XlsxError::NotZip},
    {"an empty file", [] { return std::string(); }, {}, XlsxError::NoEntries},
    {"a zip without entries", [] { return BuildZip({}); }, {}, XlsxError::NoEntries},
    {"a truncated archive",
     [] {
         std::string z = ExcelZip();
         return z.substr(0, z.size() / 2);
     },
     {},
     XlsxError::NotZip},
    {"a damaged deflated part",
     [] {
         std::string z = BuildZip({{kWorkbook, std::string(4000, 'x') + "tail"}});
         z[50] = static_cast<char>(z[50] ^ 0x5A);
         return z;
     },
     {},
     XlsxError::Damaged},
    {"a damaged stored part",
     [] {
         std::string z = BuildZip({{kWorkbook, "<a>stored</a>", 0}});
         z[46] = static_cast<char>(z[46] ^ 0x5A);
         return z;
     },
     {},
     XlsxError::Damaged},
    {"a damaged entry that is never read",
     [] {
         auto entries = Package({"A"}, {true});
         entries.insert(entries.begin(), {"xl/media/image1.png", std::string(4000, 'x') + "tail"});
         std::string z = BuildZip(entries);
         z[50] = static_cast<char>(z[50] ^ 0x5A);
         return z;
     },
     {},
     XlsxError::None},
    {"an encrypted entry after readable ones",
     [] {
         auto entries = Package({"A"}, {true});
         entries.push_back({"xl/secret.xml", "<secret/>", 8, true});
         return BuildZip(entries);
     },
     {},
     XlsxError::Unsupported},
    {"a bzip2 entry",
     [] {
         return BuildZip({{"a.xml", "<a/>", ZIP_CM_BZIP2}});
     },
     {},
     XlsxError::Unsupported},
    {"two entries of one name",
     [] {
         std::string z = BuildZip({{"xl/workbook.xml", "<first/>"}, {"xl/workbook.xmm", "<second/>"}});
         for (std::size_t at = z.find("xl/workbook.xmm"); at != std::string::npos; at = z.find("xl/workbook.xmm"))
             z[at + 14] = 'l';
         return z;
     },
     {},
     XlsxError::DuplicateName},
    {"a part declaring fewer bytes than it inflates to",
     [] {
         std::string z = BuildZip({{kWorkbook, std::string(5000, 'a')}});
         test::SetDeclaredSize(z, kWorkbook, 100);
         return z;
     },
     {},
     XlsxError::SizeMismatch},
    {"a part declaring more bytes than it inflates to",
     [] {
         std::string z = BuildZip({{kWorkbook, std::string(5000, 'a')}});
         test::SetDeclaredSize(z, kWorkbook, 9000);
         return z;
     },
     {},
     XlsxError::SizeMismatch},
    {"a file over the size limit", ExcelZip, Small([](XlsxLimits& l) { l.maxFileBytes = 100; }),
     XlsxError::FileTooLarge},
    {"more entries than allowed", ExcelZip, Small([](XlsxLimits& l) { l.maxEntries = 3; }), XlsxError::TooManyEntries},
    {"a zip bomb over the entry limit",
     [] {
         return BuildZip({{kWorkbook, kZeros}});
     },
     Small([](XlsxLimits& l) {
         l.maxEntryBytes = 1 << 20;
         l.maxPartBytes = 16 << 20;
         l.maxRatio = 100000;
     }),
     XlsxError::EntryTooLarge},
    // The bomb claims 100 bytes: it is stopped as soon as it inflates past
    // them, since the bytes inflated are counted, not the size declared.
    {"a zip bomb declaring a small size",
     [] {
         std::string z = BuildZip({{kWorkbook, kZeros}});
         test::SetDeclaredSize(z, kWorkbook, 100);
         return z;
     },
     {},
     XlsxError::SizeMismatch},
    {"parts together over the total limit",
     [] {
         return BuildZip({{std::string(kAppPropertiesPart), Noise(600000, 1)}, {kWorkbook, Noise(600000, 2)}});
     },
     Small([](XlsxLimits& l) { l.maxTotalBytes = 1 << 20; }), XlsxError::TotalTooLarge},
    {"a zip bomb over the compression ratio",
     [] {
         return BuildZip({{kWorkbook, kZeros}});
     },
     Small([](XlsxLimits& l) {
         l.maxRatio = 100;
         l.ratioFloorBytes = 64 << 10;
     }),
     XlsxError::RatioTooHigh},
    // Zeros first, then noise that makes the entry's whole compressed size
    // large: the ratio of what has come so far is what counts.
    {"a bomb hidden in front of incompressible bytes",
     [] {
         return BuildZip({{kWorkbook, std::string(16 << 20, '\0') + Noise(1 << 20, 3)}});
     },
     Small([](XlsxLimits& l) {
         l.maxRatio = 100;
         l.ratioFloorBytes = 64 << 10;
         l.maxPartBytes = 32 << 20;
         l.maxKeptPartBytes = 32 << 20;
     }),
     XlsxError::RatioTooHigh},
    {"a well-compressing part under the ratio floor",
     [] {
         return BuildZip({{kWorkbook, std::string(60000, 'a')}});
     },
     Small([](XlsxLimits& l) {
         l.maxRatio = 10;
         l.ratioFloorBytes = 64 << 10;
     }),
     XlsxError::None},
    {"a workbook part over the part limit",
     [] {
         return BuildZip({{kWorkbook, "<workbook>" + std::string(5000, ' ') + "</workbook>"}});
     },
     Small([](XlsxLimits& l) { l.maxPartBytes = 4096; }), XlsxError::PartTooLarge},
    {"a relationships part over the part limit",
     [] {
         return BuildZip({{std::string(kWorkbookRelationshipsPart), "<Relationships>" + std::string(5000, ' ')}});
     },
     Small([](XlsxLimits& l) { l.maxPartBytes = 4096; }), XlsxError::PartTooLarge},
    {"a large worksheet under the part limit",
     [] {
         return BuildZip({{"xl/worksheets/sheet1.xml", "<worksheet>" + std::string(5000, ' ') + "</worksheet>"}});
     },
     Small([](XlsxLimits& l) { l.maxPartBytes = 4096; }), XlsxError::None},
    // Each limit at its edge: at the limit the package opens, one past it not.
    {"entries at the limit", ExcelZip, Small([](XlsxLimits& l) { l.maxEntries = 5; }), XlsxError::None},
    {"one entry past it", ExcelZip, Small([](XlsxLimits& l) { l.maxEntries = 4; }), XlsxError::TooManyEntries},
    {"an entry at the entry limit", Part4096, Small([](XlsxLimits& l) { l.maxEntryBytes = 4096; }), XlsxError::None},
    {"an entry one byte past it", Part4096, Small([](XlsxLimits& l) { l.maxEntryBytes = 4095; }),
     XlsxError::EntryTooLarge},
    {"parts together at the total limit", TwoParts6000, Small([](XlsxLimits& l) { l.maxTotalBytes = 6000; }),
     XlsxError::None},
    {"parts together one byte past it", TwoParts6000, Small([](XlsxLimits& l) { l.maxTotalBytes = 5999; }),
     XlsxError::TotalTooLarge},
    {"a part at the part limit", Part4096, Small([](XlsxLimits& l) { l.maxPartBytes = 4096; }), XlsxError::None},
    {"a part one byte past it", Part4096, Small([](XlsxLimits& l) { l.maxPartBytes = 4095; }), XlsxError::PartTooLarge},
    {"a kept part at the kept-part limit", Part4096, Small([](XlsxLimits& l) { l.maxKeptPartBytes = 4096; }),
     XlsxError::None},
    {"a kept part one byte past it", Part4096, Small([](XlsxLimits& l) { l.maxKeptPartBytes = 4095; }),
     XlsxError::PartTooLarge},
    {"a worksheet past it",
     [] {
         return BuildZip({{"xl/worksheets/sheet1.xml", std::string(4096, 'a')}});
     },
     Small([](XlsxLimits& l) { l.maxKeptPartBytes = 4095; }), XlsxError::None},
    {"a well-compressing part at the ratio floor", Part60000WithNoise, Small([](XlsxLimits& l) {
         l.maxRatio = 10;
         l.ratioFloorBytes = 60000;
     }),
     XlsxError::None},
    {"one byte past it", Part60000WithNoise, Small([](XlsxLimits& l) {
         l.maxRatio = 10;
         l.ratioFloorBytes = 59999;
     }),
     XlsxError::RatioTooHigh},
    {"a stored part at the ratio limit",
     [] {
         return BuildZip({{kWorkbook, std::string(60000, 'a'), 0}});
     },
     Small([](XlsxLimits& l) {
         l.maxRatio = 1;
         l.ratioFloorBytes = 0;
     }),
     XlsxError::None},
    {"entry names that are not UTF-8",
     [] {
         return BuildZip({{"xl/\xff\xfe.bin", "x"}, {"xl/caf\xe9.xml", "y"}});
     },
     {},
     XlsxError::None},
};

INSTANTIATE_TEST_SUITE_P(Archives, OpenTest, testing::ValuesIn(kOpenCases));

TEST(OpenXlsxWorkbook, KeepsOnlyThePartsTheReaderReads) {
    auto entries = Package({"A", "B"}, {true, false});
    entries.push_back({"xl/sharedStrings.xml", "<sst/>"});
    entries.push_back({"xl/styles.xml", "<styleSheet/>"});
    entries.push_back({std::string(kWorkbookRelationshipsPart), "<Relationships/>"});
    const XlsxWorkbook workbook = OpenXlsxWorkbookFromMemory(std::string_view(BuildZip(entries)));
    ASSERT_TRUE(workbook.valid);
    EXPECT_EQ(workbook.entries.size(), 3u);
    EXPECT_TRUE(workbook.entries.contains(std::string(kAppPropertiesPart)));
    EXPECT_TRUE(workbook.entries.contains(std::string(kWorkbookPart)));
    EXPECT_TRUE(workbook.entries.contains(std::string(kWorkbookRelationshipsPart)));
    EXPECT_TRUE(SheetPartHasRow(workbook, "xl/worksheets/sheet1.xml"));
    EXPECT_FALSE(SheetPartHasRow(workbook, "xl/worksheets/sheet2.xml"));
    EXPECT_FALSE(SheetPartHasRow(workbook, "xl/worksheets/sheet3.xml"));
    EXPECT_EQ(ReadError(workbook), XlsxError::None);
}

TEST(OpenXlsxWorkbook, ReadsFromAFileWithinItsLimit) {
    const std::string zip = ExcelZip();
    const test::TempFile file(zip);
    EXPECT_TRUE(OpenXlsxWorkbook(file.Path()).valid);
    XlsxLimits limits;
    limits.maxFileBytes = zip.size();
    EXPECT_TRUE(OpenXlsxWorkbook(file.Path(), limits).valid);
    EXPECT_TRUE(OpenXlsxWorkbookFromMemory(zip, limits).valid);
    limits.maxFileBytes = zip.size() - 1;
    EXPECT_EQ(OpenXlsxWorkbook(file.Path(), limits).error, XlsxError::FileTooLarge);
    EXPECT_EQ(OpenXlsxWorkbookFromMemory(zip, limits).error, XlsxError::FileTooLarge);
    EXPECT_EQ(OpenXlsxWorkbook(file.Path().string() + ".missing").error, XlsxError::FileUnreadable);
    // Nothing is read from what is not a regular file, however much it holds.
    EXPECT_EQ(OpenXlsxWorkbook(std::filesystem::temp_directory_path()).error, XlsxError::NotRegularFile);
    EXPECT_EQ(OpenXlsxWorkbook("/dev/zero").error, XlsxError::NotRegularFile);
}

// A worksheet part is inflated only until its first row decides; what lies
// past that point is never read.
TEST(SheetPartHasRow, StopsAtTheFirstRow) {
    const std::string row = std::string(test::kSheetWithRow);
    const std::string cut = "</sheetData>";
    // A row, then a large tail whose bytes are damaged further on.
    auto entries = Package({"A"}, {true});
    entries.back().data = row.substr(0, row.find(cut)) + "<row r=\"2\"><c><v>" + Noise(2 << 20, 4) + "</v></c></row>" +
                          row.substr(row.find(cut));
    std::string zip = BuildZip(entries);
    const std::size_t at = zip.find("xl/worksheets/sheet1.xml") + 24 + (1 << 20);
    zip[at] = static_cast<char>(zip[at] ^ 0x5A);
    const XlsxWorkbook workbook = OpenXlsxWorkbookFromMemory(zip);
    ASSERT_TRUE(workbook.valid);
    EXPECT_TRUE(SheetPartHasRow(workbook, "xl/worksheets/sheet1.xml"));
    EXPECT_EQ(ReadError(workbook), XlsxError::None);
}

TEST(SheetPartHasRow, ADamagedPartBeforeTheFirstRowSpoilsTheWorkbook) {
    auto entries = Package({"A"}, {true});
    entries.back().data = "<worksheet>" + Noise(64 << 10, 5) + "<sheetData><row/></sheetData></worksheet>";
    std::string zip = BuildZip(entries);
    const std::size_t at = zip.find("xl/worksheets/sheet1.xml") + 24 + 100;
    zip[at] = static_cast<char>(zip[at] ^ 0x5A);
    const XlsxWorkbook workbook = OpenXlsxWorkbookFromMemory(zip);
    ASSERT_TRUE(workbook.valid);
    EXPECT_FALSE(SheetPartHasRow(workbook, "xl/worksheets/sheet1.xml"));
    EXPECT_NE(ReadError(workbook), XlsxError::None);
}

// A part still undecided after the probe's budget counts as holding rows;
// the rest of it is not read.
TEST(SheetPartHasRow, AnUndecidedPartCountsAsHoldingRowsAfterItsBudget) {
    auto entries = Package({"Long", "Short"}, {true, true});
    const std::string columns = "<cols>" + std::string(256 << 10, ' ') + "</cols>";
    entries[3].data = "<worksheet>" + columns + "<sheetData/></worksheet>";
    entries[4].data = "<worksheet>" + std::string(1000, ' ') + "<sheetData/></worksheet>";
    XlsxLimits limits;
    limits.maxProbeBytes = 64 << 10;
    const XlsxWorkbook workbook = OpenXlsxWorkbookFromMemory(BuildZip(entries), limits);
    ASSERT_TRUE(workbook.valid);
    EXPECT_TRUE(SheetPartHasRow(workbook, "xl/worksheets/sheet1.xml"));
    EXPECT_FALSE(SheetPartHasRow(workbook, "xl/worksheets/sheet2.xml"));
}

// The probe's budget at its edge: a part that decides at its last byte is
// decided; one that would decide a byte later counts as holding rows.
TEST(SheetPartHasRow, TheProbeBudgetHoldsToTheByte) {
    auto entries = Package({"A"}, {false});
    entries.back().data = "<worksheet>" + std::string(5000, ' ') + "<sheetData/></worksheet>";
    const std::uint64_t decisive = entries.back().data.find("/>") + 2;
    for (const auto& [budget, rows] : {std::pair{decisive, false}, std::pair{decisive - 1, true}}) {
        XlsxLimits limits;
        limits.maxProbeBytes = budget;
        const XlsxWorkbook workbook = OpenXlsxWorkbookFromMemory(BuildZip(entries), limits);
        EXPECT_EQ(SheetPartHasRow(workbook, "xl/worksheets/sheet1.xml"), rows) << budget;
    }
}

// Many parts that each inflate a lot from little, none past the ratio floor:
// together they may not inflate more than the file's size times the ratio.
TEST(SheetPartHasRow, TotalInflationIsBoundedByTheFileSize) {
    std::vector<std::string> names;
    for (int i = 0; i < 20; ++i) names.push_back("S" + std::to_string(i));
    auto entries = Package(names, std::vector<bool>(names.size(), true));
    for (std::size_t i = 3; i < entries.size(); ++i)
        entries[i].data = "<worksheet>" + std::string(256 << 10, ' ') + "<sheetData><row/></sheetData></worksheet>";
    const std::string zip = BuildZip(entries);
    XlsxLimits limits;
    limits.maxRatio = 50;
    limits.ratioFloorBytes = 512 << 10;
    ASSERT_LT(zip.size() * 50, std::size_t{20} * (256 << 10));
    const XlsxWorkbook workbook = OpenXlsxWorkbookFromMemory(zip, limits);
    ASSERT_TRUE(workbook.valid);
    for (int n = 1; n <= 20; ++n) SheetPartHasRow(workbook, WorksheetPartName(n));
    EXPECT_EQ(ReadError(workbook), XlsxError::TotalTooLarge);
}

}  // namespace
}  // namespace bm::tables

namespace bm::tables {
namespace {

TEST(OpenXlsxWorkbook, FuzzSeedsAreWhatTheirNamesSay) {
    const std::pair<const char*, XlsxError> seeds[] = {
        {"excel_small.xlsx", XlsxError::None},
        {"not_zip.xlsx", XlsxError::NotZip},
        {"empty_archive.zip", XlsxError::NoEntries},
        {"truncated.xlsx", XlsxError::NotZip},
        // The damage is in [Content_Types].xml, which the reader never inflates.
        {"damaged_entry.xlsx", XlsxError::None},
        {"size_mismatch.xlsx", XlsxError::SizeMismatch},
        {"zip_bomb.xlsx", XlsxError::RatioTooHigh},
        {"encrypted_entry.xlsx", XlsxError::Unsupported},
        {"duplicate_names.xlsx", XlsxError::DuplicateName},
        // Its workbook part nests 3000 deep: it is refused when parsed.
        {"deep_xml.xlsx", XlsxError::PartTooDeep},
        {"malformed_xml.xlsx", XlsxError::None},
        {"non_utf8_names.xlsx", XlsxError::None},
    };
    const auto corpus = std::filesystem::path(BM_SOURCE_DIR) / "tests/brindlemax/tables/workbook/fuzz_corpus/workbook";
    for (const auto& [seed, error] : seeds) {
        // Worksheet parts are read when the sheet names are asked for.
        const XlsxWorkbook workbook = OpenXlsxWorkbook(corpus / seed);
        GetSheetNames(workbook);
        EXPECT_EQ(ReadError(workbook), error) << seed;
    }
}

}  // namespace
}  // namespace bm::tables
