/*
 * Checks that a string node survives being written to a JSON stream and read back, and that it
 * keeps its old string when the data cannot be read.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <utility>

#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/StringListTreeView.h"
#include "host/document/detail/JsonStream.h"

namespace {

TEST(StylistNode, StreamsItsStringBothWays) {
    // Covers empty text, ASCII, and characters that take three and four bytes in UTF-8.
    for (const char* text : {"", "Frame A", "框 𠀀 frame"}) {
        stylistNodeID written{PMString(text)};
        boost::json::array data;
        JsonStream out(data);
        written.Write(&out);
        EXPECT_EQ(written.GetString().GetUTF8String(), text);  // writing leaves it as it was

        // Starts with another string, so that even the empty text must visibly replace it.
        stylistNodeID read{PMString("old")};
        JsonStream in(std::as_const(data));  // the const array makes a reader
        read.Read(&in);
        EXPECT_FALSE(in.Failed());
        EXPECT_TRUE(in.ReadAll());
        EXPECT_EQ(read.GetString().GetUTF8String(), text);
        EXPECT_EQ(read.Compare(&written), 0);
        EXPECT_EQ(read.GetNodeType(), kBrindlemaxStylistNodeType);
    }
}

TEST(StylistNode, BadDataLeavesTheStringAsItWas) {
    // One array has nothing to read; the other two hold a value that is not a string.
    for (const char* json : {"[]", "[12]", "[null]"}) {
        const boost::json::array data = boost::json::parse(json).as_array();
        stylistNodeID node{PMString("kept")};
        JsonStream in(data);
        node.Read(&in);
        EXPECT_TRUE(in.Failed()) << json;
        EXPECT_EQ(node.GetString().GetUTF8String(), "kept") << json;
    }
}

}  // namespace
