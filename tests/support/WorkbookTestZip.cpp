/*
 * Makes xlsx packages in memory for the workbook tests, so that an archive can be varied or
 * spoiled entry by entry. Package and TextPackage put together lists of named parts from small XML
 * strings, and BuildZip turns such a list into the bytes of a zip through libzip. SetDeclaredSize
 * then patches those finished bytes, since libzip itself writes true sizes. TempFile puts bytes on
 * disk for readers that take a path. The XML builders insert their arguments as they stand, so
 * text with markup characters must go through XmlText first.
 */
#include "tests/support/WorkbookTestZip.h"

#include "xlsx/XlsxWorkbook.h"

#include <zip.h>

#include <unistd.h>
#include <atomic>
#include <fstream>
#include <stdexcept>

namespace bm::tables::test {

namespace {

// Zip header fields are little-endian whatever the machine: 9000 (0x2328) is written as 28 23 00
// 00. A field past the end of the string throws from at().
void Put32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int k = 0; k < 4; ++k) bytes.at(at + k) = static_cast<char>((value >> (8 * k)) & 0xFF);
}

// The casts to unsigned char keep a byte of 0x80 or more from turning negative and filling the
// upper bits.
std::uint16_t Get16(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes.at(at)) |
                                      static_cast<unsigned char>(bytes.at(at + 1)) << 8);
}

}  // namespace

std::string BuildZip(const std::vector<ZipEntry>& entries) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    // The archive takes over its source and frees it on closing. This extra reference keeps the
    // buffer alive to be read afterwards, and zip_source_free below gives it up.
    zip_source_keep(target);
    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    if (!archive) throw std::runtime_error("zip_open_from_source");
    for (const ZipEntry& entry : entries) {
        // The 0 leaves the data with the caller and no copy is made, so the entries must live
        // until zip_close, which is when they are read and compressed.
        zip_source_t* data = zip_source_buffer(archive, entry.data.data(), entry.data.size(), 0);
        const zip_int64_t index = zip_file_add(archive, entry.name.c_str(), data, ZIP_FL_ENC_RAW);
        if (index < 0 || zip_set_file_compression(archive, index, entry.method, 0) != 0 ||
            (entry.encrypted && zip_file_set_encryption(archive, index, ZIP_EM_TRAD_PKWARE, "secret") != 0))
            throw std::runtime_error(std::string("zip entry: ") + zip_strerror(archive));
    }
    if (zip_close(archive) != 0) throw std::runtime_error("zip_close");
    std::string bytes;
    // libzip removes an archive without entries on closing instead of writing it, so there is
    // nothing to open and the result is an empty string.
    if (zip_source_open(target) == 0) {
        char buffer[65536];
        zip_int64_t got;
        while ((got = zip_source_read(target, buffer, sizeof buffer)) > 0)
            bytes.append(buffer, static_cast<std::size_t>(got));
        zip_source_close(target);
    }
    zip_source_free(target);
    return bytes;
}

void SetDeclaredSize(std::string& zip, std::string_view entryName, std::uint32_t size) {
    // Local headers: signature, size field at 22, name length at 26, name at 30.
    // Central headers: size field at 24, name length at 28, name at 46.
    struct Header {
        std::string_view signature;
        std::size_t sizeAt, nameLengthAt, nameAt;
    };
    for (const Header& h : {Header{"PK\x03\x04", 22, 26, 30}, Header{"PK\x01\x02", 24, 28, 46}}) {
        // A signature may also turn up by chance inside compressed data, so a header is patched
        // only when its name matches too. Both kinds of header are changed, so that they go on
        // agreeing with each other.
        for (std::size_t at = zip.find(h.signature); at != std::string::npos; at = zip.find(h.signature, at + 1)) {
            if (zip.compare(at + h.nameAt, Get16(zip, at + h.nameLengthAt), entryName) == 0 &&
                Get16(zip, at + h.nameLengthAt) == entryName.size())
                Put32(zip, at + h.sizeAt, size);
        }
    }
}

std::string AppXml(std::string_view application) {
    return std::string(
               R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
               R"(<Properties xmlns="http://schemas.openxmlformats.org/officeDocument/2006/extended-properties">)"
               "<Application>") +
           std::string(application) + "</Application><DocSecurity>0</DocSecurity></Properties>";
}

// Sheet IDs and relationship IDs count from 1 in the order of the names, as the worksheet parts in
// Package do.
std::string WorkbookXml(const std::vector<std::string>& sheetNames) {
    std::string xml = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><workbook><sheets>)";
    int id = 1;
    for (const std::string& name : sheetNames) {
        xml += "<sheet name=\"" + name + "\" sheetId=\"" + std::to_string(id) + "\" r:id=\"rId" + std::to_string(id) +
               "\"/>";
        ++id;
    }
    return xml + "</sheets></workbook>";
}

std::vector<ZipEntry> Package(const std::vector<std::string>& sheetNames, const std::vector<bool>& rows,
                              std::string_view application) {
    std::vector<ZipEntry> entries = {
        {"[Content_Types].xml", R"(<?xml version="1.0"?><Types/>)"},
        {std::string(kAppPropertiesPart), AppXml(application)},
        {std::string(kWorkbookPart), WorkbookXml(sheetNames)},
    };
    // The number of worksheet parts comes from rows, the sheets listed in the workbook part from
    // sheetNames; give both the same length for a consistent package.
    for (std::size_t i = 0; i < rows.size(); ++i)
        entries.push_back({WorksheetPartName(static_cast<std::int32_t>(i + 1)),
                           std::string(rows[i] ? kSheetWithRow : kSheetWithoutRow)});
    return entries;
}

// Works byte by byte: the escaped characters are all ASCII, so multi-byte UTF-8 passes through
// unchanged. A tab between a and b gives a&#9;b.
std::string XmlText(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        // Written raw, a parser would take these as blanks or line ends.
        case '\r': out += "&#13;"; break;
        case '\n': out += "&#10;"; break;
        case '\t': out += "&#9;"; break;
        default: out += c;
        }
    }
    return out;
}

std::vector<ZipEntry> TextPackage(const std::vector<TextSheet>& sheets) {
    std::vector<std::string> names;
    for (const TextSheet& sheet : sheets) names.push_back(XmlText(sheet.name));
    std::vector<ZipEntry> entries = Package(names, std::vector<bool>(sheets.size(), false));
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        if (sheets[i].cells.empty()) continue;
        std::string row;
        // Columns are single letters, so a sheet can have at most 26 cells, A1 to Z1.
        char column = 'A';
        for (const std::string& text : sheets[i].cells)
            row += std::string("<c r=\"") + column++ + "1\" t=\"inlineStr\"><is><t>" + XmlText(text) + "</t></is></c>";
        // Package puts three fixed parts before the worksheets, so sheet i is entry 3 + i. A
        // change to that list must be matched here.
        entries[3 + i].data =
            R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><worksheet><sheetData><row r="1">)" + row +
            "</row></sheetData></worksheet>";
    }
    return entries;
}

TempFile::TempFile(std::string_view bytes) {
    // The process ID keeps test programs running at once apart, and the counter keeps files within
    // one process apart. The stream closes when the constructor ends, so the file is complete
    // before a test opens it.
    static std::atomic<int> counter{0};
    fPath = std::filesystem::temp_directory_path() /
            ("bm_workbook_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + ".xlsx");
    std::ofstream out(fPath, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TempFile::~TempFile() {
    std::error_code ec;
    // With an error code, remove does not throw out of the destructor, even if the file cannot be
    // removed.
    std::filesystem::remove(fPath, ec);
}

std::filesystem::path FixturePath(std::string_view name) {
    return std::filesystem::path(BM_SOURCE_DIR) / "tests/support/workbook_fixtures" / name;
}

}  // namespace bm::tables::test
