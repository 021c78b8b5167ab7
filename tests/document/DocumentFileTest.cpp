/*
 * Takes a document through its JSON form and back, and feeds the reader damaged JSON. The first
 * test saves a small document, opens the file as a second document and compares the canonical
 * dumps of the two databases. The second serializes a good document, damages one spot for each
 * case and expects a null result with a fitting reason.
 */
#include <filesystem>
#include <boost/json.hpp>

#include <fstream>

#include "tests/document/TestDocument.h"

namespace {

using DocumentFileTest = TestDocument;

TEST_F(DocumentFileTest, SaveAndOpenGiveTheSameObjects) {
    Rect({10, 10, 50, 40}, "名字");
    UIDRef group = GroupItems(UIDList(Rect({60, 10, 90, 40}, "in group")));
    AddSpread(GetDocumentRef(fDB), 2);
    ASSERT_TRUE(group.ExistsInDB());
    auto file = std::filesystem::temp_directory_path() / "bm-doc-test.json";
    std::string error;
    ASSERT_TRUE(GetDocumentList()->SaveDocument(fDocument, file, &error)) << error;
    IDocument* opened = GetDocumentList()->OpenDocument(file, &error);
    ASSERT_TRUE(opened) << error;
    EXPECT_EQ(CanonicalDump(GetDataBase(opened)), Dump());
    EXPECT_EQ(GetDocumentList()->GetFrontDocument(), opened);
    std::filesystem::remove(file);
}

TEST_F(DocumentFileTest, BadInputIsRefusedWithAReason) {
    std::string good = boost::json::serialize(DocumentToJson(*static_cast<DataBase*>(fDB)));
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        size_t at = s.find(from);
        // Each edit needs its target in the good text, so a change in how the format is written
        // shows up here and not as a case that damages nothing.
        EXPECT_NE(at, std::string::npos) << from;
        return s.replace(at, from.size(), to);
    };
    struct Case {
        std::string text;
        std::string expected;
    };
    // Only the first text breaks JSON itself; the others parse and must be refused for what they
    // say.
    for (const Case& c : {Case{"{", "not JSON"},
                          Case{R"({"format":"other"})", "not a document"},
                          Case{replaced("\"version\":1", "\"version\":99"), "version"},
                          Case{replaced("\"class\":\"0xF00100\"", "\"class\":\"0x123\""), "unknown class"},
                          Case{replaced("\"root\":1", "\"root\":2"), "not a document"},
                          Case{replaced("\"0xF0010D\":[1,", "\"0xF0010D\":[2000000000,"), "malformed"},
                          Case{replaced("\"0xF0010D\":[", "\"0xF0010D\":[\"x\","), "malformed"}}) {
        std::string error;
        EXPECT_EQ(DocumentFromJsonText(c.text, &error), nullptr) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
    // The undamaged text must still load, which shows that the refusals above come from the edits.
    std::string error;
    EXPECT_NE(DocumentFromJsonText(good, &error), nullptr) << error;
}

}  // namespace
