/*
 * Lets changes to the objects of one or more databases be rolled back to checkpoints, newest
 * change first. One log holds the entries of all databases, each either an image taken before a
 * change or an inverse of an edit, and a checkpoint marks a position in it. An edit may instead be
 * folded into an inverse entered before the checkpoint, and fFolds remembers where to split it off
 * again. The Record methods fill the log before or with a change, rolling back consumes it, and
 * releasing a checkpoint merges its share into the one before. Checkpoints and folds stay in
 * ascending checkpoint order, which the searches rely on.
 */
#include "host/document/detail/ChangeJournal.h"

#include <algorithm>
#include <unordered_set>

#include "host/document/detail/DataBase.h"

namespace {

// A null JSON value, which RestoreImage gets for an object entry without an image, the kind
// RecordMade enters.
const boost::json::value kDidNotExist;

}  // namespace

// Binary search, so it needs ascending IDs; a checkpoint already released or dropped gives end().
std::vector<ChangeJournal::Mark>::iterator ChangeJournal::Find(Checkpoint c) {
    auto it = std::lower_bound(fCheckpoints.begin(), fCheckpoints.end(), c,
                               [](const Mark& m, Checkpoint id) { return m.id < id; });
    return it != fCheckpoints.end() && it->id == c ? it : fCheckpoints.end();
}

std::vector<ChangeJournal::Mark>::const_iterator ChangeJournal::Find(Checkpoint c) const {
    return const_cast<ChangeJournal*>(this)->Find(c);
}

bool ChangeJournal::Contains(Checkpoint c) const { return Find(c) != fCheckpoints.end(); }

// A checkpoint that is gone is answered by the next later one: with 3 and 7 left, asking for 5
// tells of the changes since 7. Looking at the last fold is enough, as folds are in ascending
// order of their marks.
bool ChangeJournal::HasChangesSince(Checkpoint c) const {
    auto it = std::lower_bound(fCheckpoints.begin(), fCheckpoints.end(), c,
                               [](const Mark& m, Checkpoint id) { return m.id < id; });
    if (it == fCheckpoints.end()) return false;
    return it->position < fLog.size() || (!fFolds.empty() && fFolds.back().mark >= it->id);
}

// Like HasChangesSince, starts from the next later checkpoint when this one is gone. The pairs
// come out sorted by database and then UID, not in the order of the changes.
ChangeJournal::ChangedObjects ChangeJournal::ChangedSince(Checkpoint c) const {
    // Mostly the newest checkpoint (a command's own): found without a search.
    auto it = !fCheckpoints.empty() && fCheckpoints.back().id == c
                  ? fCheckpoints.end() - 1
                  : std::lower_bound(fCheckpoints.begin(), fCheckpoints.end(), c,
                                     [](const Mark& m, Checkpoint id) { return m.id < id; });
    ChangedObjects out;
    if (it == fCheckpoints.end()) return out;
    // The objects of edits folded into earlier entries (a command's, mostly).
    for (auto f = fFolds.rbegin(); f != fFolds.rend() && f->mark >= it->id; ++f)
        if (out.empty() || out.back() != std::pair(fLog[f->entry].db, fLog[f->entry].uid))
            out.emplace_back(fLog[f->entry].db, fLog[f->entry].uid);
    // No entries of its own: the folds alone make up the answer.
    if (it->position == fLog.size()) {
        if (out.size() > 1) {
            std::sort(out.begin(), out.end());
            out.erase(std::unique(out.begin(), out.end()), out.end());
        }
        return out;
    }
    struct Hash {
        size_t operator()(const std::pair<DataBase*, UID>& p) const {
            return std::hash<const void*>()(p.first) ^ (size_t(p.second) * 0x9E3779B97F4A7C15ull);
        }
    };
    // A command enters a few entries, mostly of one object: those need no set.
    constexpr size_t kFew = 32;
    // Up to 32 entries are gathered with only neighbours compared; sorting then brings the
    // remaining repeats together for unique to remove.
    if (fLog.size() - it->position <= kFew) {
        for (size_t i = it->position; i < fLog.size(); ++i)
            if (out.empty() || out.back() != std::pair(fLog[i].db, fLog[i].uid))
                out.emplace_back(fLog[i].db, fLog[i].uid);
        if (out.size() > 1) {
            std::sort(out.begin(), out.end());
            out.erase(std::unique(out.begin(), out.end()), out.end());
        }
        return out;
    }
    std::unordered_set<std::pair<DataBase*, UID>, Hash> seen(out.begin(), out.end());
    for (size_t i = it->position; i < fLog.size(); ++i)
        if (seen.insert({fLog[i].db, fLog[i].uid}).second) out.emplace_back(fLog[i].db, fLog[i].uid);
    std::sort(out.begin(), out.end());
    return out;
}

// Only a capture under the newest checkpoint counts. An image taken under an older one shows an
// earlier state, so rolling back to the newest needs its own. Objects made under the newest need
// none, since rolling back removes them.
bool ChangeJournal::Captured(const Key& key) const {
    if (fCheckpoints.empty()) return false;
    const Mark& newest = fCheckpoints.back();
    if (MadeUnder(newest, key.db, key.uid)) return true;
    // Nothing else captured since the newest checkpoint (each command's own, mostly).
    if (newest.keys.empty()) return false;
    auto it = fCaptured.find(key);
    return it != fCaptured.end() && it->second == newest.id;
}

// Needs at least one checkpoint. The map holds one checkpoint per key, so a newer capture takes
// the key over from an older one; the mark's own list lets ForgetCaptures find its keys without a
// walk through the map.
void ChangeJournal::SetCaptured(const Key& key) {
    fCaptured[key] = fCheckpoints.back().id;
    fCheckpoints.back().keys.push_back(key);
}

// A mark keeps one half-open UID range per database, so a range is joined only where it touches:
// [10, 12) and [12, 15) become [10, 15), in either order. Other objects become whole-object
// captures (part 0) of the receiving mark, which also spares them another image.
void ChangeJournal::HandOverMade(Mark& from, Mark& to) {
    for (const Made& made : from.made) {
        auto same = std::find_if(to.made.begin(), to.made.end(), [&](const Made& m) { return m.db == made.db; });
        if (same == to.made.end()) {
            to.made.push_back(made);
        } else if (same->end == made.first) {
            same->end = made.end;
        } else if (made.end == same->first) {
            same->first = made.first;
        } else {
            // Not adjacent: one key each.
            for (UID uid = made.first; uid < made.end; ++uid) {
                const Key key{made.db, uid, 0};
                fCaptured[key] = to.id;
                to.keys.push_back(key);
            }
        }
    }
    from.made.clear();
}

void ChangeJournal::ForgetCaptures(Mark& m) {
    for (const Key& key : m.keys) {
        auto it = fCaptured.find(key);
        // A newer checkpoint may have captured the key since; its claim must stay.
        if (it != fCaptured.end() && it->second == m.id) fCaptured.erase(it);
    }
    m.keys.clear();
    m.made.clear();
}

void ChangeJournal::ForgetCapturesFrom(std::vector<Mark>::iterator from) {
    for (auto m = from; m != fCheckpoints.end(); ++m) ForgetCaptures(*m);
}

bool ChangeJournal::MadeUnder(const Mark& m, const DataBase* db, UID uid) {
    for (const Made& made : m.made)
        if (made.db == db && uid >= made.first && uid < made.end) return true;
    return false;
}

// Closes the gaps while keeping the order of the remaining entries, which undoing newest first
// depends on.
void ChangeJournal::DropEntriesOfMade(const Mark& m, size_t from) {
    size_t kept = from;
    for (size_t i = from; i < fLog.size(); ++i) {
        if (MadeUnder(m, fLog[i].db, fLog[i].uid)) continue;
        if (kept != i) fLog[kept] = std::move(fLog[i]);
        ++kept;
    }
    fLog.erase(fLog.begin() + std::ptrdiff_t(kept), fLog.end());
}

// The changes stay in force and can still be rolled back through an earlier checkpoint. Only when
// c is the newest and has one before it are its captures handed over and its entries merged;
// otherwise its entries stay as they are.
void ChangeJournal::ReleaseEntered(Checkpoint c) {
    auto it = Find(c);
    if (it == fCheckpoints.end()) return;
    if (it + 1 == fCheckpoints.end() && it != fCheckpoints.begin()) {
        Mark& before = *(it - 1);
        // Rolling back now reaches no further than `before`, which removes
        // the objects made under it: what c entered about them is not needed.
        if (!before.made.empty()) DropEntriesOfMade(before, it->position);
        // What was captured whole since c is captured since the one before it too.
        for (const Key& key : it->keys) {
            auto found = fCaptured.find(key);
            if (found == fCaptured.end() || found->second != c) continue;
            // MadeUnder already answers for this object, so the key would be superfluous.
            if (MadeUnder(before, key.db, key.uid)) {
                fCaptured.erase(found);
                continue;
            }
            found->second = before.id;
            before.keys.push_back(key);
        }
        it->keys.clear();
        HandOverMade(*it, before);
        // The floor keeps edits from being merged into entries older than `before`; rolling back
        // to `before` could not separate them again.
        Coalesce(before.position, it->position);
    } else {
        // Captures of images are not passed on here; at worst an object gets a further image
        // later, which does no harm as the oldest one is restored last.
        if (it != fCheckpoints.begin()) HandOverMade(*it, *(it - 1));
        ForgetCaptures(*it);
    }
    // Its folded edits stay in their entries, which roll back whole from now
    // on; the newest checkpoint's are the last ones.
    if (it + 1 == fCheckpoints.end()) {
        KeepFolds(c);
    } else {
        std::erase_if(fFolds, [&](const Folded& f) {
            if (f.mark == c) fLog[f.entry].undo->Keep(f.held);
            return f.mark == c;
        });
    }
    fCheckpoints.erase(it);
}

// Merges inverses entered at or after `from` into earlier ones of the same part, looking back over
// at most kLookBack entries and not below `floor`. With floor 4 and from 6, where entries 4, 5 and
// 6 are edits of parts A, B and A of one object, entry 6 passes over 5 and is offered to 4; if
// that absorbs it, the log ends at 6 entries.
void ChangeJournal::Coalesce(size_t floor, size_t from) {
    size_t kept = from;
    for (size_t i = from; i < fLog.size(); ++i) {
        Entry& e = fLog[i];
        bool absorbed = false;
        for (size_t j = kept; e.undo && j > floor && kept - j < kLookBack; --j) {
            Entry& p = fLog[j - 1];
            // Edits of other parts of the object may be undone in either
            // order; anything else (an image, another object) stops the look.
            if (p.db != e.db || p.uid != e.uid || !p.undo) break;
            // The look ends at the nearest entry of the same part even when it refuses: passing
            // over it would change the order in which that part's edits are undone.
            if (p.part == e.part) {
                absorbed = p.undo->Absorb(*e.undo);
                break;
            }
        }
        if (absorbed) continue;
        if (kept != i) fLog[kept] = std::move(e);
        ++kept;
    }
    while (fLog.size() > kept) fLog.pop_back();
}

// The checkpoint itself stays and can be rolled back to again; later ones are removed. With marks
// at positions 0 and 5 and 8 entries, rolling back to the first undoes entries 7 to 5, the second
// mark's folds, entries 4 to 0, then the first mark's folds.
bool ChangeJournal::RollBackTo(Checkpoint c) {
    auto target = Find(c);
    if (target == fCheckpoints.end()) return false;
    const bool recording = fRecording;
    fRecording = false;  // undoing is not a change to enter
    // The images behind these captures are about to leave the log; a capture left standing would
    // keep the next change from being recorded.
    ForgetCapturesFrom(target);
    // Newest first: each mark's entries, then the edits it folded into
    // entries before it (which it folded before it entered any).
    for (auto m = fCheckpoints.end(); m != target;) {
        --m;
        while (fLog.size() > m->position) {
            UndoEntry(fLog.back());
            fLog.pop_back();
        }
        Unfold(m->id);
    }
    fCheckpoints.erase(target + 1, fCheckpoints.end());
    fRecording = recording;
    return true;
}

// An inverse comes first, then part 0 as the whole object, then the image of a single part, which
// must be there.
void ChangeJournal::UndoEntry(Entry& e) {
    if (e.undo)
        e.db->UndoEdit(e.uid, e.part, *e.undo);
    else if (e.part.Get() == 0)
        e.db->RestoreImage(e.uid, e.image ? *e.image : kDidNotExist);
    else
        e.db->RestorePart(e.uid, e.part, *e.image);
    // Set last, so that the flag ends as it was when the entry was made, whatever the restoring
    // did to it.
    e.db->SetModified(e.wasModified);
}

// Splits off what the entry's inverse took in after `held` and undoes just that; the entry keeps
// the rest for an earlier checkpoint.
void ChangeJournal::UndoFold(const Folded& f) {
    Entry& e = fLog[f.entry];
    if (std::unique_ptr<PartUndo> later = e.undo ? e.undo->SplitOff(f.held) : nullptr)
        e.db->UndoEdit(e.uid, e.part, *later);
    e.db->SetModified(f.wasModified);
}

void ChangeJournal::Unfold(Checkpoint mark) {
    while (!fFolds.empty() && fFolds.back().mark >= mark) {
        const Folded f = fFolds.back();
        fFolds.pop_back();
        UndoFold(f);
    }
}

// 0 stands for now, the end of the log; so does a checkpoint that is not found.
size_t ChangeJournal::PositionOf(Checkpoint c) const {
    auto it = c == 0 ? fCheckpoints.end() : Find(c);
    return it == fCheckpoints.end() ? fLog.size() : it->position;
}

bool ChangeJournal::HasChangesOf(const DataBase* db, Checkpoint from, Checkpoint to) const {
    auto it = Find(from);
    if (it == fCheckpoints.end()) return false;
    const size_t end = PositionOf(to);
    for (size_t i = it->position; i < end; ++i)
        if (fLog[i].db == db) return true;
    const auto [first, last] = FoldsBetween(from, to);
    return std::any_of(first, last, [&](const Folded& f) { return fLog[f.entry].db == db; });
}

bool ChangeJournal::HasChangesBetween(Checkpoint from, Checkpoint to) const {
    auto it = Find(from);
    if (it == fCheckpoints.end()) return false;
    const auto [first, last] = FoldsBetween(from, to);
    return it->position < PositionOf(to) || first != last;
}

// The folds with from <= mark < to, where a `to` of 0 sets no upper end. With folds of marks 3, 3,
// 5 and 8, asking from 3 to 8 gives the first three.
std::pair<std::vector<ChangeJournal::Folded>::const_iterator, std::vector<ChangeJournal::Folded>::const_iterator>
ChangeJournal::FoldsBetween(Checkpoint from, Checkpoint to) const {
    // By ascending checkpoint.
    auto below = [](const Folded& f, Checkpoint c) { return f.mark < c; };
    auto first = std::lower_bound(fFolds.begin(), fFolds.end(), from, below);
    return {first, to == 0 ? fFolds.end() : std::lower_bound(first, fFolds.end(), to, below)};
}

// Later checkpoints stay, because other databases may still have entries under them. For the same
// reason entries are undone in place and removed at the end, not popped.
bool ChangeJournal::RollBackDataBaseTo(DataBase& db, Checkpoint c) {
    auto target = Find(c);
    if (target == fCheckpoints.end()) return false;
    const bool recording = fRecording;
    fRecording = false;  // undoing is not a change to enter
    // As RollBackTo, passing over the other databases' entries.
    size_t end = fLog.size();
    for (auto m = fCheckpoints.end(); m != target;) {
        --m;
        for (size_t i = end; i > m->position; --i)
            if (fLog[i - 1].db == &db) UndoEntry(fLog[i - 1]);
        end = m->position;
        for (auto f = fFolds.rbegin(); f != fFolds.rend() && f->mark >= m->id; ++f)
            if (f->mark == m->id && fLog[f->entry].db == &db) UndoFold(*f);
    }
    // Must come before RemoveEntriesOf: the test reads each fold's entry by its index, which the
    // removal shifts.
    std::erase_if(fFolds, [&](const Folded& f) { return f.mark >= c && fLog[f.entry].db == &db; });
    ForgetCapturesOf(&db, c);
    RemoveEntriesOf(&db, target->position);
    fRecording = recording;
    return true;
}

// Removes the checkpoints from `from` up to but not including `to`, or through the newest when
// `to` is 0 or not found. Log and folds are left alone, so it is meant for checkpoints without
// changes, as HasChangesBetween tells.
void ChangeJournal::DropEmpty(Checkpoint from, Checkpoint to) {
    auto first = Find(from);
    if (first == fCheckpoints.end()) return;
    auto last = to == 0 ? fCheckpoints.end() : Find(to);
    for (auto m = first; m != last; ++m) ForgetCaptures(*m);
    fCheckpoints.erase(first, last);
}

bool ChangeJournal::Fold(DataBase& db, UID uid, ImplementationID part, PartUndo& undo) {
    return FoldEdit(
        db, uid, part,
        [](PartUndo& into, void* edit, PartUndo::Held* held) {
            // Hold comes first: it notes the point at which SplitOff can later part this edit from
            // what the inverse held before.
            return into.Hold(held) && into.Absorb(*static_cast<PartUndo*>(edit));
        },
        &undo);
}

// Undoes nothing: the objects stay as they are, and the changes in the dropped entries can no
// longer be rolled back. Starts at the first checkpoint not older than c, so c itself need not
// exist.
void ChangeJournal::DropFrom(Checkpoint c) {
    auto it = std::find_if(fCheckpoints.begin(), fCheckpoints.end(), [c](const Mark& m) { return m.id >= c; });
    if (it == fCheckpoints.end()) return;
    const size_t position = it->position;
    ForgetCapturesFrom(it);
    // The folded edits stay in the entries before the checkpoint.
    for (; !fFolds.empty() && fFolds.back().mark >= it->id; fFolds.pop_back())
        if (fFolds.back().entry < position) fLog[fFolds.back().entry].undo->Keep(fFolds.back().held);
    fCheckpoints.erase(it, fCheckpoints.end());
    fLog.erase(fLog.begin() + std::ptrdiff_t(std::min(position, fLog.size())), fLog.end());
}

ChangeJournal::Entry& ChangeJournal::Append(DataBase& db, UID uid, ImplementationID part) {
    // Reads the modified flag now, so the entry has to be made before the change sets it.
    return fLog.emplace_back(Entry{&db, uid, part, db.IsModified(), nullptr, nullptr});
}

void ChangeJournal::RecordObject(DataBase& db, UID uid) {
    if (!IsRecording()) return;
    const Key key{&db, uid, 0};
    if (Captured(key)) return;
    // The right side of the assignment is evaluated first, so a capture that throws leaves no
    // entry without an image, which would read as an object that did not exist.
    Append(db, uid, ImplementationID()).image = std::make_unique<boost::json::value>(db.CaptureImage(uid));
    SetCaptured(key);
}

// Consecutive UIDs cost one range: making 20, 21 and 22 gives [20, 23). A UID that does not
// continue the range, such as 40 next, is entered as a captured key instead.
void ChangeJournal::RecordMade(DataBase& db, UID uid) {
    if (!IsRecording()) return;
    // No image: the entry says the object did not exist.
    Append(db, uid, ImplementationID());
    Mark& newest = fCheckpoints.back();
    auto same = std::find_if(newest.made.begin(), newest.made.end(), [&](const Made& m) { return m.db == &db; });
    if (same == newest.made.end())
        newest.made.push_back({&db, uid, uid + 1});
    else if (same->end == uid)
        ++same->end;
    else
        SetCaptured({&db, uid, 0});
}

// A whole-object capture covers its parts, but not the reverse: RecordObject still takes its image
// after a part's, and undoing restores that image first and the older part image after it.
void ChangeJournal::RecordPart(DataBase& db, UID uid, ImplementationID part) {
    if (!IsRecording() || Captured({&db, uid, 0})) return;
    const Key key{&db, uid, part.Get()};
    if (Captured(key)) return;
    Append(db, uid, part).image = std::make_unique<boost::json::value>(db.CapturePart(uid, part));
    SetCaptured(key);
}

// Without an inverse nothing is entered. Folding is tried first, so that a run of small edits need
// not add an entry each.
void ChangeJournal::RecordEdit(DataBase& db, UID uid, ImplementationID part, std::unique_ptr<PartUndo> undo) {
    // The part asked WantsEdits before it made the edit.
    if (!undo || !IsRecording() || Fold(db, uid, part, *undo)) return;
    Append(db, uid, part).undo = std::move(undo);
}

// Checkpoints survive, moved to their new positions. The folds go first, while their entry indexes
// still point at the right entries.
void ChangeJournal::Forget(const DataBase* db) {
    // Folded edits follow their entries to their new places; those of the
    // database go with its entries.
    std::erase_if(fFolds, [&](const Folded& f) { return fLog[f.entry].db == db; });
    ForgetCapturesOf(db, 0);
    RemoveEntriesOf(db, 0);
    ++fForgets;
}

// The marks' key lists may keep keys that are gone from the map; their readers check the map
// before they act on a key.
void ChangeJournal::ForgetCapturesOf(const DataBase* db, Checkpoint from) {
    std::erase_if(fCaptured, [&](const auto& item) { return item.first.db == db && item.second >= from; });
    for (auto m = std::lower_bound(fCheckpoints.begin(), fCheckpoints.end(), from,
                                   [](const Mark&m, Checkpoint id) { return m.id < id; });
         m != fCheckpoints.end(); ++m)
        std::erase_if(m->made, [db](const Made& made) { return made.db == db; });
}

// Shifts marks and folds along with the entries. From 2 in a log of 6, with the database's entries
// at 2 and 4, entries 3 and 5 move to 2 and 3, a mark at 5 moves to 3 and one at the end, 6, to 4.
// Folds in removed entries must be gone already, as both callers see to.
void ChangeJournal::RemoveEntriesOf(const DataBase* db, size_t from) {
    std::vector<size_t> before(fLog.size() - std::min(from, fLog.size()) + 1, 0);  // removed before each from `from`
    size_t kept = from, removed = 0;
    auto mark = std::lower_bound(fCheckpoints.begin(), fCheckpoints.end(), from,
                                 [](const Mark& m, size_t position) { return m.position < position; });
    for (size_t i = from; i < fLog.size(); ++i) {
        before[i - from] = removed;
        for (; mark != fCheckpoints.end() && mark->position == i; ++mark) mark->position -= removed;
        if (fLog[i].db == db) {
            ++removed;
            continue;
        }
        if (kept != i) fLog[kept] = std::move(fLog[i]);
        ++kept;
    }
    // Marks at the end of the log have no entry to meet in the loop and move by the full count.
    for (; mark != fCheckpoints.end(); ++mark) mark->position -= removed;
    for (Folded& f : fFolds)
        if (f.entry >= from) f.entry -= before[f.entry - from];
    fLog.erase(fLog.begin() + std::ptrdiff_t(kept), fLog.end());
}
