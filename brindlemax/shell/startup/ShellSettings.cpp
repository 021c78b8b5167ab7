#include "brindlemax/shell/startup/ShellSettings.h"

#include <dlfcn.h>

#include "brindlemax/common/HostScripts.h"
#include "brindlemax/shell/net/HttpsClient.h"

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
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&BrindlemaxSettingsFile), &info) || !info.dli_fname) return {};
    return std::filesystem::path(info.dli_fname).parent_path() / "Brindlemax.settings";
}

std::vector<std::string> LoadBrindlemaxSettings(const std::filesystem::path& file) {
    NetSettingsLoad load = LoadNetSettings(file);
    Settings() = std::move(load.settings);
    return load.errors;
}

std::string FetchPublishedVersion() {
    return Fetcher() ? Fetcher()(Settings()) : FetchVersionText(Settings());
}

std::string PostFeedbackComment(const std::string& body) {
    const NetSettings& s = Settings();
    if (Poster()) return Poster()(s, body);
    return TryPostIssueComment(s, s.repoOwner, s.repoName, s.feedbackIssue, body, s.accessToken);
}

void SetVersionFetcher(VersionFetcher fetcher) { Fetcher() = std::move(fetcher); }
void SetCommentPoster(CommentPoster poster) { Poster() = std::move(poster); }
