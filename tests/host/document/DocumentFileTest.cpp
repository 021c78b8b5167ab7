/*
 * Takes a document from its database to JSON text or a file and back, and checks that the result
 * has the same canonical dump. Input or places that must be refused are judged by two things
 * together: the false or null result, and the reason left in the error string. DocumentFilePlaces
 * gives a test a folder of its own, so counting the folder's entries shows that a save left
 * nothing extra behind. The size cap set through DocumentFileCap is shared by saving and opening,
 * so its value at the time of each call matters. The SVG pictures and the plug-in file streams are
 * checked here too.
 */
#include <boost/json.hpp>
#include <filesystem>

#include <sys/stat.h>
#include <cmath>
#include <fstream>
#include <limits>
#include <regex>
#include <sstream>

#include "host/document/detail/DocumentFileCap.h"
#include "host/files/StreamUtil.h"
#include "host/render/detail/SvgWriter.h"
#include "tests/support/TestDocument.h"

namespace {

using DocumentFileTest = TestDocument;

TEST_F(DocumentFileTest, SaveAndOpenGiveTheSameObjects) {
    Rect({10, 10, 50, 40}, "名字");
    Rect({10, 50, 50, 60}, "a]\"}\\[{\"\\");  // brackets and escapes inside a part's strings
    UIDRef group = GroupItems(UIDList(Rect({60, 10, 90, 40}, "in group")));
    // A second spread makes the file hold more than the objects that a new document starts with.
    AddSpread(GetDocumentRef(fDB), 2);
    ASSERT_TRUE(group.ExistsInDB());
    auto file = std::filesystem::temp_directory_path() / "bm-doc-test.json";
    std::string error;
    ASSERT_TRUE(GetDocumentList()->SaveDocument(fDocument, file, &error)) << error;
    IDocument* opened = GetDocumentList()->OpenDocument(file, &error);
    ASSERT_TRUE(opened) << error;
    EXPECT_EQ(CanonicalDump(GetDataBase(opened)), Dump());
    // Opening also brings the document to the front, so fDocument is no longer the front document
    // from here on.
    EXPECT_EQ(GetDocumentList()->GetFrontDocument(), opened);
    std::filesystem::remove(file);
}

// Labels of items that share a corner (a group and its first item, two
// items on one spot) or stand close are all shown, none over another: each
// label's box (7 pt high, 2 below its baseline, 0.7 em a Latin letter and
// an em any other character) meets no other.
TEST_F(DocumentFileTest, NumbersOpenAsTheyWereSaved) {
    // The first is a Penrose container's corner, which the JSON parser alone
    // reads one unit in the last place off; the others are the edges.
    const double values[] = {184.23762078750738,
                             0.1,
                             -0.0,
                             5e-324,
                             2.2250738585072014e-308,
                             1.7976931348623157e308,
                             0.3,
                             -99999.5,
                             1234567890.12345,
                             99999,
                             100000,
                             123456789012345.6,
                             0.000123};
    // One item serves all the values, each replacing the one before. Among them are the smallest
    // subnormal double (5e-324), the smallest normal one (2.2250738585072014e-308) and the largest
    // finite one (1.7976931348623157e308).
    const UIDRef item = Rect({0, 0, 10, 10});
    for (double v : values) {
        SCOPED_TRACE(v);
        // Using v and -v puts both signs of each value through the writer and the parser.
        InterfacePtr<ITransform> {
            Instantiate<ITransform>(item)
            } -> SetInnerToParentMatrix(PMMatrix::Translation(v, -v));
        std::string error;
        // The round trip goes through text and not just the JSON value tree, because digits can
        // only be lost when a number is printed and parsed.
        const std::unique_ptr<DataBase> opened =
            DocumentFromJsonText(boost::json::serialize(DocumentToJson(*static_cast<DataBase*>(fDB))), &error);
        ASSERT_TRUE(opened) << error;
        EXPECT_EQ(CanonicalDump(opened.get()), Dump());
    }
}

TEST_F(DocumentFileTest, ItemLabelsNeverOverlap) {
    UIDList pair(Rect({40, 40, 200, 140}, "box"));
    pair.Append(Rect({220, 40, 380, 140}, "ring").GetUID());
    // The group's corner is that of its first item, (40, 40), so three labels compete for that
    // spot: "box", "pair" and "same spot". The item at (45, 44) stands close enough to get in
    // their way.
    InterfacePtr<IPageItemName> { Instantiate<IPageItemName>(GroupItems(pair)) } -> SetName(WideString("pair"));
    Rect({40, 40, 60, 60}, "same spot");
    Rect({45, 44, 60, 60}, "近处");
    // Its corner is at (300, 300) and its label's baseline is expected at y = 298. As the label's
    // box reaches 2 below the baseline, it ends exactly at the corner.
    Rect({300, 300, 320, 320}, "alone");
    std::ostringstream svg;
    WriteSpreadSvg(fSpread, svg);
    struct Box {
        std::string text;
        double left, top, right, bottom;
    };
    std::vector<Box> labels;
    const std::string text = svg.str();
    // Captures x, y and the text of each label. The font size tells labels from other text in the
    // picture, and the pattern needs the attributes in exactly this order.
    const std::regex label("<text x=\"([-0-9.e]+)\" y=\"([-0-9.e]+)\" font-size=\"7\"[^>]*>([^<]*)</text>");
    for (std::sregex_iterator it(text.begin(), text.end(), label), end; it != end; ++it) {
        const double x = std::stod((*it)[1]), y = std::stod((*it)[2]);
        const std::string name = (*it)[3];
        double width = 0;
        const WideString wide(name);
        // At 7 pt a Latin letter counts 0.7 x 7 = 4.9 and a wider character 7, so "box" is 14.7
        // wide and "近处" 14.
        for (char16_t c : wide.view()) width += c < 0x1100 ? 4.9 : 7;
        labels.push_back({name, x, y - 7, x + width, y + 2});
    }
    // Six items are named: four rectangles besides the group's two would be too many, so the six
    // are the two in the group, the group and the three others. Without this count a dropped label
    // would pass as one that overlaps nothing.
    ASSERT_EQ(labels.size(), 6u) << text;
    for (size_t i = 0; i < labels.size(); ++i)
        for (size_t j = i + 1; j < labels.size(); ++j) {
            const Box &a = labels[i], &b = labels[j];
            // Two boxes meet only when they overlap in both directions. The comparisons are
            // strict, so boxes that just touch at an edge are accepted.
            EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
                << a.text << " over " << b.text;
        }
    // A label without a neighbour stands just above its corner.
    EXPECT_NE(text.find("<text x=\"300\" y=\"298\""), std::string::npos) << text;
}

// A folder of its own for each test, removed afterwards.
class DocumentFilePlaces : public TestDocument {
protected:
    void SetUp() override {
        TestDocument::SetUp();
        // The process ID and the test's name keep test runs at the same time out of each other's
        // folders.
        fDir =
            std::filesystem::temp_directory_path() / ("bm-doc-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an earlier run with the same process ID would upset the tests that
        // count entries.
        std::filesystem::remove_all(fDir);
        std::filesystem::create_directories(fDir);
    }
    // remove_all deletes a symbolic link itself and does not follow it, so the links and loops
    // that tests make here are no trouble.
    void TearDown() override { std::filesystem::remove_all(fDir); }
    bool Save(const std::filesystem::path& file, std::string* error) {
        return GetDocumentList()->SaveDocument(fDocument, file, error);
    }
    std::filesystem::path fDir;
};

TEST_F(DocumentFilePlaces, SavingThroughALinkWritesItsTarget) {
    Rect({10, 10, 50, 40}, "saved");
    auto target = fDir / "target.json";
    { std::ofstream(target) << "old"; }
    std::filesystem::permissions(target, std::filesystem::perms(0640));
    // A relative target is resolved from the link's own folder, not from the current one.
    // link2.json leads through link.json to target.json, so saving has to follow two links, one
    // absolute and one relative. dangling.json names a file that does not exist yet, and saving
    // through it must create new.json.
    std::filesystem::create_symlink("target.json", fDir / "link.json");
    std::filesystem::create_symlink(fDir / "link.json", fDir / "link2.json");
    std::filesystem::create_symlink("new.json", fDir / "dangling.json");
    std::string error;
    for (const char* name : {"link2.json", "dangling.json"}) {
        ASSERT_TRUE(Save(fDir / name, &error)) << name << ": " << error;
        EXPECT_TRUE(std::filesystem::is_symlink(fDir / name)) << name;
    }
    for (const char* name : {"target.json", "new.json"}) {
        // symlink_status does not follow links, so this shows that the target is a real file and
        // was not itself replaced by a link.
        ASSERT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(fDir / name))) << name;
        IDocument* opened = GetDocumentList()->OpenDocument(fDir / name, &error);
        ASSERT_TRUE(opened) << error;
        EXPECT_EQ(CanonicalDump(GetDataBase(opened)), Dump());
    }
    // Writing new contents must keep the mode the file had, even if the save puts a new file in
    // its place.
    EXPECT_EQ(std::filesystem::status(target).permissions(), std::filesystem::perms(0640));
    // Nothing is left beside them.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(fDir), {}), 5);
}

TEST_F(DocumentFilePlaces, OnlyRegularFilesAreSavedToOrOpened) {
    auto pipe = fDir / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::filesystem::create_directory(fDir / "folder");
    std::filesystem::create_symlink("pipe", fDir / "to-pipe");
    // This link names itself, so following it never arrives. Saving has to give up after a number
    // of links.
    std::filesystem::create_symlink("loop", fDir / "loop");
    // (Only places of its own: a save that went wrong must not replace a device.)
    for (std::filesystem::path place : {pipe, fDir / "folder", fDir / "to-pipe"}) {
        std::string error;
        EXPECT_FALSE(Save(place, &error)) << place;
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    }
    // A save that renamed a finished file onto the name would have turned the pipe into a regular
    // file, even while reporting an error.
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
    EXPECT_TRUE(std::filesystem::is_symlink(fDir / "to-pipe"));
    // Opening neither waits on a pipe nor reads a device without end.
    for (std::filesystem::path place : {std::filesystem::path("/dev/zero"), pipe, fDir / "folder"}) {
        std::string error;
        EXPECT_EQ(GetDocumentList()->OpenDocument(place, &error), nullptr) << place;
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(Save(fDir / "loop", &error));
    EXPECT_NE(error.find("too many symbolic links"), std::string::npos) << error;
    // None of the refused opens may leave a half-opened document in the list; only the fixture's
    // own remains.
    EXPECT_EQ(GetDocumentList()->GetDocCount(), 1);
}

// The pictures and the streams that plug-ins write: a pipe waits for no
// reader and is not written, nor is a device or a folder.
TEST_F(DocumentFilePlaces, PicturesAndStreamsAreWrittenOnlyToRegularFiles) {
    // The picture writer adds "-1.svg" to the path it is given for the first picture, so this pipe
    // lies exactly where writing "pic" will go.
    const std::filesystem::path pipe = fDir / "pic-1.svg";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::string error;
    EXPECT_FALSE(WriteDocumentSvg(fDB, fDir / "pic", &error));
    EXPECT_EQ(error, pipe.string() + " is not a regular file");
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
    std::filesystem::create_directory(fDir / "folder");
    for (const std::filesystem::path& place : {pipe, fDir / "folder", std::filesystem::path("/dev/null")})
        for (int32_t mode : {StreamUtil::kOpenTrunc, StreamUtil::kOpenApp}) {
            // Truncating and appending are tried separately, as both must check the kind of file
            // before opening it: opening a pipe for writing can block until a reader comes.
            EXPECT_EQ(StreamUtil::CreateFileStreamWrite(IDFile(place), StreamUtil::kOpenOut | mode, 0, 0), nullptr)
                << place;
            EXPECT_EQ(StreamUtil::CreateFileStreamRead(IDFile(place)), nullptr) << place;
        }
    // A new file and a regular one are written as before.
    ASSERT_TRUE(WriteDocumentSvg(fDB, fDir / "new", &error)) << error;
    EXPECT_TRUE(std::filesystem::is_regular_file(fDir / "new-1.svg"));
    // Appending to the picture just written shows that the check refuses only by kind of file, not
    // because the file already exists.
    auto stream = StreamUtil::CreateFileStreamWrite(IDFile(fDir / "new-1.svg"), StreamUtil::kOpenApp, 0, 0);
    ASSERT_NE(stream, nullptr);
    const uint8_t byte = 'x';
    EXPECT_EQ(stream->Write(&byte, 1), 1);
    EXPECT_TRUE(stream->Close());
}

TEST_F(DocumentFilePlaces, OpeningReadsNoMoreThanTheCap) {
    auto big = fDir / "big.json";
    { std::ofstream(big) << "{"; }
    // resize_file fills the new length with zero bytes, so the file is "{" followed by zeros. One
    // byte over the cap it must be refused for its size, with no mention of its contents.
    std::filesystem::resize_file(big, kMaxDocumentFileSize + 1);  // sparse: costs no disk
    std::string error;
    EXPECT_EQ(GetDocumentList()->OpenDocument(big, &error), nullptr);
    EXPECT_NE(error.find("larger than"), std::string::npos) << error;
    // At the cap the file is read, and refused for what it holds.
    std::filesystem::resize_file(big, kMaxDocumentFileSize);
    // At exactly the cap the size is allowed. The zeros after the brace are not JSON, so the
    // changed reason proves that the contents were read.
    EXPECT_EQ(GetDocumentList()->OpenDocument(big, &error), nullptr);
    EXPECT_NE(error.find("not JSON"), std::string::npos) << error;
}

// Saving writes no file that opening would refuse. At the cap the document
// saves and opens again; one byte past it nothing is written, the old file of
// that name stays, and the document stays modified and unsaved.
TEST_F(DocumentFilePlaces, SavingWritesNoFileLargerThanOpeningReads) {
    Rect({10, 10, 50, 40}, "saved");
    std::string error;
    // Written directly and not through SaveDocument, so the size is learned while the document
    // stays modified and has no file of its own, as the first pass below requires.
    ASSERT_TRUE(WriteDocumentFile(*static_cast<DataBase*>(fDB), fDir / "measure.json", &error)) << error;
    const size_t size = std::filesystem::file_size(fDir / "measure.json");
    const auto file = fDir / "doc.json";
    // The refused save has to come first: the successful one clears the modified flag and gives
    // the document a file, and the checks of the refused case would then fail.
    for (const size_t past : {1, 0}) {
        SCOPED_TRACE(past ? "one byte past the cap" : "at the cap");
        // With past = 1 the cap is one byte less than the document takes; with past = 0 it is
        // equal to it, which still counts as allowed.
        DocumentFileCap::Set(size - past);
        { std::ofstream(file) << "old"; }
        ASSERT_TRUE(fDB->IsModified());
        EXPECT_EQ(Save(file, &error), !past) << error;
        EXPECT_EQ(fDB->IsModified(), bool(past));
        EXPECT_EQ(GetDocumentList()->GetDocumentFile(fDocument).IsEmpty(), bool(past));
        // The two are measure.json and doc.json, so neither a refused nor a successful save leaves
        // a temporary file.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(fDir), {}), 2);
        if (past) {
            EXPECT_EQ(error, file.string() + ": the document takes " + std::to_string(size) +
                                 " bytes, more than a document file may hold (" + std::to_string(size - 1) +
                                 "), so it is not saved");
            std::string old;
            std::getline(std::ifstream(file), old);
            EXPECT_EQ(old, "old");
            continue;
        }
        EXPECT_EQ(std::filesystem::file_size(file), size);
        IDocument* opened = GetDocumentList()->OpenDocument(file, &error);
        ASSERT_TRUE(opened) << error;
        EXPECT_EQ(CanonicalDump(GetDataBase(opened)), Dump());
        // The same cap holds for opening.
        DocumentFileCap::Set(size - 1);
        // The file did not change, only the cap: now size - 1, it makes the same file one byte too
        // large to open.
        EXPECT_EQ(GetDocumentList()->OpenDocument(file, &error), nullptr);
        EXPECT_EQ(error, file.string() + " is larger than " + std::to_string(size - 1) + " bytes");
    }
}

// No file holds a number that is not finite: a document that has one is not
// saved, and says where it is.
TEST_F(DocumentFilePlaces, ANumberThatIsNotFiniteIsNotSaved) {
    const UIDRef item = Rect({10, 10, 50, 40}, "saved");
    const auto file = fDir / "doc.json";
    for (double scale : {std::numeric_limits<double>::infinity(), std::nan("")}) {
        InterfacePtr<ITransform> {
            Instantiate<ITransform>(item)
            } -> SetInnerToParentMatrix(PMMatrix::Scaling(scale, 1));
        std::string error;
        EXPECT_FALSE(Save(file, &error));
        // The message names the object by its UID and the part by its key, so the bad value can be
        // found in a large document.
        EXPECT_EQ(error, file.string() + ": object " + std::to_string(item.GetUID()) +
                             ": part 0xF00105 holds a number that is not finite, so the document is not saved");
        EXPECT_TRUE(fDB->IsModified());
        // The folder stays empty: the number is found before a file appears, or whatever was begun
        // is removed.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(fDir), {}), 0);
    }
}

TEST_F(DocumentFileTest, BadInputIsRefusedWithAReason) {
    std::string good = boost::json::serialize(DocumentToJson(*static_cast<DataBase*>(fDB)));
    // Swaps the first place where the text occurs, so each case differs from a good document in
    // one spot. When the text is missing, the expectation names it before replace throws on the
    // npos position.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return s.replace(at, from.size(), to);
    };
    struct Case {
        std::string text;
        std::string expected;
    };
    // Values nested as deep as a file may nest them, and one level more.
    auto nested = [&](int levels) {
        // The document's own object counts as the first level. So 31 arrays make 32 levels, which
        // are accepted, and 32 arrays make 33, which are refused.
        return replaced(",\"root\":", ",\"deep\":" + std::string(size_t(levels), '[') +
                                          std::string(size_t(levels), ']') + ",\"root\":");
    };
    // The expected text tells which stage must refuse: "not JSON" for broken syntax, the other
    // reasons for valid JSON that does not make a document. A "]" inside a string must not end its
    // part, so that case has to reach the later stage and be called malformed.
    for (const Case& c :
         {Case{"{", "not JSON: the text ends where"}, Case{R"({"format":"other"})", "not a document"},
          Case{"[1]", "not a document"}, Case{good + "x", "not JSON: text after the end of the value at line 1"},
          Case{replaced("\"version\":1", "\"version\":01"), "not JSON: ',' or '}' expected"},
          Case{replaced("\"version\":1", "\"version\":1."), "not JSON: a number without digits after its point"},
          Case{replaced("\"name\":\"", "\"name\":\"\\ud800"), "not JSON: a high surrogate without a low one"},
          Case{replaced("\"name\":\"", "\"name\":\"\xC0\xAF"), "not JSON: a string that is not UTF-8"},
          Case{replaced("\"name\":\"", "\"name\":\"\t"), "not JSON: a control character in a string"},
          Case{replaced("\"0xF0010D\":[", "\"0xF0010D\":[1,]"), "not JSON: a value expected"},
          Case{replaced("\"0xF0010D\":[", "\"0xF0010D\":[\"\xC0\xAF\","), "not JSON: a string that is not UTF-8"},
          Case{replaced("\"0xF0010D\":[", "\"0xF0010D\":[1}"), "not JSON: ',' or ']' expected"},
          Case{replaced("\"0xF0010D\":[", "\"0xF0010D\":[\"]\","), "malformed"},
          Case{nested(32), "not JSON: values nested more than 32 deep"},
          Case{replaced("\"version\":1", "\"version\":99"), "version"},
          Case{replaced("\"class\":\"0xF00100\"", "\"class\":\"0x123\""), "unknown class"},
          Case{replaced("\"root\":1", "\"root\":2"), "not a document"},
          Case{replaced("\"0xF0010D\":[1,", "\"0xF0010D\":[2000000000,"), "malformed"},
          Case{replaced("\"0xF0010D\":[", "\"0xF0010D\":[\"x\","), "malformed"}}) {
        std::string error;
        EXPECT_EQ(DocumentFromJsonText(c.text, &error), nullptr) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
    std::string error;
    // The unchanged text must open; otherwise the refusals above could come from the base text and
    // not from the change each case makes.
    EXPECT_NE(DocumentFromJsonText(good, &error), nullptr) << error;
    EXPECT_NE(DocumentFromJsonText(nested(31), &error), nullptr) << error;
}

}  // namespace
