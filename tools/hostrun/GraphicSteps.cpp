// Session-script steps on master spreads and graphics: make a master spread,
// embed a graphic from a file into a frame, list the graphics, and write the
// files a script places (images and list files).
#include <boost/crc.hpp>
#include <sstream>

#include "host/document/IHierarchy.h"
#include "host/document/IMasterSpread.h"
#include "host/document/IPageItemName.h"
#include "host/document/detail/DocumentBuilder.h"
#include "host/files/FileContents.h"
#include "host/links/IGraphics.h"
#include "host/links/detail/GraphicBuilder.h"
#include "tools/hostrun/DocumentSteps.h"
#include "tools/hostrun/Step.h"

namespace hostrun {

namespace {

// Graphics embedded from files are kept whole in the document: not larger than this.
constexpr size_t kLargestEmbeddedFile = size_t(64) << 20;

void AddMasterSpreadStep(Step& step) {
    IDataBase* db = FrontDataBase();
    const int32_t pages = step.Int("pages", 1, 1, 100);
    const WideString name(step.Text("name", "A-Master"));
    // A failed addition gives back a reference that is not in the database; nothing is thrown by
    // this test itself, so the step has to turn it into an error.
    if (!AddMasterSpread(GetDocumentRef(db), pages, name).ExistsInDB())
        throw StepError("the document takes no master spread");
}
HOSTRUN_EDIT_STEP("add-master-spread", AddMasterSpreadStep, R"("pages": 1, "name": "A-Master"
adds a master spread of that many pages; "add-item" with "master": n puts items on it)");

void EmbedGraphicStep(Step& step) {
    const UIDRef frame = NamedItem(step.Text("item"));
    const std::string kind = step.Text("kind", "");
    // ClassID(0) stands for two cases: no kind given, where the file's signature decides, and a
    // word that matches none of the four. The test on the empty string below tells them apart.
    const ClassID cls = kind == "image" ? kImageItemBoss
                        : kind == "pdf" ? kPDFItemBoss
                        : kind == "eps" ? kEPSItemBoss
                        : kind == "wmf" ? kWMFItemBoss
                                        : ClassID(0);
    if (!kind.empty() && cls == ClassID(0))
        throw StepError("\"kind\" must be \"image\", \"pdf\", \"eps\" or \"wmf\", not \"" + kind + "\"");
    std::string bytes, error;
    // The size limit is passed to the read, so a file over it ends the step before the frame is
    // touched.
    if (!ReadRegularFile(OutputFile(step.Text("file")), kLargestEmbeddedFile, &bytes, &error)) throw StepError(error);
    if (!EmbedGraphic(frame, std::vector<uint8_t>(bytes.begin(), bytes.end()), cls).ExistsInDB())
        throw StepError("the item takes no graphic");
}
HOSTRUN_EDIT_STEP("embed-graphic", EmbedGraphicStep, R"("item": "photo", "file": "pic.png", "kind": "image|pdf|eps|wmf"
embeds the file's bytes as a graphic into the named frame (its kind from its
signature unless given); a relative file is taken from the output folder)");

// Writes the highest byte first, as PNG wants its numbers and zlib its checksum: 64 becomes 00 00
// 00 40.
void Append32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += char(v >> shift);
}

void AppendChunk(std::string& png, const char* type, const std::string& data) {
    // The length counts the data alone, while the checksum below covers the four-letter type and
    // the data but not the length.
    Append32(png, uint32_t(data.size()));
    const std::string body = type + data;
    boost::crc_32_type crc;
    crc.process_bytes(body.data(), body.size());
    png += body;
    Append32(png, crc.checksum());
}

// An RGB image, lighter towards its bottom right, in stored (uncompressed) deflate blocks.
std::string MakePng(uint32_t width, uint32_t height, const std::vector<double>& rgb) {
    std::string raw;
    for (uint32_t y = 0; y < height; ++y) {
        raw += '\0';  // no filter
        for (uint32_t x = 0; x < width; ++x) {
            // Runs from 0 at the top left to just under 0.5, moving each component towards white.
            // In a 64 by 48 image a component of 0.2 goes from 51 to 151. Components from 0 to 1
            // keep the result within a byte, which WriteImage checks.
            const double light = 0.5 * (double(x) / width + double(y) / height) / 2;
            for (double c : rgb) raw += char(std::lround(255 * (c + (1 - c) * light)));
        }
    }
    std::string zlib = "\x78\x01";
    // A stored block gives its length in 16 bits, hence at most 65535 bytes each. A 64 by 48 image
    // has 48 rows of 193 bytes, 9264 in all, and fits in one block; 2000 by 2000 needs 184.
    for (size_t at = 0; at == 0 || at < raw.size(); at += 65535) {
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        // The lowest bit marks the last block, and the zero bits above it mean stored data. A
        // reader stops at the first block with the mark, so only the last may carry it.
        zlib += char(at + n >= raw.size() ? 1 : 0);
        // The length goes low byte first, followed by its complement, which readers compare with
        // it: 9264 is hex 2430 and gives 30 24 CF DB.
        zlib += char(n & 0xFF);
        zlib += char(n >> 8);
        zlib += char(~n & 0xFF);
        zlib += char((~n >> 8) & 0xFF);
        zlib.append(raw, at, n);
    }
    // This is the Adler-32 sum that ends a zlib stream, taken over the raw bytes and not over the
    // blocks. The loop reads unsigned char because a signed one would subtract for bytes above
    // 127.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    Append32(zlib, b << 16 | a);
    std::string png = "\x89PNG\r\n\x1a\n", header;
    Append32(header, width);
    Append32(header, height);
    // The explicit length is needed because the literal contains zero bytes and would otherwise
    // end at the first. With width and height it makes the 13 bytes of the header chunk.
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB
    AppendChunk(png, "IHDR", header);
    AppendChunk(png, "IDAT", zlib);
    AppendChunk(png, "IEND", "");
    return png;
}

void WriteOutput(const std::string& name, const std::string& bytes) {
    const std::filesystem::path file = OutputFile(name);
    std::error_code ec;
    // The error code is deliberately not looked at: if the folder could not be made, the write
    // below fails and reports it.
    std::filesystem::create_directories(file.parent_path(), ec);
    std::string error;
    if (!ReplaceFileContents(file, bytes, &error)) throw StepError(error);
}

void WriteImage(Step& step) {
    const auto width = uint32_t(step.Int("width", 64, 1, 2000));
    const auto height = uint32_t(step.Int("height", 48, 1, 2000));
    const std::vector<double> rgb = step.Has("rgb") ? step.Numbers("rgb", 3) : std::vector<double>{0.2, 0.4, 0.8};
    // Written as a negated range so that a value that is not a number is refused too.
    for (double c : rgb)
        if (!(c >= 0 && c <= 1)) throw StepError("\"rgb\" takes three numbers from 0 to 1");
    WriteOutput(step.Text("file"), MakePng(width, height, rgb));
}
HOSTRUN_STEP("write-image", WriteImage, R"("file": "a.png", "width": 64, "height": 48, "rgb": [0.2, 0.4, 0.8]
writes a PNG image of that size and colour into the output folder)");

// The text in the encoding, a UTF-16 one after its byte-order mark unless
// "mark" is false, then the bytes.
void WriteText(Step& step) {
    const std::string encoding = step.Text("encoding", "utf-8");
    std::string bytes = step.Text("text");
    if (encoding == "utf-16le" || encoding == "utf-16be") {
        const bool little = encoding == "utf-16le";
        std::string utf16 = !step.Bool("mark", true) ? "" : little ? "\xFF\xFE" : "\xFE\xFF";
        const WideString text(bytes);
        // Goes by UTF-16 units, so a character outside the basic plane is written as two units,
        // each in the chosen byte order. The letter A is 41 00 in little-endian and 00 41 in
        // big-endian.
        for (char16_t u : text.str()) {
            const char low = char(u & 0xFF), high = char(u >> 8);
            utf16 += little ? std::string{low, high} : std::string{high, low};
        }
        bytes = std::move(utf16);
    } else if (encoding != "utf-8") {
        throw StepError("\"encoding\" must be \"utf-8\", \"utf-16le\" or \"utf-16be\", not \"" + encoding + "\"");
    }
    // These bytes are added after the conversion and as they are, whatever the encoding. 195
    // followed by 40 is not valid UTF-8, since 195 must be followed by a continuation byte.
    if (step.Has("bytes"))
        for (double b : step.Numbers("bytes")) {
            // The range is tested first, so the cast to int is only reached by values that fit.
            if (!(b >= 0 && b <= 255 && b == double(int(b)))) {
                std::ostringstream shown;
                shown << b;
                throw StepError("\"bytes\" must be whole numbers from 0 to 255, not " + shown.str());
            }
            bytes += char(int(b));
        }
    WriteOutput(step.Text("file"), bytes);
}
HOSTRUN_STEP("write-text", WriteText,
             R"("file": "list.txt", "text": "photo\tvalues.txt\n", "encoding": "utf-16le", "bytes": [195, 40]
writes a text file into the output folder: a list file to load. The text in UTF-8 (the default),
or in "utf-16le" or "utf-16be" after its byte-order mark (none with "mark": false); then the bytes,
if any (a file that is not valid text))");

void PrintLinks(Step& step) {
    IDataBase* db = FrontDataBase();
    // Goes through every object in the database, since graphics may sit at any depth; objects that
    // are not graphics lack both interfaces below and print nothing.
    for (UID uid : db->GetUIDs()) {
        InterfacePtr<IHierarchy> h{Instantiate<IHierarchy>({db, uid})};
        // The name shown is that of the graphic's parent, the frame holding it. Without a
        // hierarchy or a name the line simply leaves out the "in" part.
        InterfacePtr<IPageItemName> frameName{h ? Instantiate<IPageItemName>({db, h->GetParentUID()}) : nullptr};
        const std::string in =
            frameName && !frameName->GetName().IsEmpty() ? " in \"" + frameName->GetName().ToUTF8() + "\"" : "";
        // The linked interface is tried first, so an object with both would be listed as linked.
        // An embedded graphic only refers to its bytes, which are in a separate stored-data
        // object.
        if (InterfacePtr<ILinkedGraphic> link{Instantiate<ILinkedGraphic>({db, uid})})
            step.out << "Linked " << link->GetFormat() << in << ": " << link->GetLinkPath().ToUTF8() << "\n";
        else if (InterfacePtr<IEmbeddedGraphic> embedded{Instantiate<IEmbeddedGraphic>({db, uid})})
            if (InterfacePtr<IStoredData> data{Instantiate<IStoredData>({db, embedded->GetStoredDataUID()})})
                step.out << "Embedded" << in << ": " << data->GetBytes()->size() << " bytes\n";
    }
}
// The text starts with a line break because its first line is where the other steps show their
// arguments, and this one takes none.
HOSTRUN_STEP("print-links", PrintLinks, R"(
prints each graphic of the front document: linked with its file, or embedded with its size)");

}  // namespace

}  // namespace hostrun
