#pragma once
#include <boost/json/object.hpp>

#include <ostream>

// Session-script steps for the two find-and-change dialogs: open one, load a
// list file through the file dialog, choose the mode and the scope, press OK,
// or all of it in one step. Returns -1 for a step that is not one of these, 0
// when it ran, 1 on failure.
int PlayFindChangeStep(const boost::json::object& step, std::ostream& out);

extern const char* const kFindChangeStepsHelp;
