#pragma once
// The plug-in's settings (addresses, build tag, feedback target) and the two
// exchanges with the code-hosting service, which tests and the runner may
// replace with their own.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "brindlemax/shell/net/NetSettings.h"

const NetSettings& BrindlemaxSettings();
void SetBrindlemaxSettings(NetSettings settings);
// Opens the web page of the key (kWebPageKeys) in the system browser;
// nothing when the settings give it no address.
void OpenWebPage(std::string_view key);
// The settings file beside the plug-in's module ("Brindlemax.settings").
std::filesystem::path BrindlemaxSettingsFile();
// Settings are a few dozen short lines: a larger file is not read.
inline constexpr size_t kMaxSettingsFileBytes = size_t(1) << 20;
// Loads the file (a regular file of at most kMaxSettingsFileBytes; none is no
// error) and the BRINDLEMAX_* variables; the problems found (never a value).
std::vector<std::string> LoadBrindlemaxSettings(const std::filesystem::path& file);

// The published version text; empty on any failure.
using VersionFetcher = std::function<std::string(const NetSettings&)>;
// Posts a comment body; the empty string on success, else why it failed.
using CommentPoster = std::function<std::string(const NetSettings&, const std::string& body)>;
std::string FetchPublishedVersion();
std::string PostFeedbackComment(const std::string& body);
// Null restores the HTTPS exchanges.
void SetVersionFetcher(VersionFetcher fetcher);
void SetCommentPoster(CommentPoster poster);
