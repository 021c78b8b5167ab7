// Graphics in documents: files placed into frames by the import-and-place
// command, content fitted to frames, embedded graphics and their data, and
// what the pictures show of them.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/commands/ICommandUtils.h"
#include "host/document/IGeometry.h"
#include "host/document/IHierarchy.h"
#include "host/document/TransformUtils.h"
#include "host/document/Utils.h"
#include "host/links/IGraphics.h"
#include "host/links/IPlaceFile.h"
#include "host/links/detail/GraphicBuilder.h"
#include "host/links/detail/GraphicFormats.h"
#include "host/render/detail/SvgWriter.h"
#include "host/text/ITextFrame.h"
#include "host/text/ITextModel.h"
#include "tests/support/GraphicBytes.h"
#include "tests/support/TestDocument.h"

namespace {

namespace fs = std::filesystem;

// Places files into frames of a fresh document through the import-and-place command, then looks at
// the frame's children, their bounds and the command's item list. File writes test bytes into a
// folder of the test's own, and Place runs the command on one of them. A placed graphic becomes a
// child of its frame, which is why most checks go through Child and Children.
class Placing : public TestDocument {
protected:
    void SetUp() override {
        TestDocument::SetUp();
        fDir = fs::temp_directory_path() /
               ("placing-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(fDir);
    }
    void TearDown() override { fs::remove_all(fDir); }
    fs::path File(const std::string& name, const std::vector<uint8_t>& bytes) {
        // The stream is a temporary that closes at the end of this statement, so the bytes are on
        // disk before the path is returned. A name used again is written over.
        std::ofstream(fDir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return fDir / name;
    }
    // Runs the command as a plug-in does; the command's item list.
    ErrorCode Place(const UIDRef& frame, const fs::path& file, UIDList* made = nullptr) {
        InterfacePtr<ICommand> cmd{CmdUtils::CreateCommand(kImportAndPlaceCmdBoss)};
        InterfacePtr<IPlaceData> where(cmd.get(), IID_IPLACEDATA);
        InterfacePtr<IImportData> what(cmd.get(), IID_IIMPORTDATA);
        Utils<IURIUtils> uris;
        EXPECT_TRUE(where && what && uris);
        // The target box is the frame's own, measured on the pasteboard, so a graphic lands
        // relative to where the frame really lies.
        const PMRect box = PasteboardBounds(frame);
        where->Set(frame, box.GetPoint(4), box.GetPoint(6), 0, 1);
        URI uri;
        EXPECT_TRUE(uris->IDFileToURI(IDFile(file), uri));
        what->Set(fDB, uri, 0, 0, 0, 0);
        const ErrorCode e = CmdUtils::ProcessCommand(cmd);
        // The list is copied whether or not the command succeeded, so callers check the returned
        // code before using it.
        if (made) *made = cmd->GetItemList();
        return e;
    }
    PMRect PasteboardBounds(const UIDRef& item) {
        InterfacePtr<IGeometry> g{Instantiate<IGeometry>(item)};
        return g->GetBoundingBox(InnerToPasteboardMatrix(item));
    }
    // Gives kInvalidUIDRef when the item has no hierarchy or no child at that place, so a test can
    // go on without checking first.
    UIDRef Child(const UIDRef& frame, int32_t i = 0) {
        InterfacePtr<IHierarchy> h{Instantiate<IHierarchy>(frame)};
        return h && i < h->GetChildCount() ? UIDRef(fDB, h->GetChildUID(i)) : kInvalidUIDRef;
    }
    // Unlike Child, this has no check for an item without a hierarchy, so it is meant for frames
    // known to exist.
    int32_t Children(const UIDRef& frame) {
        return InterfacePtr<IHierarchy> { Instantiate<IHierarchy>(frame) } -> GetChildCount();
    }
    fs::path fDir;
};

TEST_F(Placing, GraphicFilesAreKnownByTheirSignatureAndSizedByTheirHeader) {
    struct Case {
        const char* what;
        std::vector<uint8_t> head;
        GraphicFormat::Kind kind;
        const char* format;
        double width, height;
    };
    // Ten bytes hold the whole 8-byte PNG signature but not the size that follows it. The file
    // must then count as unknown, not as a PNG of size zero.
    std::vector<uint8_t> cut = PngBytes(1, 1);
    cut.resize(10);
    std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0x00, 0x20, 0x00, 0x40, 0x03};
    // The EPS box gives its corners, so the size is a difference: 110 - 10 is 100 wide and 70 - 20
    // is 50 high. Unknown data has an empty format and a size of 0 by 0.
    const Case cases[] = {
        {"png", PngBytes(120, 80), GraphicFormat::kImage, "png", 120, 80},
        {"jpeg frame header", jpeg, GraphicFormat::kImage, "jpeg", 64, 32},
        {"pdf media box", Bytes("%PDF-1.4\n1 0 obj << /MediaBox [0 0 300 200] >>"), GraphicFormat::kPDF, "pdf", 300,
         200},
        {"eps bounding box", Bytes("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 10 20 110 70\n"), GraphicFormat::kEPS,
         "eps", 100, 50},
        {"png cut before its header", cut, GraphicFormat::kUnknown, "", 0, 0},
        {"text", Bytes("hello"), GraphicFormat::kUnknown, "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the bytes are passed, with no file name, so an extension cannot help or mislead.
        const GraphicFormat f = IdentifyGraphic(c.head);
        EXPECT_EQ(f.kind, c.kind);
        EXPECT_EQ(f.format, c.format);
        EXPECT_DOUBLE_EQ(f.width, c.width);
        EXPECT_DOUBLE_EQ(f.height, c.height);
    }
}

// A JPEG whose frame header's size fields end at byte `end`, large metadata
// segments before it.
std::vector<uint8_t> JpegFrameEndingAt(size_t end) {
    std::vector<uint8_t> b = {0xFF, 0xD8};
    // Nine bytes of the frame header run from its marker through the size fields, so starting at
    // end - 9 puts the last size byte right before `end`. For 11 that is offset 2, directly after
    // the two opening bytes.
    const size_t at = end - 9;  // where the frame header starts
    while (b.size() < at) {
        // A segment's length field has 16 bits and counts itself but not the marker, so the
        // largest segment is 65535 + 2 = 65537 bytes.
        size_t total = std::min<size_t>(65537, at - b.size());  // a segment: marker, length, payload
        // A rest of 1 to 3 bytes could not hold another segment's marker and length. Making this
        // one 4 bytes shorter leaves 5 to 7 for the next.
        if (at - b.size() > total && at - b.size() - total < 4) total -= 4;
        const size_t length = total - 2;
        b.insert(b.end(), {0xFF, 0xE1, uint8_t(length >> 8), uint8_t(length & 0xFF)});
        // The length includes its own two bytes, already written, so the zero payload is length -
        // 2. Together with the 4 bytes before it the segment adds exactly `total`.
        b.resize(b.size() + length - 2, 0);
    }
    b.insert(b.end(), {0xFF, 0xC0, 0x00, 0x11, 0x08, 0x00, 0x20, 0x00, 0x40, 0x03});
    return b;
}

// The file is read as far as its header needs, in steps, up to the head's
// size: a frame header within it is found, one byte past it is not.
TEST_F(Placing, AFileIsKnownByWhatItsHeadHolds) {
    // The last two cases lie one byte apart on either side of the head's size, so a head read one
    // byte short or long fails one of them.
    const struct {
        size_t end;
        bool known;
    } cases[] = {{11, true}, {5000, true}, {kGraphicHeadBytes, true}, {kGraphicHeadBytes + 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.end);
        // Each case has a frame of its own, so the child count tells about this placement alone.
        const UIDRef frame = Rect({0, 0, 100, 100}, "f");
        EXPECT_EQ(Place(frame, File("p.jpg", JpegFrameEndingAt(c.end))), c.known ? kSuccess : kFailure);
        EXPECT_EQ(Children(frame), c.known ? 1 : 0);
    }
}

TEST_F(Placing, AnImagePlacedReplacesTheFramesContentAsALinkedGraphic) {
    const UIDRef frame = Rect({100, 100, 300, 250}, "photo");
    // Gives the frame content to lose, so the test covers replacing it and not just filling an
    // empty frame.
    EmbedGraphic(frame, Bytes("GIF89a........"));
    // The space in the name has to survive the way through the URI: the link's path is compared
    // with the plain path further down.
    const fs::path png = File("a b.png", PngBytes(40, 30));
    UIDList made;
    ASSERT_EQ(Place(frame, png, &made), kSuccess);
    ASSERT_EQ(made.Length(), 2);
    EXPECT_EQ(made.GetRef(0), frame);  // the frame first
    ASSERT_EQ(Children(frame), 1);
    const UIDRef graphic = Child(frame);
    EXPECT_EQ(made.GetRef(1), graphic);
    InterfacePtr<ILinkedGraphic> link{Instantiate<ILinkedGraphic>(graphic)};
    ASSERT_TRUE(link);
    EXPECT_EQ(link->GetLinkPath().ToUTF8(), png.string());
    EXPECT_EQ(link->GetFormat(), "png");
    const PMRect box = PasteboardBounds(graphic);
    // The picture keeps its own size, 40 by 30 at one point to the pixel, and starts at the
    // frame's top left corner: 100 + 40 and 100 + 30.
    EXPECT_EQ(box, PMRect(100, 100, 140, 130));
    // Undo takes the linked graphic away and brings the embedded one back.
    ASSERT_TRUE(UndoHistory::Undo());
    ASSERT_EQ(Children(frame), 1);
    // A single undo must bring the old content back, so removing it and adding the new graphic
    // belong to one step.
    EXPECT_TRUE(InterfacePtr<IEmbeddedGraphic>{Instantiate<IEmbeddedGraphic>(Child(frame))});
}

TEST_F(Placing, AFileThatCannotBePlacedFailsAndChangesNothing) {
    const UIDRef frame = Rect({0, 0, 100, 100}, "f");
    const UIDRef inGroup = Rect({200, 0, 300, 100}, "g");
    const UIDRef group = GroupItems(UIDList(inGroup));
    const fs::path png = File("ok.png", PngBytes(4, 4));
    // Taken once the frame and the group exist. Writing the files for the cases does not touch the
    // document, so one dump serves for all of them.
    const std::string before = Dump();
    struct Case {
        const char* what;
        UIDRef target;
        fs::path file;
    };
    // In bad.txt the first byte opens a two-byte UTF-8 sequence, but the second is not a
    // continuation byte. The group case uses a good picture, so there it is the target that is
    // refused.
    const Case cases[] = {
        {"missing", frame, fDir / "absent.png"},
        {"unknown", frame, File("x.dat", Bytes("not a graphic at all"))},
        {"a folder", frame, fDir},
        {"text not UTF-8", frame, File("bad.txt", {0xC3, 0x28})},
        {"a group", group, png},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NE(Place(c.target, c.file), kSuccess);
        EXPECT_EQ(Dump(), before);
    }
}

TEST_F(Placing, ATextFileReplacesTheTextOfAFrameAndMakesAGraphicFrameATextFrame) {
    const UIDRef frame = Rect({0, 0, 200, 100}, "caption");
    EmbedGraphic(frame, PngBytes(5, 5));
    UIDList made;
    ASSERT_EQ(Place(frame, File("c.txt", Bytes("one\r\ntwo\n")), &made), kSuccess);
    ASSERT_EQ(made.Length(), 1);
    const UIDRef text = made.GetRef(0);
    EXPECT_EQ(fDB->GetClass(text.GetUID()), kTextFrameBoss);
    // The text frame is a new object with a new UID, and the old reference is dead. Code that goes
    // on with the frame must take it from the command's item list; name and bounds are carried
    // over, as checked next.
    EXPECT_FALSE(frame.ExistsInDB());
    EXPECT_EQ(
        InterfacePtr<IPageItemName> { Instantiate<IPageItemName>(text) } -> GetName(), WideString("caption"));
    EXPECT_EQ(PasteboardBounds(text), PMRect(0, 0, 200, 100));
    InterfacePtr<IGraphicFrameData> data{Instantiate<IGraphicFrameData>(text)};
    InterfacePtr<ITextFrameColumn> column(data->QueryTextFrame());
    InterfacePtr<ITextModel> model(column->QueryTextModel());
    // "\r\n" and "\n" each become one "\r". The last "\r" is not from the file: it ends the story
    // and is counted in TotalLength.
    EXPECT_EQ(model->GetText(0, model->TotalLength()).str(), u"one\rtwo\r\r");
}

TEST_F(Placing, ContentIsFittedToItsFrameInFourWays) {
    struct Case {
        const char* what;
        int operation;
        // The bounds expected of the graphic, on the pasteboard. Centred, it keeps its size and
        // the spare room is halved: (200 - 50) / 2 = 75 across and (100 - 25) / 2 = 37.5 down,
        // which gives 175 and 137.5.
        PMRect content;
    };
    // A 50 x 25 graphic in a 200 x 100 frame at (100, 100).
    const Case cases[] = {
        {"frame to content (22)", 22, PMRect(100, 100, 150, 125)},
        {"content to frame (23)", 23, PMRect(100, 100, 300, 200)},
        {"centred (24)", 24, PMRect(175, 137.5, 225, 162.5)},
        {"in proportion (26)", 26, PMRect(100, 100, 300, 200)},
    };
    Utils<IFrameFittingUtils> fitting;
    ASSERT_TRUE(fitting);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fitting alters the frame or its content, so each case starts from a new pair.
        const UIDRef frame = Rect({100, 100, 300, 200}, "f");
        ASSERT_TRUE(EmbedGraphic(frame, PngBytes(50, 25)).ExistsInDB());
        const UIDList frames(frame);
        const ErrorCode e = c.operation == 22   ? fitting->FitFrameToContent(frames)
                            : c.operation == 23 ? fitting->FitContentToFrame(frames)
                            : c.operation == 24 ? fitting->CenterContentInFrame(frames)
                                                : fitting->FitContentProportionally(frames);
        ASSERT_EQ(e, kSuccess);
        EXPECT_EQ(PasteboardBounds(Child(frame)), c.content);
        // Operation 22 is the one that changes the frame, which shrinks to the graphic. In the
        // other three the frame must stay as it was.
        if (c.operation == 22)
            EXPECT_EQ(PasteboardBounds(frame), c.content);
        else
            EXPECT_EQ(PasteboardBounds(frame), PMRect(100, 100, 300, 200));
    }
    // In proportion, a tall graphic is as high as the frame and centred across it.
    const UIDRef frame = Rect({0, 0, 200, 100}, "tall");
    // The graphic above has the frame's 2 to 1 shape, so filling and fitting in proportion gave
    // the same box. This one tells them apart: the scale is the smaller of 200 / 10 and 100 / 50,
    // so 2, and the 20 by 100 result is centred at (200 - 20) / 2 = 90.
    EmbedGraphic(frame, PngBytes(10, 50));
    ASSERT_EQ(fitting->FitContentProportionally(UIDList(frame)), kSuccess);
    EXPECT_EQ(PasteboardBounds(Child(frame)), PMRect(90, 0, 110, 100));
}

TEST_F(Placing, EmbeddedDataIsReadAsAStreamGoesWithItsGraphicAndShowsInThePicture) {
    const UIDRef frame = Rect({0, 0, 100, 100}, "pic");
    const std::vector<uint8_t> png = PngBytes(8, 8);
    const UIDRef graphic = EmbedGraphic(frame, png);
    ASSERT_TRUE(graphic.ExistsInDB());
    EXPECT_EQ(fDB->GetClass(graphic.GetUID()), kImageItemBoss);
    // With no class given, the kind of item follows from the bytes: PNG data makes an image item
    // and PDF data a PDF item.
    EXPECT_EQ(fDB->GetClass(EmbedGraphic(Rect({0, 200, 50, 250}), Bytes("%PDF-1.7 x")).GetUID()), kPDFItemBoss);
    // A class that is no graphic is refused, and the graphic embedded before stays in the frame,
    // since the rest of the test goes on using it.
    EXPECT_FALSE(EmbedGraphic(frame, png, kTextFrameBoss).ExistsInDB());
    InterfacePtr<IEmbeddedGraphic> embedded{Instantiate<IEmbeddedGraphic>(graphic)};
    // The bytes are kept under a UID of their own, apart from the graphic's. It is noted now
    // because the graphic will be gone when it is checked at the end.
    const UID data = embedded->GetStoredDataUID();
    auto stream = StreamUtil::CreateDBStreamRead(fDB, data);
    ASSERT_TRUE(stream);
    // Four bytes more than the data, so that the read reaches the end and sets the end-of-file
    // state, while its count still equals the data's size.
    std::vector<uint8_t> read(png.size() + 4);
    EXPECT_EQ(stream->Read(read.data(), int32_t(read.size())), int32_t(png.size()));
    EXPECT_EQ(stream->GetStreamState(), IByteStream::kStreamStateEOF);
    EXPECT_FALSE(StreamUtil::CreateDBStreamRead(fDB, graphic.GetUID()));  // no data of its own

    std::ostringstream svg;
    WriteSpreadSvg(fSpread, svg);
    EXPECT_NE(svg.str().find(">embedded</text>"), std::string::npos);
    EXPECT_NE(svg.str().find("data:image/png;base64,"), std::string::npos);
    EXPECT_NE(svg.str().find(">pic</text>"), std::string::npos);

    // Lets go of the interface before its object is deleted, so no pointer to the graphic is held
    // across the deletion.
    embedded.reset();
    DeletePageItem(graphic);
    EXPECT_FALSE(fDB->IsValidUID(data));  // the data went with it
}

}  // namespace
