#pragma once
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>
#include "host/base/HostAPI.h"

#include "host/base/IDs.h"
#include "host/base/UIDRef.h"
#include "host/document/IPMStream.h"
#include "host/strings/WideString.h"

// A text attribute's value: the four kinds plug-ins keep (boolean, real, UID,
// wide string) and an integer for the host's enumerations.
using TextAttrValue = std::variant<bool, int32_t, double, UID, WideString>;
// Attributes by attribute class ID. Ordered, so reports run in ascending class order.
using TextAttrMap = std::map<ClassID, TextAttrValue>;

// An attribute map that is never changed once made, shared by whoever holds
// it: an attribute list hands its values so to the many commands built from
// it. Assigning a map makes a new one.
class SharedAttrMap {
public:
    // What applying the map to a run's attributes gave lately, kept beside
    // the map by the text strands (which know what the pointers are).
    struct Remembered {
        const void* from = nullptr;
        const void* to = nullptr;
        UID style = kInvalidUID;
        uint64_t stamp = 0;
    };
    static constexpr int kRemembered = 2;
    // How the map holds a class: not at all, as the boolean true, or otherwise.
    enum class Holds : int8_t { kNot, kTrue, kOther };

    SharedAttrMap() = default;
    SharedAttrMap(TextAttrMap map) : fBlock(new Block(std::move(map))) {}
    SharedAttrMap(const SharedAttrMap& o) : fBlock(o.fBlock) {
        if (fBlock) ++fBlock->holders;
    }
    SharedAttrMap(SharedAttrMap&& o) noexcept : fBlock(std::exchange(o.fBlock, nullptr)) {}
    SharedAttrMap& operator=(SharedAttrMap o) noexcept {
        std::swap(fBlock, o.fBlock);
        return *this;
    }
    ~SharedAttrMap() {
        if (fBlock && --fBlock->holders == 0) delete fBlock;
    }
    const TextAttrMap& get() const { return fBlock ? fBlock->map : Empty(); }
    operator const TextAttrMap&() const { return get(); }
    TextAttrMap::const_iterator begin() const { return get().begin(); }
    TextAttrMap::const_iterator end() const { return get().end(); }
    TextAttrMap::const_iterator find(ClassID cls) const { return get().find(cls); }
    bool empty() const { return get().empty(); }
    size_t size() const { return get().size(); }
    // The map itself: the same while shared, so it stands for its contents.
    const void* Identity() const { return fBlock; }
    // kRemembered entries, newest first; none for the empty map made by default.
    Remembered* Memo() const { return fBlock ? fBlock->memo : nullptr; }
    // How the map holds the class; the answer for the class asked last is
    // kept beside the memo (the strands ask for one flag on every command,
    // and the map's nodes lie elsewhere).
    Holds HoldsOf(ClassID cls) const {
        if (!fBlock) return Holds::kNot;
        if (!fBlock->askedAny || fBlock->asked != cls) {
            auto it = fBlock->map.find(cls);
            fBlock->holds = it == fBlock->map.end()             ? Holds::kNot
                            : it->second == TextAttrValue(true) ? Holds::kTrue
                                                                : Holds::kOther;
            fBlock->asked = cls;
            fBlock->askedAny = true;
        }
        return fBlock->holds;
    }
    friend bool operator==(const SharedAttrMap& a, const SharedAttrMap& b) { return a.get() == b.get(); }

private:
    // What a command reads of the block first: beside the count of holders,
    // which a command touches anyway, so that a character at a time finds
    // it without another miss. The count is a plain one: like the rest of
    // the host's objects, maps are used from one thread, and a command a
    // character at a time takes and lets go of its map a million times.
    struct Block {
        explicit Block(TextAttrMap m) : map(std::move(m)) {}
        mutable int64_t holders = 1;
        mutable ClassID asked = 0;
        mutable bool askedAny = false;
        mutable Holds holds = Holds::kNot;
        mutable Remembered memo[kRemembered];
        const TextAttrMap map;
    };
    static const TextAttrMap& Empty() {
        static const TextAttrMap kEmpty;
        return kEmpty;
    }
    const Block* fBlock = nullptr;
};

// A stretch of text that shares a style and local overrides.
struct AttributeRun {
    int32_t length = 0;
    UID style = kInvalidUID;
    TextAttrMap overrides;
    friend bool operator==(const AttributeRun&, const AttributeRun&) = default;
};
using AttributeRuns = std::vector<AttributeRun>;

// An object anchored in copied text (a table), as the module that owns such
// objects copied it; pasting the text makes a new object from it.
struct AnchoredObjectCopy {
    virtual ~AnchoredObjectCopy() = default;
};

// What a range of text is: its characters, both attribute strands and the
// objects anchored in it.
struct TextScrap {
    WideString text;
    AttributeRuns paragraph;
    AttributeRuns character;
    // Each by the index of its anchor (U+FFFC) in `text`.
    std::vector<std::pair<int32_t, std::shared_ptr<const AnchoredObjectCopy>>> objects = {};
    // The ruby strand's runs over the text when its story has that strand
    // (IRubyStrand::GetRuns), else none.
    AttributeRuns ruby = {};
    // The database whose objects the runs name (styles, swatches, font
    // records); null for the one the text goes into. Text that goes into
    // another brings them along (BringText).
    IDataBase* source = nullptr;
};

// Attribute classes are registered once per process with their default and
// whether they belong to paragraphs (else to characters). Registering a class
// again replaces its entry.
//
// A mark (kMark) is a character attribute that a plug-in gives characters to
// find them again, not formatting: a style applied over them keeps it, and
// text inserted after them does not take it (nor a new thread's text), so
// that only those characters and their copies carry it. Only clearing its
// class takes it off.
namespace HOST_API TextAttributes {
enum class Scope { kCharacter, kParagraph, kMark };
void Register(ClassID attribute, TextAttrValue defaultValue, Scope scope);
// The default of a registered class; none for an unknown class.
std::optional<TextAttrValue> Default(ClassID attribute);
Scope ScopeOf(ClassID attribute);
bool IsMark(ClassID attribute);
// Whether any class is registered as a mark.
bool AnyMarks();
}  // namespace TextAttributes

// Streaming: a run list and a value, one path for reading and writing.
HOST_API void XferTextAttrValue(IPMStream* s, TextAttrValue& v);
HOST_API void XferAttrMap(IPMStream* s, TextAttrMap& map);
HOST_API void XferRun(IPMStream* s, AttributeRun& run);
HOST_API void XferRuns(IPMStream* s, AttributeRuns& runs);

// Joins neighbouring runs that are equal and drops empty ones.
namespace HOST_API RunEdit {
void Normalize(AttributeRuns& runs);
}  // namespace RunEdit
