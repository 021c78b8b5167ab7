// Saved documents edited by hand: what opens must save and open again after
// any edit, so opening refuses, naming the object, what the document could
// not keep: a number no double holds, an object owned twice, a key given
// twice. Each case is the smallest change to a good file.
#include <boost/json.hpp>

#include <algorithm>
#include <functional>

#include "host/document/ISwatchList.h"
#include "host/document/detail/DataBase.h"
#include "host/tables/ITableModel.h"
#include "host/tables/ITableTextContainer.h"
#include "host/tables/TableIDs.h"
#include "host/tables/detail/Tables.h"
#include "host/text/TextIDs.h"
#include "tests/support/TextFixture.h"

namespace {

namespace json = boost::json;

std::string Hex(ImplementationID id) {
    char key[16];
    std::snprintf(key, sizeof key, "0x%X", id.Get());
    return key;
}

class HandEditedDocuments : public TextDocument {
protected:
    // A story with a table and two footnotes, another story, a rectangle;
    // an anchor that anchors nothing yet in the table's cell, in the first
    // note and in the other story, and a point size in the text.
    void SetUp() override {
        TextDocument::SetUp();
        fFrame = Frame({10, 10, 300, 200}, u"main text", "main");
        fOther = Frame({10, 300, 300, 400}, u"other\uFFFC", "other");
        fRect = Rect({320, 10, 400, 90}, "box");
        fTable = Tables::InsertTable(Story(fFrame), 0, 1, 1);
        fNote = Footnotes::InsertFootnote(Story(fFrame), 3, WideString(u"one"));
        fNote2 = Footnotes::InsertFootnote(Story(fFrame), 6, WideString(u"two"));
        ASSERT_TRUE(fTable.ExistsInDB() && fNote.ExistsInDB() && fNote2.ExistsInDB());
        InterfacePtr<ITableTextContainer> cells{Instantiate<ITableTextContainer>(fTable)};
        InterfacePtr<ITableModel> table{Instantiate<ITableModel>(fTable)};
        fCellAnchor = cells->GetCellTextStart(table->GetNthCellID(0));
        Model(fFrame)->DoInsert(fCellAnchor, TextScrap{WideString(u"\u0004"), {}, {}});
        InterfacePtr<IFootnoteText> note{Instantiate<IFootnoteText>(fNote)};
        fNoteAnchor = note->GetEndIndex() - 1;
        Model(fFrame)->DoInsert(fNoteAnchor, TextScrap{WideString(u"\uFFFC"), {}, {}});
        ASSERT_EQ(Model(fFrame)->ApplyAttributes(RangeData(0, 2), {{kTextAttrPointSizeBoss, 20.0}}, kInvalidUID, 0),
                  kSuccess);
        InterfacePtr<IDocument> doc{Instantiate<IDocument>(GetDocumentRef(fDB))};
        InterfacePtr<ISwatchList> swatches{Instantiate<ISwatchList>(doc->GetDocWorkspace())};
        fRed = swatches->FindSwatchByName(WideString("Red"));
        fGood = DocumentToJson(*static_cast<DataBase*>(fDB));
        std::string error;
        ASSERT_NE(DocumentFromJsonText(json::serialize(fGood), &error), nullptr) << error;
    }
    json::array& Part(json::value& doc, UID uid, ImplementationID part) {
        for (json::value& o : doc.at("objects").as_array())
            if (o.at("uid").to_number<UID>() == uid) return o.at("parts").at(Hex(part)).as_array();
        throw std::logic_error("no object " + std::to_string(uid));
    }
    // The object anchored at the index of the story's text, as the file
    // keeps it: [text, threads n, n spans, n owners, anchors k, k objects].
    json::value& Anchor(json::value& doc, const UIDRef& item, int32_t index) {
        json::array& text = Part(doc, Story(item).GetUID(), kTextModelImpl);
        const std::u16string chars = WideString(std::string_view(text[0].as_string())).str();
        const auto before = std::count_if(chars.begin(), chars.begin() + index, IsAnchorCharacter);
        const size_t threads = size_t(text[1].to_number<int64_t>());
        return text[3 + 2 * threads + size_t(before)];
    }
    // The part's first real number, as a marker that Text() writes as given.
    void FirstReal(json::value& doc, UID uid, ImplementationID part) {
        json::array& values = Part(doc, uid, part);
        auto real = std::find_if(values.begin(), values.end(), [](const json::value& v) { return v.is_double(); });
        ASSERT_NE(real, values.end()) << Hex(part);
        *real = "@number@";
    }
    UID FrameOf(const UIDRef& item) { return TextFrames::GetTextFrameUID(item); }

    UIDRef fFrame, fOther, fRect, fTable, fNote, fNote2;
    int32_t fCellAnchor = -1, fNoteAnchor = -1;
    UID fRed = kInvalidUID;
    json::value fGood;
};

TEST_F(HandEditedDocuments, WhatNoEditCouldKeepIsRefusedNamingTheObject) {
    const UID story = Story(fFrame).GetUID(), other = Story(fOther).GetUID();
    const std::string note = std::to_string(fNote.GetUID()), table = std::to_string(fTable.GetUID());
    const struct {
        const char* name;
        std::function<void(json::value&)> change;
        std::string number;  // written where the change put the marker
        std::string error;
    } cases[] = {
        // Numbers that no double holds, or only as infinity.
        {"a path point past the largest double",
         [&](json::value& d) { FirstReal(d, fRect.GetUID(), kPathGeometryImpl); }, "1e309",
         "object " + std::to_string(fRect.GetUID()) + ": part 0xF0010C: it holds 1e309, a number out of range"},
        {"a transform scale", [&](json::value& d) { FirstReal(d, fRect.GetUID(), kTransformImpl); }, "1e999",
         "part 0xF00105: it holds 1e999, a number out of range"},
        {"a stroke weight", [&](json::value& d) { FirstReal(d, fRect.GetUID(), kGraphicStyleImpl); }, "-1e400",
         "part 0xF00107: it holds -1e400, a number out of range"},
        {"a swatch component of 400 digits", [&](json::value& d) { FirstReal(d, fRed, kSwatchDataImpl); },
         "1" + std::string(399, '0'),
         "part 0xF00112: it holds 1" + std::string(29, '0') + "... (400 characters), a number out of range"},
        // The message shows a number of up to 40 characters whole, a longer one by its start.
        {"a swatch component of 40 characters", [&](json::value& d) { FirstReal(d, fRed, kSwatchDataImpl); },
         std::string(36, '9') + "e300", "it holds " + std::string(36, '9') + "e300, a number out of range"},
        {"a swatch component of 41 characters", [&](json::value& d) { FirstReal(d, fRed, kSwatchDataImpl); },
         std::string(37, '9') + "e300",
         "it holds " + std::string(30, '9') + "... (41 characters), a number out of range"},
        {"a row height one past the largest double",
         [&](json::value& d) { FirstReal(d, fTable.GetUID(), kTableModelImpl); }, "1.7976931348623159e308",
         "part 0xF4F001: it holds 1.7976931348623159e308, a number out of range"},
        {"a point size below the smallest double", [&](json::value& d) { FirstReal(d, story, kCharAttrStrandImpl); },
         "2e-324", "part 0xF4A003: it holds 2e-324, a number out of range"},
        // Objects owned twice: an edit of one owner would delete the object under the other.
        {"a footnote referenced twice",
         [&](json::value& d) {
             InterfacePtr<IFootnoteReference> ref{Instantiate<IFootnoteReference>(fNote2)};
             Anchor(d, fFrame, ref->GetReferenceIndex()) = fNote.GetUID();
         },
         "", "object " + std::to_string(story) + ": part 0xF4A001: it holds its anchored object " + note + " twice"},
        {"a footnote referenced from a table cell too",
         [&](json::value& d) { Anchor(d, fFrame, fCellAnchor) = fNote.GetUID(); }, "",
         "it holds its anchored object " + note + " twice"},
        {"a table anchored in a note too", [&](json::value& d) { Anchor(d, fFrame, fNoteAnchor) = fTable.GetUID(); },
         "", "it holds its anchored object " + table + " twice"},
        {"a footnote referenced from another story too", [&](json::value& d) { Anchor(d, fOther, 5) = fNote.GetUID(); },
         "",
         "object " + std::to_string(other) + ": part 0xF4A001: its anchored object " + note + " belongs to object " +
             std::to_string(story) + " too"},
        {"a note whose reference anchors nothing",
         [&](json::value& d) {
             InterfacePtr<IFootnoteReference> ref{Instantiate<IFootnoteReference>(fNote)};
             Anchor(d, fFrame, ref->GetReferenceIndex()) = 0;
         },
         "", "part 0xF4A001: a thread's owner " + note + " is not anchored in it"},
        {"a footnote naming another story", [&](json::value& d) { Part(d, fNote.GetUID(), kFootnoteImpl)[0] = other; },
         "",
         "object " + note + ": part " + Hex(kFootnoteImpl) + ": its story " + std::to_string(other) +
             " does not anchor it"},
        {"two items with one text frame",
         [&](json::value& d) { Part(d, fOther.GetUID(), kGraphicFrameDataImpl)[0] = FrameOf(fFrame); }, "",
         "object " + std::to_string(fOther.GetUID()) + ": part 0xF4A008: its text frame " +
             std::to_string(FrameOf(fFrame)) + " belongs to object " + std::to_string(fFrame.GetUID()) + " too"},
        {"a spread listed twice",
         [&](json::value& d) {
             Part(d, 1, kSpreadListImpl) = json::array{2, fSpread.GetUID(), fSpread.GetUID()};
         },
         "", "object 1: part 0xF0010D: it lists the spread " + std::to_string(fSpread.GetUID()) + " twice"},
        {"a story listed twice",
         [&](json::value& d) {
             Part(d, 1, kStoryListImpl) = json::array{3, story, other, story};
         },
         "", "object 1: part 0xF4A007: it lists the story " + std::to_string(story) + " twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        json::value doc = fGood;
        c.change(doc);
        std::string text = json::serialize(doc);
        if (const size_t at = text.find("\"@number@\""); at != std::string::npos) text.replace(at, 10, c.number);
        std::string error;
        EXPECT_EQ(DocumentFromJsonText(text, &error), nullptr);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// A key given twice would make the file open as another document than it
// holds (the parser kept the last): refused at any level, with the key.
TEST_F(HandEditedDocuments, KeysGivenTwiceAreRefused) {
    const std::string good = json::serialize(fGood);
    const std::string rect = std::to_string(fRect.GetUID());
    const std::string uid = "{\"uid\":" + rect + ",";
    std::string twoParts = good;
    twoParts.insert(good.find("\"parts\":{", good.find(uid)) + 9, "\"0xF0010A\":[0,0],");
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        const size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? s : s.replace(at, from.size(), to);
    };
    const struct {
        const char* name;
        std::string text;
        std::string error;
    } cases[] = {
        {"a UID as a string, then as a number", replaced(uid, "{\"uid\":\"" + rect + "\",\"uid\":1000,"),
         "object " + rect + ": the key \"uid\" appears twice at line 1, column "},
        {"a UID given twice behind an escape", replaced(uid, uid + "\"u\\u0069d\":1000,"),
         "object " + rect + ": the key \"uid\" appears twice"},
        {"\"objects\" twice", replaced(",\"objects\":[", ",\"objects\":[],\"objects\":["),
         "the key \"objects\" appears twice"},
        {"\"nextUID\" twice", replaced(",\"nextUID\":", ",\"nextUID\":1,\"nextUID\":"),
         "the key \"nextUID\" appears twice"},
        {"\"root\" twice", replaced(",\"root\":1", ",\"root\":1,\"root\":1"), "the key \"root\" appears twice"},
        {"a part twice", twoParts, "object " + rect + ": the key \"0xF0010A\" appears twice"},
        {"a key twice in a value the document does not read",
         replaced(",\"root\":", ",\"note\":[{\"a\":1,\"b\":{\"a\":2},\"a\":3}],\"root\":"),
         "the key \"a\" appears twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(DocumentFromJsonText(c.text, &error), nullptr);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(error.find("not JSON"), std::string::npos) << error;
    }
}

// An escaped quote in a saved string is part of the string: the numbers
// after it are read from their own texts, exactly.
TEST_F(HandEditedDocuments, AnEscapedQuoteDoesNotShiftTheNumbersAfterIt) {
    const UIDRef item = Rect({0, 0, 10, 10}, "say \"184.23762078750738\", 1e309 \\\" 0.1");
    InterfacePtr<ITransform> {
        Instantiate<ITransform>(item)
        } -> SetInnerToParentMatrix(PMMatrix::Translation(184.23762078750738, 0.1));
    std::string error;
    const std::unique_ptr<DataBase> opened =
        DocumentFromJsonText(json::serialize(DocumentToJson(*static_cast<DataBase*>(fDB))), &error);
    ASSERT_NE(opened, nullptr) << error;
    EXPECT_EQ(CanonicalDump(opened.get()), Dump());
}

}  // namespace
