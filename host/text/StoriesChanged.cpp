// Once an undo step is over, the session hears which stories it changed
// (kStoriesChangedMessage) in each document it changed, in document order:
// an observer can answer a change with a step of its own, after the tool
// that made it is done.
#include "host/architecture/ISubject.h"
#include "host/architecture/detail/Observers.h"
#include "host/base/UIDList.h"
#include "host/commands/detail/StepOverHooks.h"
#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"
#include "host/document/IDocumentList.h"
#include "host/document/detail/DataBase.h"
#include "host/text/TextIDs.h"

namespace {

StepOverHookRecord gTellStories([](std::span<const std::pair<DataBase*, UID>> objects) {
    if (ObserversAttached(IID_ITEXTCHANGEPROTOCOL) == 0) return;
    InterfacePtr<ISubject> session(GetExecutionContextSession(), IID_ISUBJECT);
    IDocumentList* documents = GetDocumentList();
    if (!session || !documents) return;
    // `objects` is sorted by database, then UID.
    std::vector<UIDList> lists;
    for (int32_t d = 0; d < documents->GetDocCount(); ++d) {
        IDataBase* db = GetDataBase(documents->GetNthDoc(d));
        UIDList stories(db);
        bool changedHere = false;
        for (const auto& [changedDB, uid] : objects) {
            if (changedDB != db) continue;
            changedHere = true;
            if (db->GetClass(uid) == kTextStoryBoss) stories.Append(uid);
        }
        if (changedHere) lists.push_back(std::move(stories));
    }
    for (const UIDList& stories : lists)
        session->Change(kStoriesChangedMessage, IID_ITEXTCHANGEPROTOCOL, const_cast<UIDList*>(&stories));
});

}  // namespace
