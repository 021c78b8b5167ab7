#pragma once
// How large a document file may be. Saving writes no larger file than
// opening reads, so that every document saved opens again.
#include <cstddef>
#include "host/base/HostAPI.h"

constexpr size_t kMaxDocumentFileSize = size_t(256) << 20;

namespace HOST_API DocumentFileCap {
// The cap in force for the session, in bytes: kMaxDocumentFileSize unless
// lowered (without a session too).
size_t Get();
// Test hook (tests and the runner): sets the session's cap, at most
// kMaxDocumentFileSize, so that a document reaches it without 256 MiB.
void Set(size_t bytes);
}  // namespace DocumentFileCap
