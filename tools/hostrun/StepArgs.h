#pragma once
// What every group of runner steps reads from a step and reports.
#include <boost/json.hpp>

#include <iostream>
#include <string>

#include "host/document/IDocumentList.h"
#include "host/document/IDataBase.h"

namespace steps {

// Reports a failed step; the result is the runner's exit code for it.
inline int Fail(const std::string& message) {
    std::cerr << "hostrun: " << message << "\n";
    return 1;
}

inline std::string Text(const boost::json::object& step, const char* key, const std::string& fallback = "") {
    const boost::json::value* v = step.if_contains(key);
    return v && v->is_string() ? std::string(v->as_string()) : fallback;
}

inline double Number(const boost::json::object& step, const char* key, double fallback = 0) {
    const boost::json::value* v = step.if_contains(key);
    return v && v->is_number() ? v->to_number<double>() : fallback;
}

// The front document's database, or null when no document is open.
inline IDataBase* FrontDataBase() {
    IDocumentList* list = GetDocumentList();
    IDocument* doc = list ? list->GetFrontDocument() : nullptr;
    return doc ? GetDataBase(doc) : nullptr;
}

}  // namespace steps
