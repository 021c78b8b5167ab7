#pragma once
#include <ostream>
#include <string>

// Prints each character of a text with its pinyin, zhuyin and stroke count as
// the reading plug-in gives them, or a note when the plug-in is missing.
void PrintReadings(const std::string& utf8Text, std::ostream& out);

// The built-in demonstration played when the runner gets no script.
extern const char* const kDemoScript;
