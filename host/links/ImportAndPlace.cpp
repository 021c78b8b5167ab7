// The import-and-place command (0x7312), its data and the URI utilities.
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "host/commands/Command.h"
#include "host/core/CPMUnknown.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/IGraphicStyle.h"
#include "host/document/IHierarchy.h"
#include "host/document/IPageItemName.h"
#include "host/document/IPathGeometry.h"
#include "host/document/ITransform.h"
#include "host/document/TransformUtils.h"
#include "host/document/detail/DocumentBuilder.h"
#include "host/files/FileContents.h"
#include "host/links/IGraphics.h"
#include "host/links/IPlaceFile.h"
#include "host/links/detail/ExcelImport.h"
#include "host/links/detail/GraphicFormats.h"
#include "host/strings/TextEncoding.h"
#include "host/text/ITextFrame.h"
#include "host/text/ITextModel.h"

namespace {

// The largest text file placed, as for list files.
constexpr size_t kMaxPlacedTextBytes = size_t(16) << 20;

// Holds the target and the two corners for the command and drops both options. The bottom-right
// corner matters only for a workbook; a graphic is placed by its top-left corner at its own size,
// and a text ignores both.
class PlaceData : public CPMUnknown<IPlaceData> {
public:
    using InterfaceType = IPlaceData;
    using CPMUnknown::CPMUnknown;
    void Set(const UIDRef& target, const PMPoint& topLeft, const PMPoint& bottomRight, int32_t, int32_t) override {
        fTarget = target;
        fTopLeft = topLeft;
        fBottomRight = bottomRight;
    }
    UIDRef GetTarget() const override { return fTarget; }
    PMPoint GetTopLeft() const override { return fTopLeft; }
    PMPoint GetBottomRight() const override { return fBottomRight; }

private:
    UIDRef fTarget;
    PMPoint fTopLeft, fBottomRight;
};

// Keeps a plain pointer to the database without owning it. The command uses it only to check that
// the target lies in the same database.
class ImportData : public CPMUnknown<IImportData> {
public:
    using InterfaceType = IImportData;
    using CPMUnknown::CPMUnknown;
    void Set(IDataBase* db, const URI& uri, int32_t, int32_t, int32_t, int32_t) override {
        fDataBase = db;
        fURI = uri;
    }
    IDataBase* GetDataBase() const override { return fDataBase; }
    const URI& GetURI() const override { return fURI; }

private:
    IDataBase* fDataBase = nullptr;
    URI fURI;
};

// The slash is let through as well, so that a path keeps its separators in the URI. The parameter
// is unsigned because isalnum is undefined for negative values.
bool Unreserved(unsigned char c) { return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/'; }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // Setting bit 0x20 folds capitals to small letters: "B" is 0x42, becomes 0x62, and gives 11.
    if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f') return (c | 0x20) - 'a' + 10;
    return -1;
}

bool FileOfURI(const URI& uri, IDFile& file) {
    const std::string& text = uri.GetURI();
    // Three slashes mean an empty host and an absolute path. A URI that names a host, or writes
    // the scheme in capitals, is refused.
    if (text.rfind("file:///", 0) != 0) return false;
    std::string path;
    for (size_t i = 7; i < text.size(); ++i) {
        if (text[i] != '%') {
            path += text[i];
            continue;
        }
        // A cut-off escape or one with a non-hex digit fails the whole URI instead of being taken
        // literally. The file argument is not touched on failure.
        if (i + 2 >= text.size() || HexDigit(text[i + 1]) < 0 || HexDigit(text[i + 2]) < 0) return false;
        path += char(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
        // Skips the two digits; the loop's own step passes the percent sign.
        i += 2;
    }
    // A "%00" would put a zero byte in the path, and system calls would end the name there and
    // open a different file.
    if (path.find('\0') != std::string::npos) return false;
    file = IDFile(std::filesystem::path(path));
    return true;
}

class URIUtils : public CPMUnknown<IURIUtils> {
public:
    using InterfaceType = IURIUtils;
    using CPMUnknown::CPMUnknown;
    // A relative path is taken from the working folder.
    bool16 IDFileToURI(const IDFile& file, URI& uri) const override {
        if (file.IsEmpty()) return 0;
        std::error_code ec;
        // Making the path absolute does not need the file to exist, so a URI can be made for a
        // missing file too.
        const std::string path = std::filesystem::absolute(file.GetPath(), ec).string();
        if (ec) return 0;
        static const char* kHex = "0123456789ABCDEF";
        std::string text = "file://";
        // The bytes are read as unsigned, so the high half is 0 to 15 and a valid index into kHex.
        // A space becomes %20, and a two-byte character such as C3 A9 becomes %C3%A9.
        for (unsigned char c : path) {
            if (Unreserved(c)) {
                text += char(c);
            } else {
                text += '%';
                text += kHex[c >> 4];
                text += kHex[c & 15];
            }
        }
        uri = URI(text);
        return 1;
    }
    bool16 URIToIDFile(const URI& uri, IDFile& file) const override { return FileOfURI(uri, file); }
};

// The file's first bytes; false when it is no regular file or cannot be read.
// Read in steps that double from 4 KiB: a small picture costs what it holds,
// not the whole head's size (a data merge places hundreds of thousands).
bool ReadHead(const IDFile& file, std::vector<uint8_t>& head) {
    auto stream = StreamUtil::CreateFileStreamRead(file);
    if (!stream) return false;
    head.clear();
    // The total grows to 4, 12, 28 KiB and so on, and the last step is trimmed so that it does not
    // pass kGraphicHeadBytes.
    for (size_t step = size_t(4) << 10; head.size() < kGraphicHeadBytes; step *= 2) {
        const size_t at = head.size(), want = std::min(step, kGraphicHeadBytes - at);
        head.resize(at + want);
        // A negative count from the stream is taken as nothing read, and the buffer is then cut
        // back to the bytes that really arrived.
        const size_t got = size_t(std::max(stream->Read(head.data() + at, int32_t(want)), 0));
        head.resize(at + got);
        if (got < want) break;
    }
    // A short read can be the end of the file or an error, and the stream's state tells them
    // apart. An empty file passes here and fails later, when no signature matches.
    return stream->GetStreamState() != IByteStream::kStreamStateFailure;
}

bool HasTextExtension(const IDFile& file) {
    std::string ext = file.GetPath().extension().string();
    // Lower-casing makes "NOTES.TXT" count as text too. The characters go through unsigned char
    // because tolower is undefined for negative values.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".txt";
}

// A text file's text with its line ends as paragraph ends; false when it is
// not UTF-8, or UTF-16 with a byte-order mark.
bool ReadText(const IDFile& file, std::u16string& text) {
    std::string bytes;
    if (!ReadRegularFile(file.GetPath(), kMaxPlacedTextBytes, &bytes, nullptr)) return false;
    std::u16string decoded;
    const bool le = bytes.rfind("\xFF\xFE", 0) == 0, be = bytes.rfind("\xFE\xFF", 0) == 0;
    if (le || be) {
        // UTF-16 comes in two-byte units, so an odd size means a damaged or cut-off file.
        if (bytes.size() % 2) return false;
        for (size_t i = 2; i < bytes.size(); i += 2) {
            const auto a = uint8_t(bytes[i]), b = uint8_t(bytes[i + 1]);
            // The mark decides which byte is the high one: 41 00 after FF FE and 00 41 after FE FF
            // both give "A". The loop starts at 2 to leave the mark out.
            decoded += char16_t(le ? (b << 8 | a) : (a << 8 | b));
        }
    } else {
        std::string_view body = bytes;
        // The mark is removed before decoding so that it does not end up as a character in the
        // story.
        if (body.rfind("\xEF\xBB\xBF", 0) == 0) body.remove_prefix(3);
        decoded = textencoding::ToUTF16(body);
        // Malformed UTF-8 comes back changed.
        if (textencoding::ToUTF8(decoded) != body) return false;
    }
    for (size_t i = 0; i < decoded.size(); ++i) {
        // The "\r" of a "\r\n" pair is dropped and the "\n" becomes "\r", so a pair makes one
        // paragraph end, not two: "a\r\nb\nc" gives "a\rb\rc". A lone "\r" stays. The result is
        // appended, so the caller passes an empty string.
        if (decoded[i] == u'\r' && i + 1 < decoded.size() && decoded[i + 1] == u'\n') continue;
        text += decoded[i] == u'\n' ? u'\r' : decoded[i];
    }
    return true;
}

template <class T>
InterfacePtr<T> Get(const UIDRef& ref) {
    return InterfacePtr<T>{Instantiate<T>(ref)};
}

// A frame of the class in the old one's place, with its name, path,
// transform and colours; the old one goes.
UIDRef ReplaceFrame(const UIDRef& old, ClassID cls) {
    IDataBase* db = old.GetDataBase();
    auto h = Get<IHierarchy>(old);
    auto paths = Get<IPathGeometry>(old);
    UIDRef parent(db, h ? h->GetParentUID() : kInvalidUID);
    auto ph = Get<IHierarchy>(parent);
    // Without a parent hierarchy or a path the replacement cannot be built, and nothing has been
    // changed up to this point.
    if (!ph || !paths) return kInvalidUIDRef;
    // The index is taken before the new frame joins the parent, while the old frame's position is
    // still undisturbed.
    const int32_t index = ph->GetChildIndex(old.GetUID());
    UIDRef made = CreatePageItem(parent, cls, paths->GetPaths());
    if (!made.ExistsInDB()) return kInvalidUIDRef;
    // Moves the new frame from where CreatePageItem put it to the old frame's index, which keeps
    // the stacking order. With the old frame at 2, the new one takes 2 and the old one waits at 3
    // until it is deleted.
    ph->RemoveChild(made.GetUID());
    ph->AddChild(made.GetUID(), index);
    if (auto t = Get<ITransform>(made), ot = Get<ITransform>(old); t && ot)
        t->SetInnerToParentMatrix(ot->GetInnerToParentMatrix());
    if (auto n = Get<IPageItemName>(made), on = Get<IPageItemName>(old); n && on) n->SetName(on->GetName());
    if (auto s = Get<IGraphicStyle>(made), os = Get<IGraphicStyle>(old); s && os) {
        s->SetFillSwatch(os->GetFillSwatch());
        s->SetStrokeSwatch(os->GetStrokeSwatch());
        s->SetStrokeWeight(os->GetStrokeWeight());
    }
    h.reset();
    // Deleted last, because name, transform and colours are read from it above, and after its
    // hierarchy interface has been released.
    DeletePageItem(old);
    return made;
}

// The story of a text frame; null for another frame.
InterfacePtr<ITextModel> StoryOf(const UIDRef& frame) {
    // A null at one step carries through to the result, so callers need only one test for a frame
    // without a story.
    auto data = Get<IGraphicFrameData>(frame);
    InterfacePtr<ITextFrameColumn> column(data ? data->QueryTextFrame() : nullptr);
    return InterfacePtr<ITextModel>(column ? column->QueryTextModel() : nullptr);
}

void DeleteChildren(const UIDRef& frame) {
    auto h = Get<IHierarchy>(frame);
    std::vector<UID> children;
    // The UIDs are gathered first, since deleting a child while counting would shift the indices
    // of those after it.
    for (int32_t i = 0; h && i < h->GetChildCount(); ++i) children.push_back(h->GetChildUID(i));
    h.reset();
    for (UID u : children) DeletePageItem({frame.GetDataBase(), u});
}

// Do settles the target and the file, then takes one of three paths: workbook, text or graphic.
// The first two are chosen by the kind of file or its extension before any signature is looked at.
// On success the command's item list starts with the frame that holds the result.
class ImportAndPlaceCmd : public Command {
public:
    explicit ImportAndPlaceCmd(IPMUnknown* boss) : Command(boss, "Place") {}

protected:
    ErrorCode Do() override {
        InterfacePtr<IPlaceData> place{QueryData<IPlaceData>()};
        InterfacePtr<IImportData> import{QueryData<IImportData>()};
        if (!place || !import) return kFailure;
        UIDRef target = place->GetTarget();
        IDataBase* db = target.GetDataBase();
        // Both data interfaces must name the same database, and the target must still exist in it.
        if (!db || db != import->GetDataBase() || !target.ExistsInDB()) return kFailure;
        const ClassID cls = db->GetClass(target.GetUID());
        if (cls != kSplineItemBoss && cls != kTextFrameBoss) return kFailure;
        IDFile file;
        if (!FileOfURI(import->GetURI(), file)) return kFailure;
        // A workbook's sheet goes into a new text frame inside the target.
        if (ExcelImport::IsWorkbookFile(file))
            return ExcelImport::PlaceSheet(target, file, place->GetTopLeft(), place->GetBottomRight(), fItems);
        // The extension goes before the content, so a picture named "x.txt" is read as text and is
        // not tried as a graphic.
        if (HasTextExtension(file)) return PlaceText(target, file);
        std::vector<uint8_t> head;
        // Reading and recognising come before PlaceGraphic, so an unreadable or unknown file fails
        // while the frame still has its old content.
        if (!ReadHead(file, head)) return kFailure;
        const GraphicFormat format = IdentifyGraphic(head);
        if (format.kind == GraphicFormat::kUnknown) return kFailure;
        return PlaceGraphic(target, file, format, place->GetTopLeft());
    }

private:
    ErrorCode PlaceGraphic(const UIDRef& frame, const IDFile& file, const GraphicFormat& format, PMPoint topLeft) {
        // A text frame's text goes; the frame stays.
        if (InterfacePtr<ITextModel> model = StoryOf(frame); model && model->GetPrimaryStoryThreadSpan() > 1)
            model->DoDelete(0, model->GetPrimaryStoryThreadSpan() - 1);
        // Runs for both kinds of frame, so the new graphic becomes the only child.
        DeleteChildren(frame);
        PMMatrix fromPasteboard;
        // The place is given on the pasteboard but the graphic is positioned within its frame, so
        // the inverse is needed. A frame whose matrix has none, such as one scaled to zero, fails.
        if (!InnerToPasteboardMatrix(frame).Invert(fromPasteboard)) return kFailure;
        // The path starts at the origin and has the picture's size, so an image of 640 by 480
        // pixels gets a rectangle of 640 by 480 points.
        UIDRef graphic =
            CreatePageItem(frame, kLinkedGraphicItemBoss, {RectanglePath({0, 0, format.width, format.height})});
        auto link = Get<ILinkedGraphic>(graphic);
        auto t = Get<ITransform>(graphic);
        if (!link || !t) return kFailure;
        link->Set(file.GetPathName(), format.format);
        // For an unrotated frame with its origin at (100, 50), the pasteboard point (110, 70)
        // becomes (10, 20). The translation then puts the picture's corner there. The graphic gets
        // no scale of its own, but it follows that of the frame.
        const PMPoint at = fromPasteboard.Transform(topLeft);
        t->SetInnerToParentMatrix(PMMatrix::Translation(at.X(), at.Y()));
        fItems = UIDList(frame);
        fItems.Append(graphic.GetUID());
        return kSuccess;
    }

    ErrorCode PlaceText(UIDRef frame, const IDFile& file) {
        std::u16string text;
        // Read before the frame is touched, so a file that cannot be decoded leaves the document
        // as it was.
        if (!ReadText(file, text)) return kFailure;
        if (frame.GetDataBase()->GetClass(frame.GetUID()) != kTextFrameBoss)
            frame = ReplaceFrame(frame, kTextFrameBoss);
        // Also catches a failed ReplaceFrame, which returns an invalid reference.
        if (!frame.ExistsInDB()) return kFailure;
        DeleteChildren(frame);
        InterfacePtr<ITextModel> model = StoryOf(frame);
        if (!model) return kFailure;
        // The span counts the story's final paragraph end, which must stay, so a span of 12
        // deletes 11 characters and a span of 1 is already empty.
        if (model->GetPrimaryStoryThreadSpan() > 1) model->DoDelete(0, model->GetPrimaryStoryThreadSpan() - 1);
        // An empty file is no failure; it leaves the story empty. Inserting at 0 puts the text
        // before the remaining paragraph end.
        if (!text.empty()) model->DoInsert(0, TextScrap{WideString(std::move(text)), {}, {}});
        // The frame may be the replacement made above, and the old target is then gone, so callers
        // should go on with this list and not with the reference they passed in.
        fItems = UIDList(frame);
        return kSuccess;
    }
};

HOST_IMPLEMENTATION(PlaceData, kPlaceDataImpl);
HOST_IMPLEMENTATION(ImportData, kImportDataImpl);
HOST_IMPLEMENTATION(URIUtils, kURIUtilsImpl);
HOST_IMPLEMENTATION(ImportAndPlaceCmd, kImportAndPlaceCmdImpl);
// The command and its two data interfaces are bound to one boss, so a caller fills in the place
// and import data on the command object itself before running it.
HostClassAddIn gPlace(kImportAndPlaceCmdBoss, "kImportAndPlaceCmdBoss",
                      {{IID_ICOMMAND, kImportAndPlaceCmdImpl},
                       {IID_IPLACEDATA, kPlaceDataImpl},
                       {IID_IIMPORTDATA, kImportDataImpl}});
HostClassAddIn gURIUtils(kUtilsBoss, nullptr, {{IID_IURIUTILS, kURIUtilsImpl}});

}  // namespace
