#pragma once
// A strand's attribute runs as a balanced tree (a B+ tree of short arrays of
// runs): the run at an index, a range's runs and every edit cost a logarithm
// of the number of runs plus the runs they touch. A run is its length and a
// pointer to its shared attributes (AttrSet), so runs copy, compare and keep
// no maps of their own. Runs are always joined where neighbours are equal, so
// a strand has one form for a given attribute of each character.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>

#include <boost/container/small_vector.hpp>

#include "host/document/IPMPersist.h"
#include "host/document/IPMStream.h"
#include "host/text/detail/AttrSet.h"

class HOST_API RunTree {
public:
    // A run kept by its shared attributes: what edits keep for their undo.
    struct SharedRun {
        int32_t length = 0;
        AttrSetRef attributes;
        // Inline: edits a character at a time keep and let go of one each.
        [[gnu::always_inline]] ~SharedRun() {}
        SharedRun() = default;
        SharedRun(int32_t length, AttrSetRef attributes) : length(length), attributes(std::move(attributes)) {}
        SharedRun(const SharedRun&) = default;
        SharedRun(SharedRun&&) noexcept = default;
        SharedRun& operator=(const SharedRun&) = default;
        SharedRun& operator=(SharedRun&&) noexcept = default;
    };
    using SharedRuns = boost::container::small_vector<SharedRun, 1>;
    // A whole strand's runs as they were: packed, each run's length and the
    // index of its set in a table of the distinct sets, which holds them (a
    // million runs with ruby share a few thousand sets); or, when each set
    // became another of its own, what each became (`renamed`: as it was, as
    // it is); or, when every run took one record, the tree as it was, handed
    // over.
    struct HOST_API WholeRuns {
        WholeRuns();
        ~WholeRuns();  // not inline: edits a character at a time let go of none
        std::vector<AttrSetRef> sets;
        std::vector<std::pair<int32_t, uint32_t>> runs;
        std::vector<std::pair<AttrSetRef, AttrSetRef>> renamed;
        std::unique_ptr<RunTree> tree;
    };
    // What a change leaves for its undo: the runs of its range as they were,
    // or, for a change of every run of a strand of many, the whole strand's.
    struct Before {
        SharedRuns runs;
        std::unique_ptr<WholeRuns> whole;
        bool empty() const { return runs.empty() && !whole; }
        void clear() {
            runs.clear();
            whole.reset();
        }
    };

    RunTree();
    ~RunTree();
    RunTree(const RunTree&) = delete;
    RunTree& operator=(const RunTree&) = delete;

    int32_t Length() const { return fLength; }
    int32_t RunCount() const { return fCount; }
    // Runs hold the numbers of their sets in the strand's table of distinct
    // sets, so that a change giving each set another of its own rewrites the
    // table, not the runs; past kTableLimit sets, and more than one a run in
    // four (a record of its own per ruby run), they hold the sets' addresses.
    bool Numbered() const { return bool(fTable); }
    static constexpr uint32_t kTableLimit = 4096;
    // The run that holds the index (the last run for an index at the end) and
    // its start; null when there are no runs. Valid until the next change.
    const AttributeRun* At(int32_t at, int32_t* start = nullptr) const;
    // The same run's shared attributes and length, without making a run of them.
    const AttrSet* AttributesAt(int32_t at, int32_t* start = nullptr, int32_t* length = nullptr) const;
    // The runs of [at, at + n), clipped.
    AttributeRuns Slice(int32_t at, int32_t n) const;
    // Each run that meets [at, end), in order, with its start; false stops.
    // The run given lasts for the call.
    void Visit(int32_t at, int32_t end, const std::function<bool(int32_t start, const AttributeRun&)>& f) const;
    AttributeRuns All() const { return Slice(0, Length()); }
    // Replaces every run (linear in their number).
    void Assign(const AttributeRuns& runs);

    // n characters inserted at the index take the attributes of the run that
    // holds the character before it (of the first run at 0), but its marks.
    void Extend(int32_t at, int32_t n);
    // Takes [at, at + n) out, puts the runs in its place and answers the runs
    // taken out.
    AttributeRuns Splice(int32_t at, int32_t n, AttributeRuns with);
    // Changes the attributes of [at, at + n) run by run; answers whether any
    // changed and, when asked, the runs as they were.
    bool Change(int32_t at, int32_t n, const std::function<void(AttributeRun&)>& change, AttributeRuns* before);

    // The edits of the strands with their undo kept shared: Change, with the
    // runs as they were (the change may depend on a run's attributes only: it
    // is worked out once for the runs that share them); Cut takes [at, at + n)
    // out and answers its runs; Put replaces [at, at + n) with the runs (the
    // undo of either).
    bool ChangeShared(int32_t at, int32_t n, const std::function<void(AttributeRun&)>& change, Before* before);
    SharedRuns Cut(int32_t at, int32_t n);
    // Change, setting the overrides (a style other than kInvalidUID replaces
    // the style and the overrides first) without making a run of each.
    bool Apply(int32_t at, int32_t n, const TextAttrMap& overrides, UID style, Before* before);
    bool ApplyShared(int32_t at, int32_t n, const SharedAttrMap& overrides, UID style, Before* before);
    // Change, giving every run of the range the record.
    bool SetShared(int32_t at, int32_t n, const AttrSet* to, Before* before);
    // The undo of one of these changes of [at, at + n): its runs put back,
    // or the whole strand's, built anew or, a tree, taking this one's place
    // (which it then holds).
    void PutBack(int32_t at, int32_t n, Before& before);
    void Put(int32_t at, int32_t n, const SharedRuns& with) { Put(at, n, {with.data(), with.size()}); }
    void Put(int32_t at, int32_t n, const SharedRun& with) { Put(at, n, {&with, 1}); }
    // Every run, shared.
    SharedRuns Shared() const;

    // Reads or writes the runs: their count, then length, style and
    // overrides of each (the strands' stored form).
    void ReadWrite(IPMStream* s);

    struct Node;

private:
    // What a run holds of its set: its number in the table, or its address.
    using Key = uintptr_t;
    class SetTable;
    class LeafBuilder;
    const AttrSet* SetOf(Key k) const;
    // The key for one run more, taking over the caller's reference (Hold) or not (Share).
    Key Hold(const AttrSet* set);
    Key Share(const AttrSet* set);
    // One run fewer; one more; and one fewer, its reference handed to the caller.
    void Drop(Key k);
    void Copy(Key k);
    const AttrSet* Give(Key k);
    // Runs hold addresses from now on when the table outgrew its use.
    void KeepTableSmall();
    void ToAddresses();
    // A change of every run as one of the table: each set becomes another,
    // no two the same (else none, and no answer); whether any changed.
    template <class Transform>
    std::optional<bool> Rename(Transform& transform, Before* before);
    void PutBackRenamed(WholeRuns& whole);

    struct Place {
        Node* leaf;
        int32_t index;  // of the run in the leaf
        int32_t start;  // of the run in the text
    };
    // The run that holds the index (the last run past the end).
    Place Locate(int32_t at) const;
    void AddLength(Node* n, int32_t delta);
    void Grow(Node* leaf, int32_t i, int32_t delta);
    // The key is held for the run.
    void InsertRun(Node* leaf, int32_t i, int32_t length, Key key);
    void InsertAt(int32_t at, int32_t length, Key key);
    // Answers the run's key, which the caller lets go of.
    Key EraseRun(Node* leaf, int32_t i);
    void RemoveRun(Node* leaf, int32_t i) { Drop(EraseRun(leaf, i)); }
    // Within a leaf, so that the lengths above it stay: the first (head) or
    // last n characters of run i become a run with the key (held for it); n
    // characters move from run `from` to run `to`, and
    // `from` goes when it has none left.
    // (Always inline: it is most of the short path of a change a character at a time.)
    [[gnu::always_inline]] inline void Divide(Node* leaf, int32_t i, int32_t n, bool head, Key key);
    void Shift(Node* leaf, int32_t from, int32_t to, int32_t n);
    // Splits a node that went over its size when an entry was added at `added`.
    void SplitNode(Node* n, int32_t added);
    void RemoveNode(Node* n);
    // Builds the tree from runs (takes over their references).
    void Build(std::vector<std::pair<int32_t, const AttrSet*>> runs);
    // The tree made of leaves built in text order, their runs holding their
    // sets' addresses and references (its own nodes go); numbered unless
    // their sets outgrow a table.
    void Take(std::vector<Node*> leaves, int32_t length, int32_t count);
    // Trades every run with the other tree.
    void Swap(RunTree& other);
    void Clear();
    // Lets go of the node and those under it; of their runs' keys unless the table goes whole.
    void DeleteNodes(Node* n, bool drop);
    // A run boundary at the index; runs joined again across it when equal.
    void SplitAt(int32_t at);
    void JoinAt(int32_t at);
    // [at, at + n) out, its runs into `out` when given.
    void Remove(int32_t at, int32_t n, SharedRuns* out);
    void Put(int32_t at, int32_t n, std::span<const SharedRun> with);
    // Runs in at the index (a run boundary), equal neighbours joined.
    void Insert(int32_t at, std::span<const SharedRun> runs);
    // [at, at + n) inside the run at p takes the key (held for it; not the run's own).
    void SetInside(Place p, int32_t at, int32_t n, Key to);
    // The change of the attributes as a new reference (the same set when
    // nothing changes).
    const AttrSet* Changed(const AttrSet* from, int32_t length, const std::function<void(AttributeRun&)>& change);
    // Changes with the transform (set, length -> a new reference to a set),
    // once for each set that runs share when kOnce.
    template <bool kOnce, class Transform>
    bool ChangeRange(int32_t at, int32_t n, Transform&& transform, Before* before);
    // ChangeRange (kOnce) of every run, its undo packed.
    template <class Transform>
    bool ChangeAll(Transform& transform, Before* before);
    // The runs from the place up to the index.
    static int32_t RunsIn(Place p, int32_t end);
    // Joins the equal neighbours of a leaf (not empty): its length, and the
    // lengths above it, stay.
    void JoinInLeaf(Node* leaf);
    // A change a character at a time forwards, without the general path: the
    // set of the run found last, or of the run after it (which becomes the
    // run found last), when [at, at + n) is its head or the whole run (else
    // null); and that piece taking the set (a reference the tree takes over).
    const AttrSet* HeadOfHint(int32_t at, int32_t n) const;
    [[gnu::noinline]] bool SetHead(int32_t n, const AttrSet* to, Before* before);
    // Every run takes the set (ruby taken off a whole story).
    [[gnu::noinline]] bool SetAll(const AttrSet* to, Before* before);
    void DropViews() {
        if (fViews && !fViews->empty()) fViews->clear();
    }

    Node* fRoot;
    // The table of the runs' sets; none when runs hold addresses.
    std::unique_ptr<SetTable> fTable;
    int32_t fLength = 0;
    int32_t fCount = 0;
    // The leaf found last and its start: edits a character at a time find
    // their run there without walking down. Any change elsewhere drops it.
    mutable Node* fFinger = nullptr;
    mutable int32_t fFingerStart = 0;
    // The run found or made last (no leaf: none); any change of a length drops it.
    mutable Place fHint{nullptr, 0, 0};
    // The runs At has answered since the last change, made from their sets.
    mutable std::unique_ptr<std::map<std::pair<const AttrSet*, int32_t>, AttributeRun>> fViews;
    // Where a change is worked out, so that its map keeps its nodes.
    AttributeRun fScratch;
};

// The inverse of a change of [start, start + length) of a part that keeps its
// runs in a run tree: the runs as they were, which `restore` puts back. The
// inverses of changes one after another, each range right after the one
// before (a character at a time), become one, its runs joined where equal:
// a million such changes of plain text keep one run for their undo. A change
// inside the range, once its command is over, keeps nothing.
class HOST_API RunsUndo final : public PartUndo {
public:
    using Restore = void (*)(PersistentPart& part, int32_t start, int32_t length, RunTree::Before& before);
    RunsUndo(Restore restore, int32_t start, int32_t length) : fRestore(restore), fStart(start), fLength(length) {}
    // Where the edit puts the runs as they were.
    RunTree::Before* Runs() { return &fRuns; }
    // An edit whose inverse is not made yet: its runs as they were, kept by
    // the caller. A part offers it to the journal with TakeIn (a
    // character at a time, the part's last inverse takes it in: no inverse is
    // made per edit), else enters the inverse Made of it.
    struct Edit {
        Restore restore;
        int32_t start, length;
        RunTree::Before& before;
    };
    static bool TakeIn(PartUndo& into, void* edit, Held* held);
    static std::unique_ptr<PartUndo> Made(Edit& edit);
    void Undo(PersistentPart& part) override { fRestore(part, fStart, fLength, fRuns); }
    bool Absorb(PartUndo& later) override;
    bool Hold(Held* held) const override;
    std::unique_ptr<PartUndo> SplitOff(const Held& held) override;
    void Keep(const Held& held) override;

private:
    // The edit's runs after this inverse's, joined where equal (inline: a
    // character at a time, every command's edit comes here).
    [[gnu::always_inline]] void Append(int32_t length, RunTree::SharedRuns& runs) {
        for (RunTree::SharedRun& r : runs) {
            if (!fRuns.runs.empty() && fRuns.runs.back().attributes == r.attributes)
                fRuns.runs.back().length += r.length;
            else
                Push(std::move(r));
        }
        fLength += length;
    }

    // A run more. A million changes of runs of a character each (per-character
    // ruby again) keep a run each: past a few thousand, room grows eightfold,
    // so that runs are seldom moved (room not written to costs no memory).
    void Push(RunTree::SharedRun&& run) {
        RunTree::SharedRuns& runs = fRuns.runs;
        if (runs.size() == runs.capacity() && runs.size() >= kEightfoldFrom) runs.reserve(runs.size() * 8);
        runs.push_back(std::move(run));
    }
    static constexpr size_t kEightfoldFrom = 4096;

    Restore fRestore;
    int32_t fStart, fLength;
    // A whole strand's runs take in no edit after them: none can follow their range.
    RunTree::Before fRuns;
    // An edit taken in inside this inverse's range (a character at a time
    // over a range changed whole before, as a second press of per-character
    // ruby is): undoing this inverse puts its range back anyway, so the
    // edit's runs are kept only until its command is over (Keep), for its
    // roll-back alone; none when the length is 0.
    int32_t fCoveredStart = 0, fCoveredLength = 0;
    RunTree::Before fCoveredRuns;
};
