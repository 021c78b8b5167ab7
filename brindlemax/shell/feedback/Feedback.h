#pragma once
// The feedback dialog: a message is sent as a comment of numbers, one per
// character (its code point less the feedback offset, modulo 2^32), joined
// by commas.
#include <string>

#include "host/strings/WideString.h"

std::string EncodeFeedback(const WideString& message, int32_t offset);
// Posts the encoded text; the empty string on success, else why it failed.
std::string SendFeedback(const std::string& encoded);
