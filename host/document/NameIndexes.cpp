/*
 * Passes name changes to registered hooks and tells whether a name index is still valid. A stamp
 * remembers the database's restore count at building time; once that count moves on, the index has
 * to be built again.
 */
#include "host/document/detail/NameIndexes.h"

#include <vector>

#include "host/document/detail/DataBase.h"

namespace {

// A function-local static is built at first use, so hooks registered by static objects in other
// source files find it ready, whatever the start-up order.
std::vector<void (*)(IDataBase*, UID)>& Hooks() {
    static std::vector<void (*)(IDataBase*, UID)> hooks;
    return hooks;
}

}  // namespace

NameChangeHookRecord::NameChangeHookRecord(void (*hook)(IDataBase* db, UID uid)) { Hooks().push_back(hook); }

void NameChanged(IDataBase* db, UID uid) {
    if (!db || uid == kInvalidUID) return;
    for (auto hook : Hooks()) hook(db, uid);
}

bool NameIndexStamp::Current(const IDataBase* db) const {
    return fBuilt && db && static_cast<const DataBase*>(db)->RestoreCount() == fRestores;
}

void NameIndexStamp::Built(const IDataBase* db) {
    fBuilt = db != nullptr;
    fRestores = db ? static_cast<const DataBase*>(db)->RestoreCount() : 0;
}
