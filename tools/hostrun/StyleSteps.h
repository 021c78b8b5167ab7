#pragma once
#include <boost/json/object.hpp>

#include <ostream>

// Session-script steps on the front document's paragraph and character
// styles. Returns -1 for a step that is not one of these, 0 when it ran, 1 on failure.
int PlayStyleStep(const boost::json::object& step, std::ostream& out);

extern const char* const kStyleStepsHelp;
