#pragma once
#include <memory>
#include <string>

#include "host/core/BlockPool.h"
#include "host/core/IPMUnknown.h"
#include "host/document/DocumentIDs.h"
#include "host/document/IPMStream.h"

class IDataBase;
class ReadCheck;

// The persistent state of one implementation on a database object.
class PersistentPart {
public:
    // Writes or reads the whole state; reading replaces what was there.
    virtual void ReadWrite(IPMStream* stream, ImplementationID implementation) = 0;
    // Once a whole document is read: what the part claims of the rest of the
    // document that does not hold (a length its text lacks, a parent that
    // does not hold it, a chain of parents in a circle); empty when all holds
    // (host/document/detail/ReadCheck.h).
    virtual std::string CheckRead(ReadCheck&) const { return {}; }

protected:
    ~PersistentPart() = default;
};

// The inverse of one edit of a persistent part: undoing it puts the part back
// exactly as it was just before the edit.
class PartUndo {
public:
    virtual ~PartUndo() = default;
    // An edit of a long run keeps one of these per edit.
    HOST_POOLED_OBJECT
    virtual void Undo(PersistentPart& part) = 0;
    // Takes in the inverse of the part's next edit, so that undoing this one
    // undoes both; false (the default) when the two cannot be one. The
    // journal offers it edits that no checkpoint separates.
    virtual bool Absorb(PartUndo& later) {
        (void)later;
        return false;
    }
    // What the inverse holds, read before an Absorb so that the journal may
    // take the absorbed edit out again (SplitOff) when its command is rolled
    // back; false (the default) when it cannot.
    struct Held {
        int64_t length = 0, runs = 0, last = 0;
        // The edit is kept apart, its range being one this inverse puts back
        // whole anyway (see Keep).
        bool covered = false;
    };
    virtual bool Hold(Held* held) const {
        (void)held;
        return false;
    }
    // The edits absorbed since `held` was read leave this inverse and come
    // back as one of their own.
    virtual std::unique_ptr<PartUndo> SplitOff(const Held& held) {
        (void)held;
        return nullptr;
    }
    // The edit absorbed when `held` was read stays for good (its command is
    // over and no roll-back reaches between it and this inverse): what the
    // inverse kept only to take it out again may go.
    virtual void Keep(const Held& held) { (void)held; }
};

// On every database object: where it lives and which of its implementations
// are persistent. An implementation announces a change before it makes it
// (PreDirty: the whole object's before-image; PreDirtyPart: the part's), or
// after each edit with the edit's inverse (RecordEdit), so that a command
// sequence can roll it back.
class IPMPersist : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IPMPERSIST;

    virtual IDataBase* GetDataBase() const = 0;  // 3
    virtual UID GetUID() const = 0;              // 4
    virtual void PreDirty() = 0;                 // 5
    // Made by the database; no persistent part may be made before.
    virtual void SetIdentity(IDataBase* db, UID uid) = 0;
    // Each persistent implementation enters itself when it is made.
    virtual void AddPart(const IPMUnknown* implementation, PersistentPart* part) = 0;
    virtual PersistentPart* FindPart(const IPMUnknown* implementation) const = 0;
    virtual void PreDirtyPart(const PersistentPart* part) = 0;
    // Whether the journal takes the inverse of an edit of the part now; when it
    // does not, the caller need not build one.
    virtual bool WantsEdits(const PersistentPart* part) = 0;
    // After an edit of the part: its inverse (null when WantsEdits was false).
    virtual void RecordEdit(const PersistentPart* part, std::unique_ptr<PartUndo> undo) = 0;
    // After an edit of the part, instead of RecordEdit: when the journal would
    // join the edit's inverse to the part's last one, `absorb` makes it take
    // the edit in place (false: it cannot), having read what it held before
    // (as PartUndo::Hold), and no inverse need be made. False when nothing
    // took the edit in.
    using Absorber = bool (*)(PartUndo& into, void* edit, PartUndo::Held* held);
    virtual bool FoldEdit(const PersistentPart* part, Absorber absorb, void* edit) = 0;
};
