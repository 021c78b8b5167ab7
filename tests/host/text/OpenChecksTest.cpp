// What opening a saved document checks against what the file holds: each case
// is the smallest change to a good file that claims what its objects do not
// hold, and is refused with a message that says which object and why.
#include <boost/json.hpp>

#include <algorithm>
#include <functional>

#include "host/document/detail/DataBase.h"
#include "host/text/ITextStyles.h"
#include "host/text/TextIDs.h"
#include "tests/support/TextFixture.h"

namespace {

namespace json = boost::json;

// Builds a small document in memory, turns it into JSON, edits copies of that JSON and gives them
// to the loader, expecting null and a matching message. SetUp leaves the live objects in fDB and
// their JSON in fGood. The helpers look up an object or one of its parts inside a copy and return
// a reference, so a case writes straight into the document it is about to load. UIDs are read from
// the live objects and hold for the copies too. Unedited JSON or a document exactly at a limit is
// loaded as well, which ties a refusal to the edit.
class OpenChecks : public TextDocument {
protected:
    void SetUp() override {
        TextDocument::SetUp();
        // Eight characters, and the story adds an end mark: this is the 9 in the messages about
        // lengths below.
        fFrame = Frame({10, 10, 200, 100}, u"Hello \u4e2d\u6587");
        fInner = GroupItems(UIDList(Rect({300, 10, 350, 60}, "a")));
        fOuter = GroupItems(UIDList(fInner));
        // Taken last, so that the snapshot holds the frame and both groups.
        fGood = DocumentToJson(*static_cast<DataBase*>(fDB));
    }
    // The reference points into the "objects" array and is good only until an object is added to
    // it. An unknown UID throws, so a case cannot pass by editing nothing.
    json::object& Object(json::value& doc, UID uid) {
        for (json::value& o : doc.at("objects").as_array())
            if (o.at("uid").to_number<UID>() == uid) return o.as_object();
        throw std::logic_error("no object " + std::to_string(uid));
    }
    json::array& Part(json::value& doc, UID uid, ImplementationID part) {
        char key[16];
        // Parts are keyed by their implementation ID in upper-case hex, as in "0xF4A001". The
        // lookup with at() throws on an absent part instead of adding an empty one.
        std::snprintf(key, sizeof key, "0x%X", part.Get());
        return Object(doc, uid).at("parts").at(key).as_array();
    }
    // The text model's part of the frame's story, and a group's hierarchy.
    json::array& Text(json::value& doc) { return Part(doc, Story(fFrame).GetUID(), kTextModelImpl); }
    json::array& Tree(json::value& doc, const UIDRef& item) { return Part(doc, item.GetUID(), kHierarchyImpl); }
    // Searches the live database, not the JSON. Objects without a style hierarchy are skipped, and
    // kInvalidUID comes back when no name matches.
    UID StyleGroup(const char* name) {
        for (UID uid : static_cast<DataBase*>(fDB)->GetUIDs()) {
            InterfacePtr<IStyleHierarchy> node{Instantiate<IStyleHierarchy>({fDB, uid})};
            if (node && node->GetName() == WideString(name)) return uid;
        }
        return kInvalidUID;
    }
    UIDRef fFrame, fInner, fOuter;
    json::value fGood;
};

TEST_F(OpenChecks, ClaimsThatTheObjectsDoNotHoldAreRefused) {
    const UID story = Story(fFrame).GetUID();
    const UID rect = InterfacePtr<IHierarchy> { Instantiate<IHierarchy>(fInner) } -> GetChildUID(0);
    const UID basic = StyleGroup("[Basic Paragraph]");
    const struct {
        const char* name;
        std::function<void(json::value&)> change;
        // A piece of the expected message, looked for anywhere in it, so a case may leave out the
        // object's UID.
        std::string error;
    } cases[] = {
        {"the UID counter at the end of its range", [](json::value& d) { d.at("nextUID") = 4294967295u; },
         "\"nextUID\" 4294967295 leaves the document no room for new objects (at most 2147483648)"},
        {"the UID counter one past its end", [](json::value& d) { d.at("nextUID") = 2147483649u; },
         "\"nextUID\" 2147483649 leaves the document no room for new objects (at most 2147483648)"},
        {"an object above the counter",
         [&](json::value& d) { Object(d, rect)["uid"] = d.at("nextUID").to_number<UID>(); },
         "\"nextUID\" is not above its UID"},
        {"a story's text shorter than its threads", [&](json::value& d) { Text(d)[0] = "Hel\r"; },
         "object " + std::to_string(story) + ": part 0xF4A001: its threads cover 9 characters but its text holds 4"},
        {"a story's text one longer than its threads", [&](json::value& d) { Text(d)[0] = "Hello \u4e2d\u6587!\r"; },
         "object " + std::to_string(story) + ": part 0xF4A001: its threads cover 9 characters but its text holds 10"},
        {"threads that no text can have", [&](json::value& d) { Text(d)[2] = -5; },
         "object " + std::to_string(story) + ": part 0xF4A001 is malformed"},
        {"character runs longer than the text", [&](json::value& d) { Part(d, story, kCharAttrStrandImpl)[1] = 12; },
         "part 0xF4A003: its runs cover 12 characters but the text holds 9"},
        {"character runs one shorter than the text",
         [&](json::value& d) { Part(d, story, kCharAttrStrandImpl)[1] = 8; },
         "part 0xF4A003: its runs cover 8 characters but the text holds 9"},
        {"ruby runs shorter than the text",
         [&](json::value& d) {
             Part(d, story, kRubyStrandImpl) = json::array{true, 1, 3, false};
         },
         "part 0xF4A019: its ruby runs cover 3 characters but the text holds 9"},
        {"ruby runs one longer than the text",
         [&](json::value& d) {
             Part(d, story, kRubyStrandImpl) = json::array{true, 1, 10, false};
         },
         "part 0xF4A019: its ruby runs cover 10 characters but the text holds 9"},
        {"an anchored object that does not exist",
         [&](json::value& d) {
             // The text grows by the anchor character, from 9 to 10, and the thread, character
             // runs and paragraph runs follow. With the lengths in agreement, the one false claim
             // left is the anchored object 2000.
             Text(d)[0] = "Hello \u4e2d\u6587\uFFFC\r";
             Text(d)[2] = 10;
             Text(d)[4] = 1;
             Text(d).push_back(2000);
             Part(d, story, kCharAttrStrandImpl)[1] = 10;
             Part(d, story, kParaAttrStrandImpl)[1] = 10;
         },
         "its anchored object 2000 does not exist"},
        {"an item its own parent", [&](json::value& d) { Tree(d, fInner)[0] = fInner.GetUID(); },
         "part 0xF0010A: its chain of parents runs in a circle through " + std::to_string(fInner.GetUID())},
        {"two items each other's parent",
         [&](json::value& d) {
             // The outer group leaves the layer for the inner one.
             json::array& layer = Tree(d, fLayer);
             // A hierarchy part is the parent, the child count, then the children. The search
             // starts at index 2 so that a parent or count equal to the UID is not taken for the
             // child.
             layer.erase(std::find(layer.begin() + 2, layer.end(), json::value(fOuter.GetUID())));
             layer[1] = layer.size() - 2;
             Tree(d, fOuter)[0] = fInner.GetUID();
             // The outer group already lists the inner one, so now each names the other as both
             // parent and child. Every link agrees at both ends, and the fault shows only by
             // following the parents.
             Tree(d, fInner).push_back(fOuter.GetUID());
             Tree(d, fInner)[1] = 2;
         },
         "part 0xF0010A: its chain of parents runs in a circle through "},
        {"the document as a child",
         [&](json::value& d) {
             Tree(d, fInner).push_back(1);
             Tree(d, fInner)[1] = 2;
         },
         "object " + std::to_string(fInner.GetUID()) + ": part 0xF0010A: its child 1 does not name it as its parent"},
        {"a child listed twice",
         [&](json::value& d) {
             // The rectangle does name this group as its parent and the count of 2 fits the list,
             // so just the repetition is wrong.
             Tree(d, fInner).push_back(rect);
             Tree(d, fInner)[1] = 2;
         },
         "part 0xF0010A: it holds " + std::to_string(rect) + " twice"},
        {"a style its own parent", [&](json::value& d) { Part(d, basic, kStyleHierarchyImpl)[2] = basic; },
         "part 0xF4D001: its child " + std::to_string(basic) + " does not name it as its parent"},
        {"a spread list naming a layer", [&](json::value& d) { Part(d, 1, kSpreadListImpl)[1] = fLayer.GetUID(); },
         "object 1: part 0xF0010D: " + std::to_string(fLayer.GetUID()) + " is not a spread"},
        {"a page list naming a spread", [&](json::value& d) { Part(d, 1, kPageListImpl)[1] = fSpread.GetUID(); },
         "object 1: part 0xF0010F: " + std::to_string(fSpread.GetUID()) + " is not a page"},
        {"a story's frame list naming a group",
         [&](json::value& d) { Part(d, story, kFrameListImpl)[1] = fInner.GetUID(); },
         "part 0xF4A004: its frame " + std::to_string(fInner.GetUID()) + " is not a frame of the story"},
        {"a text frame counting columns it does not have",
         [&](json::value& d) { Part(d, TextFrames::GetTextFrameUID(fFrame), kTextFrameColumnImpl)[3] = 3; },
         "part 0xF4A009: its 3 columns are not its children"},
        // A value of an unknown kind followed by a text: the reader once waited on it for ever.
        {"a workspace attribute of an unknown kind",
         [&](json::value& d) {
             Part(d, 2, kWorkspaceTextAttributesImpl) = json::array{1, 0x1234, 5, "text"};
         },
         "object 2: part 0xF4D005 is malformed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case keeps one edit from reaching the next.
        json::value doc = fGood;
        c.change(doc);
        std::string error;
        EXPECT_EQ(DocumentFromJsonText(json::serialize(doc), &error), nullptr);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    // The unedited document must open, or the refusals above would prove nothing about their
    // edits.
    std::string error;
    EXPECT_NE(DocumentFromJsonText(json::serialize(fGood), &error), nullptr) << error;
}

// A style group 64 levels below its root and a frame of 40 columns open;
// one level or one column more is refused.
TEST_F(OpenChecks, StyleGroupsAndColumnsOpenAtTheirLimits) {
    UID deepest = kInvalidUID;
    // Each call passes the group made before it as the parent, so the 63 groups form one chain,
    // not siblings.
    for (int32_t i = 0; i < 63; ++i)
        deepest = TextStyles::CreateGroup(fDB, IID_IPARASTYLEGROUPMANAGER, WideString("g"), deepest);
    ASSERT_NE(deepest, kInvalidUID);
    ASSERT_TRUE(TextFrames::SetColumns(fFrame, 40, 0));
    json::value good = DocumentToJson(*static_cast<DataBase*>(fDB));
    std::string error;
    EXPECT_NE(DocumentFromJsonText(json::serialize(good), &error), nullptr) << error;
    // One object more, a copy of the object given, as the only or last child of the parent.
    auto adopt = [&](json::value& doc, UID like, UID parent, ImplementationID tree) {
        // A copy, not a reference: adding to "objects" below may move its elements.
        json::object o = Object(doc, like);
        const UID uid = doc.at("nextUID").to_number<UID>();
        // The new UID is set before the lookup by UID below, and the counter is raised past it,
        // since a UID must stay below "nextUID".
        o["uid"] = uid;
        doc.at("objects").as_array().push_back(o);
        doc.at("nextUID") = uid + 1;
        // Looked up only after the object was added, when the array no longer moves.
        json::array& mine = Part(doc, uid, tree);
        json::array& theirs = Part(doc, parent, tree);
        const size_t count = tree == kHierarchyImpl ? 1 : 3;  // where the child count stands
        // The parent stands just before the count, at index 0 for items and 2 for styles. Cutting
        // the array after the count drops the children copied from the model, which still belong
        // to it.
        mine[count - 1] = parent;
        mine.resize(count + 1);
        mine[count] = 0;
        theirs[count] = theirs[count].to_number<int32_t>() + 1;
        theirs.push_back(uid);
    };
    const UID content = TextFrames::GetTextFrameUID(fFrame);
    InterfacePtr<IHierarchy> columns{Instantiate<IHierarchy>({fDB, content})};
    const struct {
        const char* name;
        std::function<void(json::value&)> change;
        std::string error;
    } cases[] = {
        {"a style group 65 levels below its root",
         [&](json::value& d) { adopt(d, deepest, deepest, kStyleHierarchyImpl); },
         "its chain of parents is longer than 64"},
        {"a frame of 41 columns",
         [&](json::value& d) {
             // The child list and the column count both go from 40 to 41 and agree with each
             // other, so it is the limit that refuses them, though the message is the one for a
             // mismatch.
             adopt(d, columns->GetChildUID(0), content, kHierarchyImpl);
             Part(d, content, kTextFrameColumnImpl)[3] = 41;
         },
         "its 41 columns are not its children"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        json::value doc = good;
        c.change(doc);
        EXPECT_EQ(DocumentFromJsonText(json::serialize(doc), &error), nullptr);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// Items nested 50,000 deep are refused at once, and so is one level past
// the limit; as deep as allowed they open.
TEST_F(OpenChecks, ChainsOfItemsEndWithinAThousandLevels) {
    // Hangs a chain of groups under the layer and returns the document as text. With depth 2 and
    // next at n, group n has the layer as parent and n+1 as child, and group n+1 has parent n and
    // no child.
    auto nested = [&](int32_t depth) {
        json::value doc = fGood;
        json::array& objects = doc.at("objects").as_array();
        // Copied before the loop, because adding objects may move the original.
        const json::object group = Object(doc, fInner.GetUID());
        UID next = doc.at("nextUID").to_number<UID>();
        UID parent = fLayer.GetUID();
        Tree(doc, fLayer).push_back(next);
        Tree(doc, fLayer)[1] = Tree(doc, fLayer).size() - 2;
        for (int32_t i = 0; i < depth; ++i, ++next) {
            json::object o = group;
            o["uid"] = next;
            json::array tree{parent, i + 1 < depth ? 1 : 0};
            // Names the group that the next pass adds; the last group has a count of 0 and names
            // none.
            if (i + 1 < depth) tree.push_back(next + 1);
            // Replaces the copied hierarchy, so the copies do not claim the inner group's
            // rectangle.
            o["parts"].as_object()["0xF0010A"] = tree;
            objects.push_back(o);
            parent = next;
        }
        // After the loop next is one above the highest UID used, as the counter has to be.
        doc.at("nextUID") = next;
        return json::serialize(doc);
    };
    std::string error;
    // The layer and the spread count towards the chain: 999 groups make 1001 and are refused,
    // while the 998 below make exactly 1000.
    for (int32_t depth : {50000, 999}) {
        EXPECT_EQ(DocumentFromJsonText(nested(depth), &error), nullptr) << depth;
        EXPECT_NE(error.find("its chain of parents is longer than 1000"), std::string::npos) << error;
    }
    // The spread and its layer above the groups.
    auto db = DocumentFromJsonText(nested(998), &error);
    ASSERT_NE(db, nullptr) << error;
}

}  // namespace
