#pragma once
#include <boost/container/small_vector.hpp>
#include <boost/json/value.hpp>
#include "host/base/HostAPI.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "host/base/IDs.h"
#include "host/base/UIDRef.h"
#include "host/document/IPMPersist.h"

class DataBase;

// The undo log of the session's databases. Each change is entered as it is made:
// - an object made is entered as "did not exist", an object deleted (or
//   changed as a whole) as its whole image;
// - a small part, at its first change after the newest checkpoint, as its image;
// - a part that grows with the document (a story's text and strands, child
//   lists) as the inverse of each edit (PartUndo), so an edit costs what it
//   changes.
// Checkpoints (sequence starts, marks, commands) are places in the log;
// rolling back to one undoes every entry after it, newest first, and puts
// back each database's modified flag. An edit that only joins the entry of
// its part entered just before the newest checkpoint (a command a character
// at a time) is folded into that entry at once; the checkpoint keeps what the
// entry held, so that rolling back to it still undoes the edit alone.
class HOST_API ChangeJournal {
public:
    using Checkpoint = uint64_t;

    // A new checkpoint at the end of the log.
    Checkpoint Push() {
        fCheckpoints.emplace_back(fNext, fLog.size());
        return fNext++;
    }
    // The checkpoint goes; what was entered after it stays, and belongs to
    // the checkpoint before it.
    void Release(Checkpoint c) {
        // The newest checkpoint, under which nothing was entered, made or
        // captured (a command whose edits were folded), goes with its folds:
        // nothing to hand over or coalesce.
        if (fCheckpoints.size() > 1 && fCheckpoints.back().id == c && fCheckpoints.back().position == fLog.size() &&
            fCheckpoints.back().Empty()) {
            KeepFolds(c);
            fCheckpoints.pop_back();
        } else {
            ReleaseEntered(c);
        }
    }
    bool Contains(Checkpoint c) const;
    // Undoes every entry after the checkpoint; the checkpoint stays, later
    // ones are gone. False for an unknown checkpoint.
    bool RollBackTo(Checkpoint c);
    // Whether anything was entered after the checkpoint.
    bool HasChangesSince(Checkpoint c) const;
    // Every object entered after the checkpoint (made, changed or deleted),
    // once each; a command's few are kept inline, without an allocation.
    using ChangedObjects = boost::container::small_vector<std::pair<DataBase*, UID>, 8>;
    ChangedObjects ChangedSince(Checkpoint c) const;
    // Drops the checkpoint and every later one, and what was entered after it,
    // without undoing anything.
    void DropFrom(Checkpoint c);

    // Each document's undo steps lie in this one log, between checkpoints;
    // these look at and undo one database's share of them. A `to` of 0 is
    // the end of the log.
    // Whether the database entered anything (folded edits included) after
    // `from` and before `to`.
    bool HasChangesOf(const DataBase* db, Checkpoint from, Checkpoint to = 0) const;
    // Whether anything was entered after `from` and before `to`.
    bool HasChangesBetween(Checkpoint from, Checkpoint to = 0) const;
    // Undoes what the database entered after the checkpoint, newest first,
    // and takes it out of the log; what other databases entered stays, under
    // its checkpoints. False for an unknown checkpoint.
    bool RollBackDataBaseTo(DataBase& db, Checkpoint c);
    // Drops the checkpoints from `from` up to `to`, under which nothing is
    // entered any more.
    void DropEmpty(Checkpoint from, Checkpoint to = 0);

    // Changes are entered only while recording is on (inside command sequences).
    void SetRecording(bool on) { fRecording = on; }
    bool IsRecording() const { return fRecording && !fCheckpoints.empty(); }

    // Before an object is deleted or changed as a whole.
    void RecordObject(DataBase& db, UID uid);
    // Before an object is made under a new UID, higher than every UID the
    // database gave before.
    void RecordMade(DataBase& db, UID uid);
    // Before a small part of the object changes (implementation ID of the part).
    void RecordPart(DataBase& db, UID uid, ImplementationID part);
    // Whether an edit of the object is entered now: recording is on and the
    // object was not made or imaged whole since the newest checkpoint.
    bool WantsEdits(const DataBase& db, UID uid) const {
        // Nothing captured since the newest checkpoint (each command's own, mostly).
        if (!IsRecording()) return false;
        const Mark& newest = fCheckpoints.back();
        return newest.Empty() || !Captured({&db, uid, 0});
    }
    // After an edit of a part: its inverse.
    void RecordEdit(DataBase& db, UID uid, ImplementationID part, std::unique_ptr<PartUndo> undo);
    // After an edit of a part, before any inverse of it is made: when the
    // edit would be folded (see Fold), `absorb` makes the entry's inverse take
    // it in place; false when no entry took it. (A template of the database,
    // so that it is made inline in the database's own call, where a database
    // is known.)
    template <class DB>
    bool FoldEdit(DB& db, UID uid, ImplementationID part, IPMPersist::Absorber absorb, void* edit) {
        if (!IsRecording() || fCheckpoints.size() < 2) return false;
        Mark& newest = fCheckpoints.back();
        if (newest.position != fLog.size()) return false;
        const size_t floor = fCheckpoints[fCheckpoints.size() - 2].position;
        for (size_t j = fLog.size(); j > floor && fLog.size() - j < kLookBack; --j) {
            Entry& p = fLog[j - 1];
            // As in Coalesce: other parts of the object may be passed over.
            if (p.db != &db || p.uid != uid || !p.undo) return false;
            if (p.part != part) continue;
            PartUndo::Held held;
            if (!absorb(*p.undo, edit, &held)) return false;
            fFolds.push_back({newest.id, j - 1, held, db.IsModified()});
            return true;
        }
        return false;
    }
    // The database goes away, or what it changed so far is for good (what
    // its opening made): its entries go.
    void Forget(const DataBase* db);
    // How many databases went away so far.
    uint64_t ForgetCount() const { return fForgets; }

private:
    // A command's edits are of one object mostly, a few parts each: an edit
    // looks back over the others' edits for its own part's last one.
    static constexpr size_t kLookBack = 4;
    struct Entry {
        DataBase* db;
        UID uid;
        ImplementationID part;  // 0: the whole object
        bool wasModified;       // the database's flag before the change
        // An edit: its inverse; else the image of the object (null: it did
        // not exist) or of the part.
        std::unique_ptr<PartUndo> undo;
        std::unique_ptr<boost::json::value> image;
    };
    struct Key {
        const DataBase* db;
        UID uid;
        uint32_t part;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<const void*>()(k.db) ^ (size_t(k.uid) * 0x9E3779B97F4A7C15ull) ^ (size_t(k.part) << 20);
        }
    };
    // The UIDs first..end-1 of one database, all made under a mark: a
    // drawing makes thousands of objects in a row, and they need no key each.
    struct Made {
        const DataBase* db;
        UID first, end;
    };
    // An edit taken straight into an earlier entry (see Fold): what that
    // entry held before, so that rolling back to the mark takes it out again.
    struct Folded {
        Checkpoint mark;  // the newest checkpoint when it was folded
        size_t entry;
        PartUndo::Held held;
        bool wasModified;
    };
    struct Mark {
        Checkpoint id;
        size_t position;         // entries before it
        std::vector<Key> keys;   // captured under it (see fCaptured)
        std::vector<Made> made;  // made under it, one range per database
        bool Empty() const { return keys.empty() && made.empty(); }
    };

    // Release of any other checkpoint.
    void ReleaseEntered(Checkpoint c);
    std::vector<Mark>::iterator Find(Checkpoint c);
    std::vector<Mark>::const_iterator Find(Checkpoint c) const;
    bool Captured(const Key& key) const;
    void SetCaptured(const Key& key);
    // Forgets what the mark (or every mark from `from` on) captured.
    void ForgetCaptures(Mark& m);
    void ForgetCapturesFrom(std::vector<Mark>::iterator from);
    // The mark's made objects become the earlier mark's.
    void HandOverMade(Mark& from, Mark& to);
    static bool MadeUnder(const Mark& m, const DataBase* db, UID uid);
    // Removes the entries from the position on about objects made under the mark.
    void DropEntriesOfMade(const Mark& m, size_t from);
    Entry& Append(DataBase& db, UID uid, ImplementationID part);
    // The edits from `from` on, no longer behind a checkpoint of their own,
    // join the earlier edits of their parts after `floor` that take them in
    // (a run of commands on one strand keeps one inverse, not one each).
    void Coalesce(size_t floor, size_t from);
    // An edit entered while nothing else is under the newest checkpoint joins
    // the entry of its part after the checkpoint before it, as Coalesce would
    // join it when the newest is released: no entry is made for it.
    bool Fold(DataBase& db, UID uid, ImplementationID part, PartUndo& undo);
    // Takes the mark's folded edits out of their entries again, newest first,
    // and undoes them.
    void Unfold(Checkpoint mark);
    // The newest checkpoint's folded edits stay in their entries for good,
    // which the checkpoint before it holds: they go from the folds.
    void KeepFolds(Checkpoint newest) {
        for (; !fFolds.empty() && fFolds.back().mark == newest; fFolds.pop_back())
            fLog[fFolds.back().entry].undo->Keep(fFolds.back().held);
    }
    void UndoEntry(Entry& e);
    void UndoFold(const Folded& f);
    // The position of the checkpoint in the log; the end for 0.
    size_t PositionOf(Checkpoint c) const;
    // The edits folded under the checkpoints from `from` up to `to`.
    std::pair<std::vector<Folded>::const_iterator, std::vector<Folded>::const_iterator> FoldsBetween(
        Checkpoint from, Checkpoint to) const;
    // Forgets what the database captured under the checkpoint and later ones.
    void ForgetCapturesOf(const DataBase* db, Checkpoint from);
    // Takes the database's entries from the position on out of the log (the
    // edits folded into them must be gone); marks and folds follow the
    // entries that stay.
    void RemoveEntriesOf(const DataBase* db, size_t from);

    std::vector<Entry> fLog;
    std::vector<Mark> fCheckpoints;  // ascending
    // The folded edits, by ascending checkpoint (only the newest folds).
    std::vector<Folded> fFolds;
    // What is captured whole since the newest checkpoint: objects (part 0)
    // made or imaged, and small parts imaged; later changes of them need no entry.
    std::unordered_map<Key, Checkpoint, KeyHash> fCaptured;
    Checkpoint fNext = 1;
    uint64_t fForgets = 0;
    bool fRecording = false;
};

// The session's journal, shared by its databases and its command processor.
HOST_API std::shared_ptr<ChangeJournal> SessionJournal();
