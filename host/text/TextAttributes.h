#pragma once
#include "host/core/HostAPI.h"
#include <map>
#include <optional>
#include <variant>
#include <vector>

#include "host/core/IDs.h"
#include "host/document/IPMStream.h"
#include "host/document/UIDRef.h"
#include "host/strings/WideString.h"

// A text attribute's value: the four kinds plug-ins keep (boolean, real, UID,
// wide string) and an integer for the host's enumerations.
using TextAttrValue = std::variant<bool, int32_t, double, UID, WideString>;
// Attributes by attribute class ID. Ordered, so reports run in ascending class order.
using TextAttrMap = std::map<ClassID, TextAttrValue>;

// A stretch of text that shares a style and local overrides.
struct AttributeRun {
    int32_t length = 0;
    UID style = kInvalidUID;
    TextAttrMap overrides;
    friend bool operator==(const AttributeRun&, const AttributeRun&) = default;
};
using AttributeRuns = std::vector<AttributeRun>;

// What a range of text is: its characters and both attribute strands.
struct TextScrap {
    WideString text;
    AttributeRuns paragraph;
    AttributeRuns character;
};

// Attribute classes are registered once per process with their default and
// whether they belong to paragraphs (else to characters). Registering a class
// again replaces its entry.
namespace HOST_API TextAttributes {
enum class Scope { kCharacter, kParagraph };
void Register(ClassID attribute, TextAttrValue defaultValue, Scope scope);
// The default of a registered class; none for an unknown class.
std::optional<TextAttrValue> Default(ClassID attribute);
Scope ScopeOf(ClassID attribute);
}  // namespace TextAttributes

// Streaming: a run list and a value, one path for reading and writing.
HOST_API void XferTextAttrValue(IPMStream* s, TextAttrValue& v);
HOST_API void XferAttrMap(IPMStream* s, TextAttrMap& map);
HOST_API void XferRuns(IPMStream* s, AttributeRuns& runs);

// Run-list edits over text positions. Runs always cover the whole text.
namespace HOST_API RunEdit {
// n characters inserted at pos take the attributes of the run that holds pos
// (of the run before it at a run boundary), or the given runs when set.
void Insert(AttributeRuns& runs, int32_t pos, int32_t n, const AttributeRuns* inserted = nullptr);
void Delete(AttributeRuns& runs, int32_t pos, int32_t n);
// The runs of [pos, pos + n).
AttributeRuns Slice(const AttributeRuns& runs, int32_t pos, int32_t n);
// The run that holds pos (the last run for pos at the end); null when empty.
const AttributeRun* At(const AttributeRuns& runs, int32_t pos, int32_t* runStart = nullptr);
// Applies a change to every run of [pos, pos + n), splitting runs at the edges.
template <class F>
void Apply(AttributeRuns& runs, int32_t pos, int32_t n, F&& change);
// Joins neighbours that are equal.
void Normalize(AttributeRuns& runs);
void Split(AttributeRuns& runs, int32_t pos);
}  // namespace RunEdit

template <class F>
void RunEdit::Apply(AttributeRuns& runs, int32_t pos, int32_t n, F&& change) {
    Split(runs, pos);
    Split(runs, pos + n);
    int32_t at = 0;
    for (AttributeRun& r : runs) {
        if (at >= pos && at < pos + n) change(r);
        at += r.length;
    }
    Normalize(runs);
}
