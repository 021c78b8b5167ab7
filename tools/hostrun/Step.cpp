/*
 * Reads and checks the arguments of a script step, keeps the list of registered steps and plays
 * them. PlayStep wraps the step's JSON object in a Step, opens an undo step if the registration
 * asks for one, and calls the step's function, which pulls its arguments through the typed
 * readers. Those go through Member or Has, which note each key as read; afterwards the notes are
 * compared with the object's keys, and a leftover key fails the step. Registrations link
 * themselves into one global list as they are constructed, and the lookups walk it.
 */
#include "tools/hostrun/Step.h"

#include <boost/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <sstream>

#include "host/commands/detail/EditStep.h"
#include "host/core/detail/Host.h"
#include "host/core/detail/ResourceDefinitions.h"
#include "host/document/detail/DataBase.h"

namespace json = boost::json;

namespace hostrun {

namespace {

// Null by constant initialization, before any constructor runs at start-up, so registrations in
// different source files can link themselves in whatever order those files are initialized.
StepRegistration* gSteps = nullptr;

std::string Quoted(const char* key) { return std::string("\"") + key + "\""; }

// The value as a script wrote it, short enough for a message.
std::string Shown(const json::value& v) {
    // Boost.JSON writes the double 1.5 as 1.5E0; to_chars gives the shortest text that reads back
    // as the same number, here 1.5.
    std::string s = json::serialize(v);
    if (v.is_double()) {
        char shortest[32];
        s.assign(shortest, std::to_chars(shortest, shortest + sizeof shortest, v.as_double()).ptr);
    }
    // 40 characters pass whole; 41 or more are cut to 37 and three dots, which makes 40 again.
    return s.size() > 40 ? s.substr(0, 37) + "..." : s;
}

}  // namespace

// "step" holds the step's own name, so it counts as read from the start. The object is kept by
// reference and must outlive this Step.
Step::Step(const json::object& step, std::ostream& out) : out(out), fStep(step) { fRead.insert("step"); }

bool Step::Has(const char* key) const {
    // Asking for a key counts as reading it, so a step that only tests for a key does not have it
    // reported as unknown.
    fRead.insert(key);
    return fStep.contains(key);
}

const json::value& Step::Member(const char* key) const {
    fRead.insert(key);
    const json::value* v = fStep.if_contains(key);
    if (!v) throw StepError("needs " + Quoted(key));
    return *v;
}

const json::value& Step::Value(const char* key) const { return Member(key); }

std::string Step::Text(const char* key) const {
    const json::value& v = Member(key);
    if (!v.is_string()) throw StepError(Quoted(key) + " must be a text, not " + Shown(v));
    return std::string(v.as_string());
}

// The fallback stands in for an absent key only; a key that is there with another type still
// throws.
std::string Step::Text(const char* key, const std::string& fallback) const { return Has(key) ? Text(key) : fallback; }

int32_t Step::Int(const char* key, int32_t min, int32_t max) const {
    const json::value& v = Member(key);
    const std::string range = " from " + std::to_string(min) + " to " + std::to_string(max);
    // 2.0 counts as whole; 1.5, 1e300 and 2147483648 do not fit.
    double d = v.is_int64()    ? double(v.as_int64())
               : v.is_uint64() ? double(v.as_uint64())
               : v.is_double() ? v.as_double()
                               : NAN;
    // A value that is no number has become NaN and fails here. Every int32_t is exact in a double,
    // so the bounds compare without rounding, and the check must precede the cast, which is
    // undefined for a value that does not fit.
    if (!v.is_number() || !std::isfinite(d) || d != std::floor(d) || d < min || d > max)
        throw StepError(Quoted(key) + " must be a whole number" + range + ", not " + Shown(v));
    return int32_t(d);
}

// With two numbers after the key they are the bounds and the key is required; with three, the
// first is the fallback. The fallback is returned without being checked against the bounds.
int32_t Step::Int(const char* key, int32_t fallback, int32_t min, int32_t max) const {
    return Has(key) ? Int(key, min, max) : fallback;
}

double Step::Number(const char* key, double min, double max) const {
    const json::value& v = Member(key);
    const double d = v.is_number() ? v.to_number<double>() : NAN;
    if (!std::isfinite(d) || d < min || d > max) {
        std::ostringstream range;
        range << " from " << min << " to " << max;
        throw StepError(Quoted(key) + " must be a number" + range.str() + ", not " + Shown(v));
    }
    return d;
}

double Step::Number(const char* key, double fallback, double min, double max) const {
    return Has(key) ? Number(key, min, max) : fallback;
}

bool Step::Bool(const char* key) const {
    const json::value& v = Member(key);
    if (!v.is_bool()) throw StepError(Quoted(key) + " must be true or false, not " + Shown(v));
    return v.as_bool();
}

bool Step::Bool(const char* key, bool fallback) const { return Has(key) ? Bool(key) : fallback; }

uint32_t Step::IdOf(const json::value& v, const char* space, const char* key) const {
    Host* host = Host::Current();
    try {
        return IDResolver(host ? host->PluginSymbols() : IDSymbols())(v, space);
    } catch (const std::exception& e) {
        throw StepError(Quoted(key) + ": " + e.what());
    }
}

uint32_t IdFromText(const std::string& text, const char* space, const std::string& what) {
    Host* host = Host::Current();
    try {
        return IDResolver(host ? host->PluginSymbols() : IDSymbols())(json::value(text), space);
    } catch (const std::exception& e) {
        throw StepError(what + ": " + e.what());
    }
}

std::vector<double> Step::Numbers(const char* key, int count) const {
    const json::value& v = Member(key);
    const json::array* a = v.if_array();
    const std::string what = count < 0 ? "a list of numbers" : "a list of " + std::to_string(count) + " numbers";
    // A negative count skips the length test, so a list of any length passes, an empty one
    // included.
    if (!a || (count >= 0 && a->size() != size_t(count)))
        throw StepError(Quoted(key) + " must be " + what + ", not " + Shown(v));
    std::vector<double> out;
    for (const json::value& e : *a) {
        const double d = e.is_number() ? e.to_number<double>() : NAN;
        if (!std::isfinite(d) || std::fabs(d) > kLargest)
            throw StepError(Quoted(key) + " must be " + what + ", not " + Shown(v));
        out.push_back(d);
    }
    return out;
}

std::vector<std::string> Step::Texts(const char* key) const {
    const json::value& v = Member(key);
    const json::array* a = v.if_array();
    if (!a) throw StepError(Quoted(key) + " must be a list of texts, not " + Shown(v));
    std::vector<std::string> out;
    for (const json::value& e : *a) {
        if (!e.is_string()) throw StepError(Quoted(key) + " must be a list of texts, not " + Shown(v));
        out.emplace_back(e.as_string());
    }
    return out;
}

std::vector<std::string> Step::Unread() const {
    std::vector<std::string> out;
    for (const auto& [key, value] : fStep)
        if (!fRead.count(std::string(key))) out.emplace_back(key);
    return out;
}

StepRegistration::StepRegistration(const char* name, StepFunction function, const char* help, bool edits)
    : name(name), function(function), help(help), edits(edits), next(gSteps) {
    // New registrations go to the front and are not unlinked again, so each must live as long as
    // the list is used; the macros make them static. Of two with the same name, FindStep returns
    // the one registered last.
    gSteps = this;
}

const StepRegistration* FindStep(const std::string& name) {
    for (const StepRegistration* s = gSteps; s; s = s->next)
        if (name == s->name) return s;
    return nullptr;
}

std::vector<const StepRegistration*> AllSteps() {
    std::vector<const StepRegistration*> all;
    for (const StepRegistration* s = gSteps; s; s = s->next) all.push_back(s);
    std::stable_sort(all.begin(), all.end(), [](const StepRegistration* a, const StepRegistration* b) {
        return std::string(a->name) < b->name;
    });
    return all;
}

std::vector<std::string> DuplicateStepNames() {
    std::vector<std::string> names;
    const auto all = AllSteps();
    // Sorting has put equal names side by side, so comparing neighbours is enough. For a name
    // registered three times, i = 1 adds it and i = 2 finds it at the back of names already, so it
    // is listed once.
    for (size_t i = 1; i < all.size(); ++i)
        if (std::string(all[i]->name) == all[i - 1]->name && (names.empty() || names.back() != all[i]->name))
            names.emplace_back(all[i]->name);
    return names;
}

void PlayStep(const StepRegistration& registration, const json::object& object, std::ostream& out) {
    // A step that wanted more objects than the document has UIDs for says
    // so, whatever else went wrong for want of them.
    const uint64_t refused = DataBase::UIDsRefused();
    const auto noRoom = [refused] {
        return DataBase::UIDsRefused() != refused ? "the document has no room for new objects (its UIDs end at " +
                                                        std::to_string(DataBase::kLargestUID) + ")"
                                                  : std::string();
    };
    Step step(object, out);
    // A step that changes a document directly is one undo step; one that
    // stops with an error leaves the document as it was.
    std::optional<EditStep> edit;
    // The edit lives until PlayStep is left, so the two checks after the function still run inside
    // it, and an error from them leaves through it just as one from the step does.
    if (registration.edits) edit.emplace(PMString(registration.name));
    try {
        registration.function(step);
    } catch (const StepError&) {
        if (const auto message = noRoom(); !message.empty()) throw StepError(message);
        throw;
    }
    if (const auto message = noRoom(); !message.empty()) throw StepError(message);
    // This has to wait until the function has returned, since which keys it reads can depend on
    // the values of others. The first leftover key alone is named.
    if (const auto unread = step.Unread(); !unread.empty())
        throw StepError("unknown argument \"" + unread.front() + "\"");
}

}  // namespace hostrun
