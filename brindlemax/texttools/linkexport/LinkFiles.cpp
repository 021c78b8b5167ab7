/*
 * Finds the embedded graphics of the front document and writes the stored data of one of them to
 * disk. The extension comes from the item's class or the data's leading bytes, a free numbered
 * name is looked up with it, and the data is then streamed into a newly made file. Names travel
 * without their extension: WriteLinkData works it out again and appends it, so the name search
 * must be given what GetLinkExtension returned for the same item. The counter belongs to the
 * caller and stays on the number found, so the caller advances it once that number is used.
 */
#include "brindlemax/texttools/linkexport/LinkFiles.h"

#include <cstring>

#include "brindlemax/common/document/DocumentHelpers.h"
#include "host/core/InterfacePtr.h"
#include "host/files/FileUtils.h"
#include "host/links/IGraphics.h"

namespace {

// The four question marks of a file's type and creator.
constexpr uint32_t kUnknownFileCode = 0x3F3F3F3F;

// Compares only as many bytes as are listed, so a signature may have at most 8.
bool Begins(const uint8_t (&head)[8], std::initializer_list<uint8_t> bytes) {
    return std::memcmp(head, std::data(bytes), bytes.size()) == 0;
}

}  // namespace

void CollectEmbeddedLinks(UIDList& items) {
    IDataBase* db = GetFrontDocumentDataBase();
    if (!db) return;
    // A list that comes without a database is bound to the front document's, as a bare UID names
    // nothing on its own.
    if (!items.GetDataBase() && items.IsEmpty()) items = UIDList(db);
    for (UID uid = 1; uid < db->GetEndOfUIDRange(); ++uid)
        if (InterfacePtr<IEmbeddedGraphic>{Instantiate<IEmbeddedGraphic>({db, uid})}) items.Append(uid);
}

bool16 GetLinkExtension(const UIDRef& item, PMString& extension) {
    InterfacePtr<IEmbeddedGraphic> graphic{Instantiate<IEmbeddedGraphic>(item)};
    const UID data = graphic ? graphic->GetStoredDataUID() : kInvalidUID;
    // An item that is no embedded graphic arrives here with kInvalidUID, so this one test covers
    // both failures.
    if (!InterfacePtr<IStoredData>{Instantiate<IStoredData>({item.GetDataBase(), data})}) return 0;
    auto stream = StreamUtil::CreateDBStreamRead(item.GetDataBase(), data);
    if (!stream) return 0;
    const PMString sniffed = SniffImageExtension(stream.get());
    stream->Close();
    const ClassID cls = item.GetDataBase()->GetClass(item.GetUID());
    // Only image items use the sniffed result. A class not listed gives an empty extension and
    // still succeeds, so its file is written without one.
    extension = cls == kImageItemBoss ? sniffed
                : cls == kPDFItemBoss ? PMString(".pdf")
                : cls == kEPSItemBoss ? PMString(".eps")
                : cls == kWMFItemBoss ? PMString(".wmf")
                                      : PMString();
    return 1;
}

// With counter 1 and "Fig 1.jpg" and "Fig 2.jpg" present, the result is "Fig 3" and the counter is
// left at 3.
PMString MakeUniqueFileName(const PMString& prefix, const IDFile& folder, int32_t& counter, const PMString& extension) {
    for (;;) {
        PMString name = prefix;
        name.Append(" ");
        name.AppendNumber(counter);
        PMString withExtension = name;
        withExtension.Append(extension);
        if (!FileUtils::DoesFileExist(FileUtils::AppendPath(folder, withExtension))) return name;
        ++counter;
    }
}

bool16 WriteLinkData(const UIDRef& item, const IDFile& folder, const PMString& name, IDFile& file) {
    PMString extension;
    if (!GetLinkExtension(item, extension)) return 0;
    InterfacePtr<IEmbeddedGraphic> graphic{Instantiate<IEmbeddedGraphic>(item)};
    InterfacePtr<IStoredData> data{Instantiate<IStoredData>({item.GetDataBase(), graphic->GetStoredDataUID()})};
    PMString fileName = name;
    fileName.Append(extension);
    const IDFile target = FileUtils::AppendPath(folder, fileName);
    // The name search and this opening are separate steps, so the exclusive flag is what keeps a
    // file made in between from being overwritten.
    auto stream = StreamUtil::CreateFileStreamWrite(
        target, StreamUtil::kOpenOut | StreamUtil::kOpenTrunc | StreamUtil::kOpenExclusive, kUnknownFileCode,
        kUnknownFileCode);
    if (!stream) return 0;
    // A full disk shows in the writes or only in the close: either leaves a
    // file that is not the graphic.
    const bool written =
        data->WriteTo(stream.get(), 0) == kSuccess && stream->GetStreamState() == IByteStream::kStreamStateGood;
    // Close stands first in the condition so that it runs even after a failed write, and the
    // stream is closed before the file is deleted.
    if (!stream->Close() || !written) {
        FileUtils::DeleteFile(target);
        return 0;
    }
    file = target;
    return 1;
}

PMString SniffImageExtension(IByteStream* stream) {
    if (!stream) return PMString();
    uint8_t head[8] = {};
    if (stream->Read(head, 8) != 8 || stream->GetStreamState() == IByteStream::kStreamStateFailure) return PMString();
    if (Begins(head, {0xFF, 0xD8})) return PMString(".jpg");
    if (Begins(head, {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A})) return PMString(".png");
    if (Begins(head, {0x42, 0x4D})) return PMString(".bmp");
    if (Begins(head, {0x47, 0x49, 0x46, 0x38, 0x37, 0x61}) || Begins(head, {0x47, 0x49, 0x46, 0x38, 0x39, 0x61}))
        return PMString(".gif");
    // TIFF data starts with "II" in little-endian order or "MM" in big-endian order.
    if (Begins(head, {0x49, 0x49, 0x2A, 0x00}) || Begins(head, {0x4D, 0x4D, 0x00, 0x2A})) return PMString(".tiff");
    if (Begins(head, {0x52, 0x49, 0x46, 0x46})) return PMString(".webp");
    return PMString();
}

// An empty prefix passes, so the caller tests for that itself.
bool16 IsValidFilePrefix(const PMString& prefix) {
    const std::u16string_view text = prefix.GetWideString().view();
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c < 0x20 || c == 0x7F || std::u16string_view(u"\\/:*?\"<>|").find(c) != std::u16string_view::npos) return 0;
        const bool high = c >= 0xD800 && c <= 0xDBFF, low = c >= 0xDC00 && c <= 0xDFFF;
        if (low) return 0;  // a low surrogate not taken by the high one before it
        if (high) {
            // D83D followed by DE00 is accepted as one pair and both units are stepped over; D83D
            // followed by 0041, or at the end of the text, is refused.
            if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return 0;
            ++i;
        }
    }
    return 1;
}
