// Opening packages: what makes a workbook invalid, and the limits that keep
// hostile archives cheap.
#include "brindlemax/tables/workbook/XlsxWorkbook.h"
#include "tests/tables/WorkbookTestZip.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <functional>

namespace bm::tables {
namespace {

using test::BuildZip;
using test::Package;
using test::ZipEntry;

// Five entries: content types, application properties, the workbook part and two worksheets, of
// which only the first has a row. The case with maxEntries at 3 relies on there being more than
// three.
std::string ExcelZip() { return BuildZip(Package({"A", "B"}, {true, false})); }

// 8 MiB, well over the 1 MiB and 64 KiB bounds set below, yet only some kilobytes once deflated.
const std::string kZeros(std::size_t{8} << 20, '\0');  // deflates about 1000:1

// Starts from the default limits and changes only what adjust sets, so a case shows just the limit
// it is about.
XlsxLimits Small(std::function<void(XlsxLimits&)> adjust) {
    XlsxLimits limits;
    adjust(limits);
    return limits;
}

// The bytes come from a function so that each archive is built when its own test runs. An
// exception from BuildZip then fails that one case instead of ending the program while its globals
// are set up.
struct OpenCase {
    const char* what;
    std::function<std::string()> bytes;
    XlsxLimits limits;
    XlsxError expected;
};

// GoogleTest finds this by the argument's namespace and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.what; }

class OpenTest : public testing::TestWithParam<OpenCase> {};

TEST_P(OpenTest, GivesTheExpectedOutcome) {
    const OpenCase& c = GetParam();
    // The string from bytes() lives until the end of this statement, so the view is good for the
    // length of the call only.
    const XlsxWorkbook workbook = OpenXlsxWorkbookFromMemory(std::string_view(c.bytes()), c.limits);
    EXPECT_EQ(workbook.error, c.expected) << c.what;
    // valid and error must agree: a workbook is valid exactly when its error is None.
    EXPECT_EQ(workbook.valid, c.expected == XlsxError::None) << c.what;
    if (!workbook.valid) {
        // A failed workbook holds nothing of what it read before the failure.
        EXPECT_TRUE(workbook.entries.empty()) << c.what;
        EXPECT_TRUE(workbook.sheetsWithRows.empty()) << c.what;
    }
}

const OpenCase kOpenCases[] = {
    {"a plain workbook", ExcelZip, {}, XlsxError::None},
    {"a text file", [] { return std::string("Name\tValue\nA\t1\n"); }, {}, XlsxError::NotZip},
    {"an empty file", [] { return std::string(); }, {}, XlsxError::NoEntries},
    {"a zip without entries", [] { return BuildZip({}); }, {}, XlsxError::NoEntries},
    {"a truncated archive",
     [] {
         std::string z = ExcelZip();
         // The directory of a zip stands at its end, so the first half has lost it and is no
         // longer recognised as a zip.
         return z.substr(0, z.size() / 2);
     },
     {},
     XlsxError::NotZip},
    {"a damaged deflated entry",
     [] {
         std::string z = BuildZip({{"a.xml", std::string(4000, 'x') + "tail"}});
         // The local header takes 30 bytes and the name a.xml 5, so the data starts at 35 and this
         // byte lies in the deflated stream. The headers stay whole, so the fault shows only when
         // the entry is read.
         z[40] = static_cast<char>(z[40] ^ 0x5A);
         return z;
     },
     {},
     XlsxError::Damaged},
    {"a damaged stored entry",
     [] {
         std::string z = BuildZip({{"a.xml", "<a>stored</a>", 0}});
         // Byte 36 is the second of the stored text, its a. Nothing needs inflating here, so only
         // the checksum can tell that it changed.
         z[36] = static_cast<char>(z[36] ^ 0x5A);
         return z;
     },
     {},
     XlsxError::Damaged},
    {"an encrypted entry after readable ones",
     [] {
         auto entries = Package({"A"}, {true});
         // It comes last, after four entries that read well, so the test also checks that what was
         // already read is dropped on failure.
         entries.push_back({"xl/secret.xml", "<secret/>", 8, true});
         return BuildZip(entries);
     },
     {},
     XlsxError::Unsupported},
    {"a bzip2 entry",
     [] {
         // libzip can be built without bzip2; BuildZip would then throw and the case would fail
         // before reaching the reader.
         return BuildZip({{"a.xml", "<a/>", ZIP_CM_BZIP2}});
     },
     {},
     XlsxError::Unsupported},
    {"two entries of one name",
     [] {
         // libzip refuses to add a second entry of a name already present, so the second gets a
         // name of equal length that differs in its last letter. Patching that letter leaves every
         // offset as it was, and the checksums cover only the data.
         std::string z = BuildZip({{"xl/workbook.xml", "<first/>"}, {"xl/workbook.xmm", "<second/>"}});
         // Each search starts from the beginning and still ends, because every patch takes away
         // the match it found. It changes the name in both the local and the central header.
         for (std::size_t at = z.find("xl/workbook.xmm"); at != std::string::npos; at = z.find("xl/workbook.xmm"))
             z[at + 14] = 'l';
         return z;
     },
     {},
     XlsxError::DuplicateName},
    {"an entry declaring fewer bytes than it inflates to",
     [] {
         std::string z = BuildZip({{"a.xml", std::string(5000, 'a')}});
         // The data still inflates to 5000 bytes. This case and the next, which declares 9000,
         // check that a wrong size is caught in either direction.
         test::SetDeclaredSize(z, "a.xml", 100);
         return z;
     },
     {},
     XlsxError::SizeMismatch},
    {"an entry declaring more bytes than it inflates to",
     [] {
         std::string z = BuildZip({{"a.xml", std::string(5000, 'a')}});
         test::SetDeclaredSize(z, "a.xml", 9000);
         return z;
     },
     {},
     XlsxError::SizeMismatch},
    {"a file over the size limit", ExcelZip, Small([](XlsxLimits& l) { l.maxFileBytes = 100; }),
     XlsxError::FileTooLarge},
    {"more entries than allowed", ExcelZip, Small([](XlsxLimits& l) { l.maxEntries = 3; }), XlsxError::TooManyEntries},
    {"a zip bomb over the entry limit",
     [] {
         return BuildZip({{"bomb.xml", kZeros}});
     },
     Small([](XlsxLimits& l) { l.maxEntryBytes = 1 << 20; }), XlsxError::EntryTooLarge},
    // The bomb claims 100 bytes; the limit still stops it, since the bytes
    // inflated are counted, not the size declared.
    {"a zip bomb declaring a small size",
     [] {
         std::string z = BuildZip({{"bomb.xml", kZeros}});
         test::SetDeclaredSize(z, "bomb.xml", 100);
         return z;
     },
     Small([](XlsxLimits& l) { l.maxEntryBytes = 1 << 20; }), XlsxError::EntryTooLarge},
    {"entries together over the total limit",
     [] {
         // Each entry is under 1 MiB (1048576 bytes), but together they come to 1200000, so the
         // limit is passed only if the count runs on from one entry to the next.
         return BuildZip({{"a.bin", std::string(600000, 'a')}, {"b.bin", std::string(600000, 'b')}});
     },
     Small([](XlsxLimits& l) { l.maxTotalBytes = 1 << 20; }), XlsxError::TotalTooLarge},
    {"a zip bomb over the compression ratio",
     [] {
         return BuildZip({{"bomb.xml", kZeros}});
     },
     Small([](XlsxLimits& l) {
         // Zeros pack about 1000:1, far over 100:1, and 8 MiB is well past the floor of 65536
         // bytes, so the ratio counts.
         l.maxRatio = 100;
         l.ratioFloorBytes = 64 << 10;
     }),
     XlsxError::RatioTooHigh},
    {"a well-compressing entry under the ratio floor",
     [] {
         return BuildZip({{"a.bin", std::string(60000, 'a')}});
     },
     Small([](XlsxLimits& l) {
         // A run of one letter packs much better than 10:1, but 60000 bytes stay under the floor
         // of 65536, below which the ratio is not held against an entry.
         l.maxRatio = 10;
         l.ratioFloorBytes = 64 << 10;
     }),
     XlsxError::None},
    {"a workbook part over the part limit",
     [] {
         // With its tags the part is 5021 bytes, over the limit of 4096. The next case has a
         // worksheet of 5023 bytes under the same limit and must open, so the limit must not be
         // applied to worksheets.
         return BuildZip({{"xl/workbook.xml", "<workbook>" + std::string(5000, ' ') + "</workbook>"}});
     },
     Small([](XlsxLimits& l) { l.maxPartBytes = 4096; }), XlsxError::PartTooLarge},
    {"a large worksheet under the part limit",
     [] {
         return BuildZip({{"xl/worksheets/sheet1.xml", "<worksheet>" + std::string(5000, ' ') + "</worksheet>"}});
     },
     Small([](XlsxLimits& l) { l.maxPartBytes = 4096; }), XlsxError::None},
    {"entry names that are not UTF-8",
     [] {
         // FF and FE never occur in UTF-8, and E9 would need continuation bytes after it, not a
         // full stop. Such names must not make a workbook invalid.
         return BuildZip({{"xl/\xff\xfe.bin", "x"}, {"xl/caf\xe9.xml", "y"}});
     },
     {},
     XlsxError::None},
};

// The tests are numbered by their place in the table, so a case put in the middle renumbers those
// after it. Add new ones at the end to keep test filters working.
INSTANTIATE_TEST_SUITE_P(Archives, OpenTest, testing::ValuesIn(kOpenCases));

TEST(OpenXlsxWorkbook, KeepsOnlyThePartsTheReaderReads) {
    auto entries = Package({"A", "B"}, {true, false});
    entries.push_back({"xl/sharedStrings.xml", "<sst/>"});
    entries.push_back({"xl/styles.xml", "<styleSheet/>"});
    const XlsxWorkbook workbook = OpenXlsxWorkbookFromMemory(std::string_view(BuildZip(entries)));
    ASSERT_TRUE(workbook.valid);
    // Of seven entries two are kept. Content types, shared strings and styles are dropped, and
    // worksheets leave only their names in sheetsWithRows, where sheet2 is missing because it has
    // no row.
    EXPECT_EQ(workbook.entries.size(), 2u);
    EXPECT_TRUE(workbook.entries.contains(std::string(kAppPropertiesPart)));
    EXPECT_TRUE(workbook.entries.contains(std::string(kWorkbookPart)));
    EXPECT_EQ(workbook.sheetsWithRows, (std::unordered_set<std::string>{"xl/worksheets/sheet1.xml"}));
}

TEST(OpenXlsxWorkbook, ReadsFromAFileWithinItsLimit) {
    const std::string zip = ExcelZip();
    const test::TempFile file(zip);
    EXPECT_TRUE(OpenXlsxWorkbook(file.Path()).valid);
    XlsxLimits limits;
    // One byte less than the file holds, so the limit is tested right at its edge.
    limits.maxFileBytes = zip.size() - 1;
    EXPECT_EQ(OpenXlsxWorkbook(file.Path(), limits).error, XlsxError::FileTooLarge);
    EXPECT_EQ(OpenXlsxWorkbook(file.Path().string() + ".missing").error, XlsxError::FileUnreadable);
    // A folder opens differently from a file on different systems, so only the failure is checked,
    // not which error it gives.
    EXPECT_FALSE(OpenXlsxWorkbook(std::filesystem::temp_directory_path()).valid);
}

}  // namespace
}  // namespace bm::tables

namespace bm::tables {
namespace {

TEST(OpenXlsxWorkbook, FuzzSeedsAreWhatTheirNamesSay) {
    // These files are opened with the default limits, so a change to those can alter an outcome
    // here, above all for the zip bomb. The deep and the malformed XML are expected to open:
    // opening judges the archive, not whether the XML in it is well formed.
    const std::pair<const char*, XlsxError> seeds[] = {
        {"excel_small.xlsx", XlsxError::None},
        {"not_zip.xlsx", XlsxError::NotZip},
        {"empty_archive.zip", XlsxError::NoEntries},
        {"truncated.xlsx", XlsxError::NotZip},
        {"damaged_entry.xlsx", XlsxError::Damaged},
        {"size_mismatch.xlsx", XlsxError::SizeMismatch},
        {"zip_bomb.xlsx", XlsxError::RatioTooHigh},
        {"encrypted_entry.xlsx", XlsxError::Unsupported},
        {"duplicate_names.xlsx", XlsxError::DuplicateName},
        {"deep_xml.xlsx", XlsxError::None},
        {"malformed_xml.xlsx", XlsxError::None},
        {"non_utf8_names.xlsx", XlsxError::None},
    };
    // The path is built from the source folder, so the test does not depend on the folder it is
    // run from.
    const auto corpus = std::filesystem::path(BM_SOURCE_DIR) / "tests/tables/fuzz_corpus/workbook";
    for (const auto& [seed, error] : seeds) EXPECT_EQ(OpenXlsxWorkbook(corpus / seed).error, error) << seed;
}

}  // namespace
}  // namespace bm::tables
