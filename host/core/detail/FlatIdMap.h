#pragma once
// A map from 32-bit IDs (UIDs, class and implementation IDs) to values, for
// the look-ups that every command makes several of: open addressing with
// linear probing in a power-of-two table, so that a look-up is a multiply,
// a shift and mostly one probe; removal moves later entries of the run back.
// Values move when the table grows or an entry is removed.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

template <class Value>
class FlatIdMap {
public:
    size_t Size() const { return fCount; }
    bool Empty() const { return fCount == 0; }

    Value* Find(uint32_t key) {
        if (fSlots.empty()) return nullptr;
        for (size_t i = Home(key);; i = Next(i)) {
            Slot& s = fSlots[i];
            if (!s.used) return nullptr;
            if (s.key == key) return &s.value;
        }
    }
    const Value* Find(uint32_t key) const { return const_cast<FlatIdMap*>(this)->Find(key); }
    // Asks for the memory where the key would be found, for a look-up soon
    // after: a walk over many keys in order then waits for memory less.
    void Prefetch(uint32_t key) const {
        if (!fSlots.empty()) __builtin_prefetch(&fSlots[Home(key)]);
    }
    bool Contains(uint32_t key) const { return Find(key) != nullptr; }

    // The value of the key, added (default) when missing.
    Value& operator[](uint32_t key) {
        if (Value* v = Find(key)) return *v;
        if ((fCount + 1) * 4 > fSlots.size() * 3) Grow();
        ++fCount;
        Slot& s = fSlots[FreeSlot(key)];
        s.used = true;
        s.key = key;
        return s.value;
    }

    bool Erase(uint32_t key) {
        if (fSlots.empty()) return false;
        size_t i = Home(key);
        for (; fSlots[i].used && fSlots[i].key != key; i = Next(i)) {}
        if (!fSlots[i].used) return false;
        // Entries after it in the run that may now sit nearer their home move back.
        for (size_t j = Next(i); fSlots[j].used; j = Next(j)) {
            const size_t home = Home(fSlots[j].key);
            if (((j - home) & Mask()) >= ((j - i) & Mask())) {
                fSlots[i].key = fSlots[j].key;
                fSlots[i].value = std::move(fSlots[j].value);
                i = j;
            }
        }
        fSlots[i].used = false;
        fSlots[i].value = Value();
        --fCount;
        return true;
    }

    // Each entry, in no order; f must not change the map.
    template <class F>
    void ForEach(F&& f) const {
        for (const Slot& s : fSlots)
            if (s.used) f(s.key, s.value);
    }

private:
    struct Slot {
        uint32_t key = 0;
        bool used = false;
        Value value{};
    };

    size_t Mask() const { return fSlots.size() - 1; }
    size_t Next(size_t i) const { return (i + 1) & Mask(); }
    size_t Home(uint32_t key) const { return size_t((uint64_t(key) * 0x9E3779B97F4A7C15ull) >> fShift); }
    size_t FreeSlot(uint32_t key) const {
        size_t i = Home(key);
        while (fSlots[i].used) i = Next(i);
        return i;
    }
    void Grow() {
        std::vector<Slot> old(fSlots.empty() ? 16 : fSlots.size() * 2);
        old.swap(fSlots);
        fShift = 64;
        for (size_t n = fSlots.size(); n > 1; n >>= 1) --fShift;
        for (Slot& s : old) {
            if (!s.used) continue;
            Slot& to = fSlots[FreeSlot(s.key)];
            to.used = true;
            to.key = s.key;
            to.value = std::move(s.value);
        }
    }

    std::vector<Slot> fSlots;
    size_t fCount = 0;
    int fShift = 64;
};
