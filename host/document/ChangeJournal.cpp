#include "host/document/detail/ChangeJournal.h"

#include <algorithm>

#include "host/document/detail/DataBase.h"

ChangeJournal::Checkpoint ChangeJournal::Push() {
    fCheckpoints.push_back({fNext, {}, {}});
    return fNext++;
}

std::vector<ChangeJournal::Entry>::iterator ChangeJournal::Find(Checkpoint c) {
    return std::find_if(fCheckpoints.begin(), fCheckpoints.end(), [c](const Entry& e) { return e.id == c; });
}

bool ChangeJournal::Contains(Checkpoint c) const {
    return std::any_of(fCheckpoints.begin(), fCheckpoints.end(), [c](const Entry& e) { return e.id == c; });
}

bool ChangeJournal::HasChangesSince(Checkpoint c) const {
    for (const Entry& e : fCheckpoints)
        if (e.id >= c && !e.images.empty()) return true;
    return false;
}

std::vector<std::pair<DataBase*, UID>> ChangeJournal::ChangedSince(Checkpoint c) const {
    std::vector<std::pair<DataBase*, UID>> out;
    for (const Entry& e : fCheckpoints)
        if (e.id >= c)
            for (const auto& item : e.images) out.push_back(item.first);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

bool ChangeJournal::RollBackTo(Checkpoint c) {
    auto target = Find(c);
    if (target == fCheckpoints.end()) return false;
    bool recording = fRecording;
    fRecording = false;  // restoring is not a change to record
    for (auto it = fCheckpoints.end(); it != target;) {
        --it;
        for (auto& [key, image] : it->images) key.first->RestoreImage(key.second, image);
        for (auto& [db, flag] : it->modified) db->SetModified(flag);
    }
    fCheckpoints.erase(target + 1, fCheckpoints.end());
    target->images.clear();
    target->modified.clear();
    fRecording = recording;
    return true;
}

void ChangeJournal::DropFrom(Checkpoint c) {
    auto it = std::find_if(fCheckpoints.begin(), fCheckpoints.end(), [c](const Entry& e) { return e.id >= c; });
    fCheckpoints.erase(it, fCheckpoints.end());
}

void ChangeJournal::Record(DataBase& db, UID uid) {
    if (!IsRecording()) return;
    Entry& newest = fCheckpoints.back();
    auto key = std::make_pair(&db, uid);
    if (newest.images.count(key)) return;
    if (!newest.modified.count(&db)) newest.modified[&db] = db.IsModified();
    newest.images.emplace(key, db.CaptureImage(uid));
}

void ChangeJournal::Forget(const DataBase* db) {
    for (Entry& e : fCheckpoints) {
        std::erase_if(e.images, [db](const auto& item) { return item.first.first == db; });
        e.modified.erase(const_cast<DataBase*>(db));
    }
}
