#pragma once
#include "host/core/HostAPI.h"
#include <boost/json/value.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "host/document/UIDRef.h"

class DataBase;

// Before-images of database objects, grouped by checkpoint. The first change of
// an object after the newest checkpoint stores its state as it was ("did not
// exist" for an object made since); rolling back to a checkpoint restores the
// before-images of it and of every later checkpoint, newest first. The cost
// follows what changed, not the size of the documents.
class HOST_API ChangeJournal {
public:
    using Checkpoint = uint64_t;

    // A new checkpoint; from now on changes are recorded under it.
    Checkpoint Push();
    bool Contains(Checkpoint c) const;
    // Restores every object changed since the checkpoint; the checkpoint stays,
    // emptied, and later ones are gone. False for an unknown checkpoint.
    bool RollBackTo(Checkpoint c);
    // Whether any object changed since the checkpoint.
    bool HasChangesSince(Checkpoint c) const;
    // Every object recorded since the checkpoint (made, changed or deleted), once each.
    std::vector<std::pair<DataBase*, UID>> ChangedSince(Checkpoint c) const;
    // Drops the checkpoint and every later one without restoring anything.
    void DropFrom(Checkpoint c);

    // Changes are recorded only while recording is on (inside command sequences).
    void SetRecording(bool on) { fRecording = on; }
    bool IsRecording() const { return fRecording && !fCheckpoints.empty(); }

    // Called before an object changes, is made or is deleted.
    void Record(DataBase& db, UID uid);
    // The database goes away: its images go with it.
    void Forget(const DataBase* db);

private:
    struct Entry {
        Checkpoint id;
        std::map<std::pair<DataBase*, UID>, boost::json::value> images;
        std::map<DataBase*, bool> modified;
    };
    std::vector<Entry>::iterator Find(Checkpoint c);

    std::vector<Entry> fCheckpoints;
    Checkpoint fNext = 1;
    bool fRecording = false;
};

// The session's journal, shared by its databases and its command processor.
HOST_API std::shared_ptr<ChangeJournal> SessionJournal();
