#pragma once
#include <boost/json/object.hpp>

#include <ostream>

// The runner's steps on dialogs, panels, widgets, modifier keys, file-dialog
// answers, installed fonts and the user-interface language (see --help).
// -1: not one of these steps; 0: done; 1: failed, with a message on stderr.
int PlayUiStep(const boost::json::object& step, std::ostream& out);

extern const char* const kUiStepsHelp;
