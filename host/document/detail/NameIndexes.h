#pragma once
// Indexes of objects by name (the swatch list's, the object styles', the
// style trees') keep in step with the edits made through the objects'
// setters, so that finding an object by name never walks every one.
#include <cstdint>
#include <functional>
#include <string>

#include "host/base/UIDRef.h"
#include "host/strings/WideString.h"

class IDataBase;

// Tells the indexes that the object's name, or its place in a tree found by
// name, changed: an index that holds the object starts again at its next
// look-up; one that does not hold it yet (an object being made) is left as
// it is, so that adding one more costs no walk.
void NameChanged(IDataBase* db, UID uid);

// How a module that keeps an index hears of it; entered at static initialisation.
struct NameChangeHookRecord {
    explicit NameChangeHookRecord(void (*hook)(IDataBase* db, UID uid));
};

// Names as keys of the indexes' hash tables.
struct NameHash {
    size_t operator()(const WideString& name) const noexcept { return std::hash<std::u16string>()(name.str()); }
};

// When an index was built: it is in step while its database has undone
// nothing since (undo and roll-back pass by the setters) and nothing it
// holds has changed since (Forget).
class NameIndexStamp {
public:
    bool Current(const IDataBase* db) const;
    void Built(const IDataBase* db);
    void Forget() { fBuilt = false; }

private:
    bool fBuilt = false;
    uint64_t fRestores = 0;
};
