#pragma once
// The runner's steps: each group of steps registers its own with HOSTRUN_STEP
// in its own file, and reads its arguments through Step, so that a missing,
// mistyped or out-of-range argument is one clear line naming the step and the
// key. Adding a tool's steps is adding a file here: nothing central lists them.
//
//   void PrintText(Step& step) { ... step.Text("item") ... step.out << ...; }
//   HOSTRUN_STEP("print-text", PrintText, R"("item": "a"
//   prints the frame's story and what each of its frames shows)");
#include <boost/json/object.hpp>

#include <cstdint>
#include <limits>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/base/IDs.h"

namespace hostrun {

// What a step throws when it cannot run; the runner prints the step's number
// and name before the message and stops the script.
struct StepError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One step of a script. Every reader throws StepError naming the key when the
// argument is missing (for readers without a fallback), of the wrong type or
// out of range. After a step has run, an argument it never read is an error
// too, so a misspelt key does not pass unnoticed.
class Step {
public:
    Step(const boost::json::object& step, std::ostream& out);

    bool Has(const char* key) const;
    std::string Text(const char* key) const;
    std::string Text(const char* key, const std::string& fallback) const;
    // A whole number within [min, max].
    int32_t Int(const char* key, int32_t min = std::numeric_limits<int32_t>::min(),
                int32_t max = std::numeric_limits<int32_t>::max()) const;
    int32_t Int(const char* key, int32_t fallback, int32_t min, int32_t max) const;
    // A finite number within [min, max].
    double Number(const char* key, double min = -kLargest, double max = kLargest) const;
    double Number(const char* key, double fallback, double min, double max) const;
    bool Bool(const char* key) const;
    bool Bool(const char* key, bool fallback) const;
    // An ID written as a name of the host's or of a loaded plug-in's, or as a
    // number; a name of another space is refused.
    template <class ID>
    ID Id(const char* key) const {
        return ID(IdOf(Member(key), kIDSpaceName<ID>, key));
    }
    template <class ID>
    ID Id(const char* key, ID fallback) const {
        return Has(key) ? Id<ID>(key) : fallback;
    }
    // A list of exactly `count` finite numbers (any length for count < 0).
    std::vector<double> Numbers(const char* key, int count = -1) const;
    std::vector<std::string> Texts(const char* key) const;
    // The member as it stands, for steps that read a structure of their own.
    const boost::json::value& Value(const char* key) const;

    // Keys the step was given but did not read.
    std::vector<std::string> Unread() const;

    std::ostream& out;
    static constexpr double kLargest = 1e9;

private:
    const boost::json::value& Member(const char* key) const;
    uint32_t IdOf(const boost::json::value& v, const char* space, const char* key) const;
    const boost::json::object& fStep;
    mutable std::set<std::string> fRead;
};

// An ID written as a name or number in a text (an object's key, say); `what`
// says where it stands for the message.
uint32_t IdFromText(const std::string& text, const char* space, const std::string& what);

using StepFunction = void (*)(Step& step);

// A registered step; `help` is the step's arguments on the first line (as
// they follow "step" in a script) and what it does on the lines after.
// A step that changes a document is played as one undo step named after it
// (see HOSTRUN_EDIT_STEP): what it changed goes with one "undo", and a step
// that stops with an error changes nothing.
struct StepRegistration {
    StepRegistration(const char* name, StepFunction function, const char* help, bool edits = false);
    const char* name;
    StepFunction function;
    const char* help;
    bool edits;
    StepRegistration* next;
};

// The step of that name, or null.
const StepRegistration* FindStep(const std::string& name);
// Every step, by name.
std::vector<const StepRegistration*> AllSteps();
// Names registered twice; the runner refuses to start with any.
std::vector<std::string> DuplicateStepNames();

// Plays one step of a script as the runner does: a step that edits is one
// undo step, rolled back when it throws; an argument it did not read is a
// StepError too.
void PlayStep(const StepRegistration& registration, const boost::json::object& step, std::ostream& out);

}  // namespace hostrun

#define HOSTRUN_CONCAT_INNER(a, b) a##b
#define HOSTRUN_CONCAT(a, b) HOSTRUN_CONCAT_INNER(a, b)
#define HOSTRUN_STEP(name, function, help) \
    static ::hostrun::StepRegistration HOSTRUN_CONCAT(gHostrunStep_, __COUNTER__)(name, function, help)
// A step that changes a document: played as one undo step.
#define HOSTRUN_EDIT_STEP(name, function, help) \
    static ::hostrun::StepRegistration HOSTRUN_CONCAT(gHostrunStep_, __COUNTER__)(name, function, help, true)
