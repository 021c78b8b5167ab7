// The host-typed readers: appending, errors the caller can show.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "brindlemax/common/text/ListFile.h"
#include "tests/support/ListFileFaults.h"

namespace {

// Gives each test a directory of its own, made before it runs and removed with all its contents
// afterwards. Tests put their input there through Write and read it back through the readers, so
// no file of one test can reach another.
class ListFileTest : public ::testing::Test {
protected:
    // The bytes go out unchanged: binary mode keeps line ends as given, and the view's length
    // carries zero bytes that a C string would end at. The stream is a temporary, so it is flushed
    // and closed at the end of its statement, before a reader opens the path.
    IDFile Write(const std::string& name, std::string_view bytes) {
        std::filesystem::path p = fDir / name;
        std::ofstream(p, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        return IDFile(p);
    }
    void SetUp() override {
        fDir = std::filesystem::temp_directory_path() /
               ("bm_listfile_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(fDir);
    }
    void TearDown() override { std::filesystem::remove_all(fDir); }
    std::filesystem::path fDir;
};

TEST_F(ListFileTest, AppendsToTheCallersList) {
    K2Vector<WideString> lines{WideString(u"before")};
    // The tab does not split its line, and "z" counts as a line though no line end follows it.
    EXPECT_EQ(ReadListFile(Write("a.txt", "x\ty\nz"), lines), kSuccess);
    EXPECT_EQ(lines, (K2Vector<WideString>{WideString(u"before"), WideString(u"x\ty"), WideString(u"z")}));
}

TEST_F(ListFileTest, Utf16FileIsRecognisedByItsMark) {
    // The length has to be given because the text holds zero bytes: 2 for the mark and 2 for each
    // of A, CR, LF and B make 10. The literal is split since A is a hex digit and would be read as
    // part of the escape before it.
    IDFile f = Write("u.txt", std::string("\xFF\xFE"
                                          "A\0\r\0\n\0B\0",
                                          10));
    EXPECT_TRUE(HasUtf16ByteOrderMark(f));
    EXPECT_FALSE(HasUtf16ByteOrderMark(Write("p.txt", "AB")));
    K2Vector<WideString> lines;
    EXPECT_EQ(ReadListFile(f, lines), kSuccess);
    EXPECT_EQ(lines, (K2Vector<WideString>{WideString(u"A"), WideString(u"B")}));
}

TEST_F(ListFileTest, BadTextAndMissingFileGiveAMessageAndLeaveTheListAlone) {
    // 0xC3 opens a two-byte UTF-8 sequence and 0x28 cannot continue it. The bad bytes stand on the
    // second line, so the test also shows that the good first line is not handed over when a later
    // one fails.
    for (IDFile f : {Write("bad.txt", "good line\n\xC3\x28"), IDFile(fDir / "missing.txt")}) {
        K2Vector<WideString> lines{WideString(u"kept")};
        PMString error;
        EXPECT_EQ(ReadListFile(f, lines, &error), kFailure);
        EXPECT_EQ(lines, K2Vector<WideString>{WideString(u"kept")});
        EXPECT_FALSE(error.GetWideString().empty());
    }
    EXPECT_FALSE(HasUtf16ByteOrderMark(IDFile(fDir / "missing.txt")));
}

TEST_F(ListFileTest, FilesOverTheCapAreRefusedWithAMessage) {
    // One line of text at the cap; the file one past it is sparse (no time
    // is spent writing it).
    const std::filesystem::path atCap = fDir / "at-cap.txt", overCap = fDir / "over-cap.txt";
    std::ofstream(atCap, std::ios::binary) << std::string(kMaxListFileBytes, 'x');
    std::ofstream(overCap) << "x";
    std::filesystem::resize_file(overCap, kMaxListFileBytes + 1);
    K2Vector<WideString> lines;
    // A file of exactly the cap is still read. ASCII takes one byte in the file and one UTF-16
    // unit in the string, which is why the line's length equals the byte count.
    EXPECT_EQ(ReadListFile(IDFile(atCap), lines), kSuccess);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(uint64_t(lines[0].Length()), kMaxListFileBytes);
    K2Vector<WideString> kept{WideString(u"kept")};
    PMString error;
    EXPECT_EQ(ReadListFile(IDFile(overCap), kept, &error), kFailure);
    EXPECT_EQ(kept, K2Vector<WideString>{WideString(u"kept")});
    EXPECT_EQ(error.GetUTF8String(),
              "The list file \"" + overCap.string() + "\" is larger than 16 MB; it was not read.");
}

// A pipe would wait for a writer, a device never end: only a regular file is
// opened, by every reader.
TEST_F(ListFileTest, WhatIsNotARegularFileIsRefusedWithoutWaiting) {
    const std::filesystem::path pipe = fDir / "pipe.txt", folder = fDir / "folder.txt";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::filesystem::create_directories(folder);
    using Reader = ErrorCode (*)(const IDFile&, K2Vector<WideString>&, PMString*);
    for (const std::filesystem::path& place : {pipe, folder, std::filesystem::path("/dev/zero")}) {
        for (Reader read : {&ReadListFile, &ReadUtf8Lines, &ReadUtf16Lines}) {
            K2Vector<WideString> kept{WideString(u"kept")};
            PMString error;
            EXPECT_EQ(read(IDFile(place), kept, &error), kFailure) << place;
            EXPECT_EQ(kept, K2Vector<WideString>{WideString(u"kept")});
            EXPECT_EQ(error.GetUTF8String(), "The list file \"" + place.string() + "\" is not a regular file.");
        }
        EXPECT_FALSE(HasUtf16ByteOrderMark(IDFile(place))) << place;
    }
}

// A tool names the file as what it is to it and says what is wrong; a file
// without a line is refused too. The plain readers give no line for it.
TEST_F(ListFileTest, AToolsReadingNamesTheFileAndSaysWhatIsWrong) {
    for (const ListFileFault& fault : ListFileFaults()) {
        SCOPED_TRACE(fault.name);
        const std::filesystem::path file = fDir / "list.txt";
        fault.make(file);
        size_t handed = 0;
        PMString error;
        const ListFileRead read = ReadListFile(
            IDFile(file), "value file", [&](std::u16string_view) { ++handed; }, &error);
        EXPECT_EQ(error.GetUTF8String(), ListFileMessage("value file", file, fault));
        K2Vector<WideString> lines;
        // The plain reader serves as the yardstick: success means the file decodes but holds no
        // line, so the tool's reader has to answer kNoLines; failure there means kFailed here.
        const bool decodes = ReadListFile(IDFile(file), lines) == kSuccess;
        EXPECT_EQ(read, decodes ? ListFileRead::kNoLines : ListFileRead::kFailed);
        if (decodes) {
            EXPECT_EQ(handed + lines.size(), 0u);
        }
    }
    PMString error;
    // Four bytes, the mark and one UTF-16 unit for x, are a complete list: the answer is kRead and
    // the error text stays empty.
    EXPECT_EQ(
        ReadListFile(
            Write("ok.txt", std::string_view("\xFF\xFEx\0", 4)), "value file", [](std::u16string_view) {}, &error),
        ListFileRead::kRead);
    EXPECT_TRUE(error.IsEmpty());
}

TEST_F(ListFileTest, FilePathIsTheSystemPath) {
    IDFile f = Write("p.txt", "");
    EXPECT_EQ(GetFilePath(f).GetUTF8String(), f.GetPath().string());
}

}  // namespace
