#pragma once
#include <optional>
#include <vector>
#include "host/base/HostAPI.h"

#include "host/strings/PMString.h"

// The numbering formats the loaded plug-ins offer, in load order.
HOST_API std::vector<PMString> GetNumberingFormatNames();

// The text of a number in the named format, or nothing for an unknown format.
HOST_API std::optional<PMString> FormatNumber(const PMString& formatName, int32_t number);
