#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "host/document/detail/JsonText.h"
#include "host/document/detail/JsonTextStream.h"

namespace {

// Every value of the text walked, as a document's reading walks it.
std::string Walk(const std::string& text) {
    JsonReader in(text);
    in.Skip();
    in.AtEnd();
    return in.Error();
}

std::string ObjectOfKeys(int n, int repeated = -1) {
    std::string s = "{";
    for (int i = 0; i < n; ++i)
        s += (i ? ",\"k" : "\"k") + std::to_string(i == repeated ? 0 : i) + "\":" + std::to_string(i);
    return s + "}";
}

// A key given twice is found however many keys the object has, and only
// within one object: objects read one after another, or one inside
// another, may share keys.
TEST(JsonReaderKeys, ARepeatedKeyIsFoundInItsObjectOnly) {
    struct Case {
        std::string text;
        const char* error;  // the start of the error, empty when read
    } cases[] = {
        {ObjectOfKeys(16), ""},
        {ObjectOfKeys(17), ""},
        {ObjectOfKeys(1000), ""},
        {ObjectOfKeys(2, 1), "the key \"k0\" appears twice"},
        {ObjectOfKeys(16, 15), "the key \"k0\" appears twice"},
        {ObjectOfKeys(17, 16), "the key \"k0\" appears twice"},
        {ObjectOfKeys(1000, 999), "the key \"k0\" appears twice"},
        {"[" + ObjectOfKeys(20) + "," + ObjectOfKeys(20) + "," + ObjectOfKeys(3) + "]", ""},
        {"{\"a\":{\"a\":{\"a\":1}},\"b\":{\"a\":2}}", ""},
        {"[{\"a\":1,\"b\":2},{\"b\":1,\"b\":2}]", "the key \"b\" appears twice"},
        // Keys with escapes are compared as what they stand for.
        {"{\"a\\u0062\":1,\"ab\":2}", "the key \"ab\" appears twice"},
        {"{\"\\u0061\":1,\"x\":{\"\\u0061\":1},\"\\u0061\":2}", "the key \"a\" appears twice"},
        {"{\"\\u0061\":1,\"\\u0062\":2}", ""},
        {"{\"\\u0061 key longer than a short string\":1,\"b\":2,\"a key longer than a short string\":3}",
         "the key \"a key longer than a short string\" appears twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        const std::string error = Walk(c.text);
        if (*c.error == 0)
            EXPECT_EQ(error, "");
        else
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

// A number is written as the shortest text that reads back as the same
// double, whole numbers too.
TEST(JsonWriterNumbers, ShortestTextThatReadsBackTheSame) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},         {-0.0, "-0"},      {40, "40"},         {-5, "-5"},
        {99999, "99999"}, {100000, "1e+05"}, {123456, "123456"}, {2.5, "2.5"},
        {0.1, "0.1"},     {1e300, "1e+300"}, {-99999, "-99999"}, {4503599627370497.0, "4503599627370497"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string written;
        {
            JsonWriter out([&](std::string_view piece) { written += piece; });
            EXPECT_TRUE(out.Real(c.value));
        }
        EXPECT_EQ(written, c.text);
        double back = 1;
        ASSERT_TRUE(JsonReader::ToDouble(written, &back));
        EXPECT_EQ(std::memcmp(&back, &c.value, sizeof back), 0);
    }
}

// Strings are escaped where JSON asks, whatever their length, and read back
// as they were, also when handed on in blocks.
TEST(JsonWriterStrings, EscapedWhereNeededAndReadBack) {
    const std::string tail = "\"\\\x01\n\x1f";
    struct Case {
        std::string text;
        const char* written;  // null: not looked at, only read back
    } cases[] = {
        {"", "\"\""},
        {"plain", "\"plain\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"\x01\t\x1f", "\"\\u0001\\u0009\\u001f\""},
        {"汉字", "\"汉字\""},
        {std::string(200000, 'x') + tail, nullptr},
        {tail + std::string(65535, 'y') + tail + std::string(65536, 'z'), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 20));
        std::string written;
        size_t pieces = 0;
        {
            JsonWriter out([&](std::string_view piece) {
                written += piece;
                ++pieces;
            });
            out.String(c.text);
        }
        if (c.written) {
            EXPECT_EQ(written, c.written);
        }
        if (c.text.size() > 100000) {
            EXPECT_GT(pieces, 1u);
        }
        JsonReader in(written);
        std::string back;
        ASSERT_TRUE(in.ReadString(&back)) << in.Error();
        EXPECT_EQ(back, c.text);
    }
}

// A part's numbers read as reals and as integers, whatever way the reader
// takes them: in one go with the array, or one at a time when the array
// holds anything else (an escaped string here).
TEST(JsonTextReadStreamNumbers, ReadAlikeInOneGoAndOneAtATime) {
    struct Case {
        const char* text;
        double real;
        bool integer;  // read as an int32 too
    } cases[] = {
        {"0", 0, true},
        {"-0", -0.0, true},
        {"7", 7, true},
        {"-12", -12, true},
        {"2147483647", 2147483647, true},
        {"2147483648", 2147483648.0, false},
        {"123456789012345", 123456789012345.0, false},
        {"1234567890123456", 1234567890123456.0, false},
        {"99999999999999999999", 1e20, false},
        {"-99999999999999999999", -1e20, false},
        {"1.5", 1.5, false},
        {"1e2", 100, false},
        {"-0.0", -0.0, false},
    };
    for (const Case& c : cases) {
        for (const bool oneGo : {true, false}) {
            SCOPED_TRACE(std::string(c.text) + (oneGo ? " in one go" : " one at a time"));
            const std::string text = std::string("[") + c.text + "," + c.text + (oneGo ? "]" : ",\"\\n\"]");
            JsonReader in(text);
            JsonTextReadStream stream;
            ASSERT_TRUE(stream.Load(in));
            double real = 1;
            stream.XferReal(real);
            EXPECT_FALSE(stream.Failed());
            EXPECT_EQ(std::memcmp(&real, &c.real, sizeof real), 0) << real;
            int32_t integer = 1;
            stream.XferInt32(integer);
            EXPECT_EQ(stream.Failed(), !c.integer);
            if (c.integer) {
                EXPECT_EQ(integer, int32_t(c.real));
            }
        }
    }
}

}  // namespace
