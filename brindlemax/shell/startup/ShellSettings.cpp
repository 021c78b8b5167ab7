/*
 * Keeps one set of network settings and two replaceable exchanges, each in a function-local static
 * that is built on first use. Loading merges the settings file and the environment into that set;
 * opening a web page, fetching the version and posting feedback then read from it. A load or a set
 * replaces the whole set, so an exchange works with whatever was stored last.
 */
#include "brindlemax/shell/startup/ShellSettings.h"

#include <dlfcn.h>

#include <cstdlib>
#include <optional>

#include "brindlemax/common/HostScripts.h"
#include "brindlemax/shell/net/HttpsClient.h"
#include "host/files/FileContents.h"

namespace {

NetSettings& Settings() {
    static NetSettings settings;
    return settings;
}
VersionFetcher& Fetcher() {
    static VersionFetcher fetcher;
    return fetcher;
}
CommentPoster& Poster() {
    static CommentPoster poster;
    return poster;
}

}  // namespace

const NetSettings& BrindlemaxSettings() { return Settings(); }
void SetBrindlemaxSettings(NetSettings settings) { Settings() = std::move(settings); }

void OpenWebPage(std::string_view key) {
    const std::string& address = Settings().WebPage(key);
    if (address.empty()) return;
    PMString url(address.c_str());
    url.SetTranslatable(false);
    OpenURL(url);
}

std::filesystem::path BrindlemaxSettingsFile() {
    // The address of this very function leads dladdr to the module that contains it, so the folder
    // is the plug-in's and not the host application's. A failed lookup gives an empty path, which
    // LoadBrindlemaxSettings treats as a missing file.
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&BrindlemaxSettingsFile), &info) || !info.dli_fname) return {};
    return std::filesystem::path(info.dli_fname).parent_path() / "Brindlemax.settings";
}

std::vector<std::string> LoadBrindlemaxSettings(const std::filesystem::path& file) {
    std::vector<std::string> problems;
    std::optional<std::string> text;
    std::string contents;
    FileReadStatus status = FileReadStatus::kMissing;
    if (!file.empty() && ReadRegularFile(file, kMaxSettingsFileBytes, &contents, nullptr, &status)) {
        text = std::move(contents);
    } else if (status != FileReadStatus::kMissing) {
        // The name escaped, so that it cannot forge or hide a message line.
        const std::string name = "settings file " + EscapeControlCharacters(file.string());
        // With the limit at 1 << 20 bytes the shift yields 1, so the message says "larger than 1
        // MiB".
        problems.push_back(status == FileReadStatus::kNotRegular ? name + " is not a regular file"
                           : status == FileReadStatus::kTooLarge
                               ? name + " is larger than " + std::to_string(kMaxSettingsFileBytes >> 20) + " MiB"
                               : name + " cannot be read");
    }
    // Runs even when no file was read: text then holds no value and the environment can still
    // supply settings. The result is stored even if errors came with it; they are added after the
    // file's own problem.
    NetSettingsLoad load = LoadNetSettings(text, [](const char* name) { return std::getenv(name); });
    Settings() = std::move(load.settings);
    problems.insert(problems.end(), load.errors.begin(), load.errors.end());
    return problems;
}

std::string FetchPublishedVersion() { return Fetcher() ? Fetcher()(Settings()) : FetchVersionText(Settings()); }

std::string PostFeedbackComment(const std::string& body) {
    const NetSettings& s = Settings();
    if (Poster()) return Poster()(s, body);
    return TryPostIssueComment(s, s.repoOwner, s.repoName, s.feedbackIssue, body, s.accessToken);
}

void SetVersionFetcher(VersionFetcher fetcher) { Fetcher() = std::move(fetcher); }
void SetCommentPoster(CommentPoster poster) { Poster() = std::move(poster); }
