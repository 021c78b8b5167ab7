#pragma once
// Session-script steps on documents, page items, selections, actions, alerts
// and progress bars, and what the other groups of steps share: the front
// document, page items by name and the output folder.
#include <filesystem>
#include <string>

#include "host/base/UIDRef.h"
#include "host/core/InterfacePtr.h"
#include "host/document/IDataBase.h"
#include "host/text/ITextModel.h"

void SetOutputFolder(const std::filesystem::path& folder);

namespace hostrun {

// The front document's database; a step error when no document is open.
IDataBase* FrontDataBase();
// The page item of that name in the front document (the first of that name);
// a step error naming the item when there is none.
UIDRef NamedItem(const std::string& name);
// The story of the text frame of that name; a step error when there is none.
InterfacePtr<ITextModel> NamedStory(const std::string& frameName, UIDRef* story = nullptr);
// The story refused an edit at the index: a step error saying why, in
// words for an index between the two halves of a surrogate pair, else
// `otherwise`.
[[noreturn]] void RefusedAt(const ITextModel* model, int32_t index, const std::string& otherwise);
// A file named by a step (under the key): a relative name is taken from the
// output folder, an absolute one stands as it is.
std::filesystem::path OutputFile(const std::string& name, const char* key = "file");

}  // namespace hostrun
