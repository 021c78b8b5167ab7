// File streams: a write that stops short, a close that fails, a file made
// new that never goes through a name already there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/core/detail/Host.h"
#include "host/files/FileUtils.h"
#include "host/files/StreamUtil.h"
#include "host/files/detail/FileStreamFailures.h"

namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder of its own and a fresh Host. Stream failures are asked for
// through FileStreamFailures, whose settings are shared by the whole process and not tied to one
// stream.
class FileStreams : public ::testing::Test {
protected:
    void SetUp() override {
        fDir = fs::temp_directory_path() /
               ("streams-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The same seed and test name give the same folder, so whatever a run that was cut short
        // left there is removed first. Files already present would make the exclusive opens fail.
        fs::remove_all(fDir);
        fs::create_directories(fDir);
    }
    void TearDown() override {
        // The failure settings would otherwise outlast the test and hit streams in later ones.
        FileStreamFailures::Clear();
        fs::remove_all(fDir);
    }
    static std::string Contents(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    Host fHost;
    fs::path fDir;
};

// The exclusive flag is what makes an open fail on a name already taken; with the other two alone
// the file is written over, as the link test shows.
constexpr int32_t kNew = StreamUtil::kOpenOut | StreamUtil::kOpenTrunc | StreamUtil::kOpenExclusive;
const uint8_t kTen[] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};

TEST_F(FileStreams, WritesThatStopShortAndClosesThatFailAreReported) {
    struct Case {
        const char* what;
        int64_t limit;
        bool failClose;
        int32_t written;
        bool closed;
    };
    const Case cases[] = {
        {"all goes", -1, false, 10, true},
        {"a full disk after 4 bytes", 4, false, 4, false},
        {"nothing fits", 0, false, 0, false},
        {"the close fails", -1, true, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileStreamFailures::Clear();
        // A limit of -1 stands for no limit, so the setting is left cleared. 0 is a real limit,
        // under which not one byte fits.
        if (c.limit >= 0) FileStreamFailures::FailWritesAfter(c.limit);
        FileStreamFailures::FailClose(c.failClose);
        // The file is named after its case, so each exclusive open finds a free name.
        const fs::path file = fDir / c.what;
        auto stream = StreamUtil::CreateFileStreamWrite(IDFile(file), kNew, 0x3F3F3F3F, 0x3F3F3F3F);
        ASSERT_TRUE(stream);
        // A short write returns the count that went through, 4 of 10 here, and leaves the stream
        // in a state other than good.
        EXPECT_EQ(stream->Write(kTen, 10), c.written);
        EXPECT_EQ(stream->GetStreamState() == IByteStream::kStreamStateGood, c.written == 10);
        // Close reports an earlier short write as well as its own failure. A caller that checks
        // only Close still learns that the file is incomplete.
        EXPECT_EQ(bool(stream->Close()), c.closed);
        // Read only after the close. The file holds the first c.written digits, so 4 gives "0123";
        // when just the close fails, all ten are there.
        EXPECT_EQ(Contents(file), std::string("0123456789", size_t(c.written)));
        EXPECT_FALSE(stream->Write(kTen, 1));  // a closed stream takes nothing
    }
}

TEST_F(FileStreams, AFileMadeNewFailsOnAnyNameThereAndNeverFollowsALink) {
    std::ofstream(fDir / "taken") << "keep";
    fs::create_directory(fDir / "folder");
    fs::create_symlink(fDir / "taken", fDir / "to-file");
    fs::create_symlink(fDir / "nowhere", fDir / "dangling");
    for (const char* name : {"taken", "folder", "to-file", "dangling"}) {
        SCOPED_TRACE(name);
        // The check looks at the name itself, so a folder and even a link to nothing count as
        // there.
        EXPECT_TRUE(FileUtils::DoesFileExist(IDFile(fDir / name)));
        EXPECT_FALSE(StreamUtil::CreateFileStreamWrite(IDFile(fDir / name), kNew, 0, 0));
    }
    EXPECT_EQ(Contents(fDir / "taken"), "keep");
    // An open that followed the dangling link would have created its target.
    EXPECT_FALSE(fs::exists(fDir / "nowhere"));
    // Without the exclusive mode a file is written over.
    auto over =
        StreamUtil::CreateFileStreamWrite(IDFile(fDir / "taken"), StreamUtil::kOpenOut | StreamUtil::kOpenTrunc, 0, 0);
    ASSERT_TRUE(over);
    over->Write(kTen, 2);
    EXPECT_TRUE(over->Close());
    EXPECT_EQ(Contents(fDir / "taken"), "01");
    // Deleting a link deletes the link only.
    EXPECT_TRUE(FileUtils::DeleteFile(IDFile(fDir / "to-file")));
    EXPECT_TRUE(fs::exists(fDir / "taken"));
    EXPECT_FALSE(FileUtils::DoesFileExist(IDFile(fDir / "absent")));
    EXPECT_FALSE(FileUtils::DeleteFile(IDFile(fDir / "absent")));
}

TEST_F(FileStreams, ReadStreamsReportTheEndAndRefuseWhatIsNoRegularFile) {
    std::ofstream(fDir / "short") << "abc";
    auto in = StreamUtil::CreateFileStreamRead(IDFile(fDir / "short"));
    ASSERT_TRUE(in);
    uint8_t buffer[8];
    // The buffer has room for 8 bytes and the file has 3, so one call both returns the data and
    // runs into the end.
    EXPECT_EQ(in->Read(buffer, 8), 3);
    EXPECT_EQ(in->GetStreamState(), IByteStream::kStreamStateEOF);
    EXPECT_FALSE(in->Write(buffer, 1));
    EXPECT_FALSE(StreamUtil::CreateFileStreamRead(IDFile(fDir)));
    EXPECT_FALSE(StreamUtil::CreateFileStreamRead(IDFile(fDir / "absent")));
}

}  // namespace
