// The settings file as the plug-in reads it: only a regular file of a few
// kilobytes, whatever stands at its name, and no name that could forge a
// message line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "brindlemax/shell/startup/ShellSettings.h"

namespace {

namespace fs = std::filesystem;

class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        fKept = BrindlemaxSettings();
        fDir = fs::temp_directory_path() / ("bm-settings-" + std::to_string(::getpid()));
        fs::remove_all(fDir);
        fs::create_directories(fDir);
    }
    void TearDown() override {
        SetBrindlemaxSettings(fKept);
        fs::remove_all(fDir);
    }
    NetSettings fKept;
    fs::path fDir;
};

TEST_F(SettingsFile, OnlyARegularFileWithinTheCapIsRead) {
    const fs::path pipe = fDir / "pipe", huge = fDir / "huge", folder = fDir / "folder", good = fDir / "good";
    const fs::path odd = fDir / "odd\nsettings\x1b[0m\\";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::ofstream(huge) << "code_host = huge.example\n";
    fs::resize_file(huge, kMaxSettingsFileBytes + 1);  // sparse: costs no disk
    fs::create_directories(folder);
    fs::create_directories(odd);
    std::ofstream(good) << "code_host = good.example\n";
    const struct {
        fs::path file;
        std::string problem;  // empty: none
        std::string host;
    } cases[] = {
        {fDir / "missing", "", ""},
        {good, "", "good.example"},
        {pipe, "settings file " + pipe.string() + " is not a regular file", ""},
        {folder, "settings file " + folder.string() + " is not a regular file", ""},
        {fs::path("/dev/zero"), "settings file /dev/zero is not a regular file", ""},
        {huge, "settings file " + huge.string() + " is larger than 1 MiB", ""},
        // The name's control characters are escaped: the message stays one line.
        {odd, "settings file " + fDir.string() + "/odd\\x0asettings\\x1b[0m\\\\ is not a regular file", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::vector<std::string> problems = LoadBrindlemaxSettings(c.file);
        EXPECT_EQ(problems, c.problem.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.problem});
        EXPECT_EQ(BrindlemaxSettings().codeHost, c.host);
    }
}

}  // namespace
