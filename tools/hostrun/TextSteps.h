#pragma once
#include <boost/json/object.hpp>

#include <ostream>

// Session-script steps on text: put text into a frame, select a range of a
// frame's story, print a story and what each of its frames shows. Frames are
// named as the document steps name them. Returns -1 for a step that is not
// one of these, 0 when it ran, 1 on failure.
int PlayTextStep(const boost::json::object& step, std::ostream& out);

extern const char* const kTextStepsHelp;
