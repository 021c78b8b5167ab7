/*
 * Tests whether objects' references to each other hold together, answering with an empty string or
 * a phrase that names the trouble. Depths, lists and owners found for one object are kept by kind
 * and UID and serve later questions, so the answers hold only while the objects stay unchanged.
 */
#include "host/document/detail/ReadCheck.h"

#include <algorithm>

#include "host/document/IDataBase.h"

namespace {

std::string TooLong(int32_t most) { return "its chain of parents is longer than " + std::to_string(most); }

}  // namespace

// The chain's length, counting the start, is kept for every object on it.
std::string ReadCheck::Chain(uint32_t kind, UID start, int32_t most, const std::function<UID(UID)>& up) {
    // Most chains are short and meet one checked before within a step or two:
    // a look along the path finds a circle without a set until it grows long.
    constexpr size_t kShortPath = 32;
    // A member lends its memory from call to call, hence the clear.
    std::vector<UID>& path = fPath;
    path.clear();
    std::unordered_set<UID> onPath;
    int32_t depth = 0;
    for (UID at = start; at != kInvalidUID; at = up(at)) {
        if (auto known = fDepth.find(Key(kind, at)); known != fDepth.end()) {
            // The known depth already counts this object and all above it, so only the path below
            // remains to be added.
            depth = known->second;
            break;
        }
        // Runs once, when the path reaches 32; from then on the insert below both tests and
        // records each object.
        if (path.size() == kShortPath) onPath.insert(path.begin(), path.end());
        const bool circle = path.size() < kShortPath ? std::find(path.begin(), path.end(), at) != path.end()
                                                     : !onPath.insert(at).second;
        if (circle) return "its chain of parents runs in a circle through " + std::to_string(at);
        path.push_back(at);
        if (int32_t(path.size()) > most) return TooLong(most);
    }
    // Goes from the top down. If the known depth is 3 and the path is A, B, then B gets 4 and A
    // gets 5. The limit is tested again because the path alone may be short enough.
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        if (++depth > most) return TooLong(most);
        fDepth[Key(kind, *it)] = depth;
    }
    return {};
}

bool ReadCheck::Holds(uint32_t kind, UID owner, UID uid, const std::function<std::vector<UID>()>& list) {
    // The list is fetched only on the first question about an owner; later ones use the stored
    // set.
    auto [it, added] = fLists.try_emplace(Key(kind, owner));
    if (added) {
        const std::vector<UID> uids = list();
        it->second.insert(uids.begin(), uids.end());
    }
    return it->second.count(uid) > 0;
}

bool ReadCheck::Exists(UID uid) const { return uid != kInvalidUID && fDB && fDB->IsValidUID(uid); }

std::string ReadCheck::Own(uint32_t kind, UID object, UID owner, const char* what) {
    // The first claim stays on record, so a second one shows whether the same owner or another
    // holds the object.
    const auto [it, first] = fOwners.try_emplace(Key(kind, object), owner);
    if (first) return {};
    const std::string name = std::string(what) + " " + std::to_string(object);
    if (it->second == owner) return "it holds its " + name + " twice";
    return "its " + name + " belongs to object " + std::to_string(it->second) + " too";
}

std::string ReadCheck::EachOfClass(const std::vector<UID>& uids, ClassID cls, const char* what) const {
    for (UID uid : uids)
        if (!Exists(uid) || fDB->GetClass(uid) != cls) return NotA(uid, what);
    // Reached only when each UID exists and has the right class, so a wrong object is reported
    // before a repeated one.
    return Twice(uids, what);
}

// A UID stands once in a list.
std::string ReadCheck::Twice(const std::vector<UID>& uids, const char* what) {
    std::unordered_set<UID> seen;
    for (UID uid : uids)
        if (!seen.insert(uid).second) return "it lists the " + std::string(what) + " " + std::to_string(uid) + " twice";
    return {};
}
