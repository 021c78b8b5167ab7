#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>
#include "host/base/HostAPI.h"

#include "host/base/UIDRef.h"
#include "host/core/InterfacePtr.h"
#include "host/document/IDataBase.h"

// What opening a document checks once every object is read: each persistent
// part's claims on the rest of the document (PersistentPart::CheckRead). It
// keeps what the parts' checks share, so that the whole check costs what the
// document holds: each chain of parents is walked once, each list looked
// through once.
class HOST_API ReadCheck {
public:
    explicit ReadCheck(IDataBase* db) : fDB(db) {}
    IDataBase* GetDataBase() const { return fDB; }

    // Empty when the chain of objects from the start up through `up` ends
    // (kInvalidUID) within `most` objects; else why not (a circle, or a
    // longer chain).
    // The kind tells chains of different relations apart.
    std::string Chain(uint32_t kind, UID start, int32_t most, const std::function<UID(UID)>& up);
    // Whether the owner's list of that kind (`list` answers it, once per
    // owner) holds the UID.
    bool Holds(uint32_t kind, UID owner, UID uid, const std::function<std::vector<UID>()>& list);
    // Whether the UID names an object of the document (kInvalidUID does not).
    bool Exists(UID uid) const;
    // An object has one owner in each relation of ownership (the kind: an
    // anchor in text, ...) and stands there once: an edit of one owner would
    // take it away from under the other. Empty for the first claim on the
    // object; else who has it already, the object called a `what`.
    std::string Own(uint32_t kind, UID object, UID owner, const char* what);
    // Empty when each UID of a list names an object of the document that
    // answers the interface (or is of the class), and none stands twice;
    // else the first that does not, as a `what`.
    template <class Interface>
    std::string Each(const std::vector<UID>& uids, const char* what) const {
        for (UID uid : uids)
            if (!InterfacePtr<Interface>{uid != kInvalidUID ? Instantiate<Interface>({fDB, uid}) : nullptr})
                return NotA(uid, what);
        return Twice(uids, what);
    }
    std::string EachOfClass(const std::vector<UID>& uids, ClassID cls, const char* what) const;

private:
    static std::string NotA(UID uid, const char* what) { return std::to_string(uid) + " is not a " + what; }
    static std::string Twice(const std::vector<UID>& uids, const char* what);
    static uint64_t Key(uint32_t kind, UID uid) { return uint64_t(kind) << 32 | uid; }
    IDataBase* fDB;
    std::unordered_map<uint64_t, int32_t> fDepth;  // steps to the end of the chain, once known
    std::vector<UID> fPath;                        // Chain's, kept for its room
    std::unordered_map<uint64_t, std::unordered_set<UID>> fLists;
    std::unordered_map<uint64_t, UID> fOwners;
};

// The check of a node of a tree whose nodes answer Node (GetParentUID,
// GetChildCount, GetChildUID): its parent is such a node (and holds it as a
// child, when every parent holds its children), its children name it as
// their parent, each once, and its chain of parents ends within `most`.
template <class Node>
std::string CheckTreeNode(ReadCheck& check, uint32_t kind, UID self, UID parent, const Node& node, int32_t most,
                          bool parentHolds) {
    IDataBase* db = check.GetDataBase();
    auto at = [db](UID uid) { return InterfacePtr<Node>{uid != kInvalidUID ? Instantiate<Node>({db, uid}) : nullptr}; };
    auto childrenOf = [](const Node& n) {
        std::vector<UID> out;
        for (int32_t i = 0; i < n.GetChildCount(); ++i) out.push_back(n.GetChildUID(i));
        return out;
    };
    if (parent != kInvalidUID) {
        InterfacePtr<Node> p = at(parent);
        if (!p) return "its parent " + std::to_string(parent) + " is of another kind";
        if (parentHolds && !check.Holds(kind, parent, self, [&] { return childrenOf(*p); }))
            return "its parent " + std::to_string(parent) + " does not hold it";
    }
    std::unordered_set<UID> seen;
    for (UID child : childrenOf(node)) {
        InterfacePtr<Node> c = at(child);
        if (!c || c->GetParentUID() != self)
            return "its child " + std::to_string(child) + " does not name it as its parent";
        if (!seen.insert(child).second) return "it holds " + std::to_string(child) + " twice";
    }
    return check.Chain(kind, self, most, [&](UID uid) {
        InterfacePtr<Node> n = at(uid);
        return n ? n->GetParentUID() : kInvalidUID;
    });
}
