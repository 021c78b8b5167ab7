#pragma once
#include <boost/json/object.hpp>

#include <filesystem>
#include <ostream>

// Session-script steps on documents, selections, actions, alerts and
// progress bars. Files named by steps are relative to the output folder.
// Returns -1 for a step that is not one of these, 0 when it ran, 1 on failure
// (the reason goes to the error stream).
int PlayDocumentStep(const boost::json::object& step, std::ostream& out);
void SetOutputFolder(const std::filesystem::path& folder);

extern const char* const kDocumentStepsHelp;
