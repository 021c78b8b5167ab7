/*
 * Runs the Chinese numerals and the reading keys against a host with the real plug-ins loaded,
 * going through the host's string types. The number formats are found by the names the plug-in
 * gives them, and the reading key draws on data that the other plug-in adds to the session.
 */
#include <gtest/gtest.h>

#include "brindlemax/annotation/ChineseNumeralText.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/Host.h"
#include "host/numbering/detail/NumberingFormats.h"

namespace {

const std::filesystem::path kPlugins = BM_PLUGIN_DIR;

TEST(NumberingHost, TheHostNumbersWithTheTwoChineseFormats) {
    Host host;
    ASSERT_TRUE(host.LoadPlugin(kPlugins / "Brindlemax.so")) << host.Problems().front();
    host.Start();
    std::vector<std::string> names;
    for (const PMString& name : GetNumberingFormatNames()) names.push_back(name.GetUTF8String());
    EXPECT_EQ(names, (std::vector<std::string>{"ostrel,1,2,3,4", "ostrel2,1,2,3,4"}));
    EXPECT_EQ(FormatNumber(PMString("ostrel,1,2,3,4"), 1010)->GetUTF8String(), "一千零一十");
    EXPECT_EQ(FormatNumber(PMString("ostrel2,1,2,3,4"), 101)->GetUTF8String(), "壹佰〇壹");
    // An unknown name yields no value, not a fallback format.
    EXPECT_FALSE(FormatNumber(PMString("ostrel3,1,2,3,4"), 1).has_value());
}

TEST(NumberingHost, NumeralTextReplacesTheString) {
    WideString text(u"old text");
    GetChineseNumeralText(100000000, text);
    EXPECT_EQ(text.str(), u"一亿");
    GetChineseFinancialNumeralText(-15, text);
    EXPECT_EQ(text.str(), u"负拾伍");
}

TEST(NumberingHost, ReadingKeyComesFromTheReadingPlugIn) {
    Host host;
    ASSERT_TRUE(host.LoadPlugin(kPlugins / "Lexorin.so"));
    InterfacePtr<ILexorinData> data(GetExecutionContextSession());
    ASSERT_TRUE(data);
    WideString key(u"stale");
    BuildReadingKey(data.get(), WideString(u"A一B二"), key);
    EXPECT_EQ(key.str(), u"A;YI1,01;B;ER4,02");
    BuildReadingKey(data.get(), WideString(u"\u4E6C"), key);
    EXPECT_EQ(key.str(), u"NONE5,05");
    // Without reading data the key is emptied, so the result of the call before does not linger.
    BuildReadingKey(nullptr, WideString(u"一"), key);
    EXPECT_TRUE(key.IsEmpty());
}

}  // namespace
