#pragma once
// The document signals responders hear (host/architecture/IResponder.h).
#include <span>
#include <utility>
#include <vector>

#include "host/architecture/IResponder.h"
#include "host/base/HostAPI.h"
#include "host/base/UIDRef.h"

class DataBase;

// A new (0xE0C), opened (0xE0F) or saved (0x13A02) document.
HOST_API void SignalDocument(ServiceID signal, DataBase& document);
// 0x2C01 for each page item (an object with an adornment list) among the
// objects, that still exists; once per item.
HOST_API void SignalPageItems(std::span<const std::pair<DataBase*, UID>> objects);
// 0x2C01 for every page item of the document.
HOST_API void SignalAllPageItems(DataBase& document);
