#pragma once
// Entries of the ruby user dictionary of one kind (characters or words): a
// key and its reading each, one entry per key, sorted by key, their text end
// to end in one string, so that a million entries cost little more than
// their characters. Pure code: no host.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ReadingEntries {
    struct Entry {
        uint64_t at;             // where the key starts in the text; the reading follows it
        uint32_t keyLength;      // in UTF-16 units
        uint32_t readingLength;  // in UTF-16 units
    };

public:
    // How keys are ordered: by UTF-16 unit, or by code point (an unpaired
    // surrogate standing for itself).
    enum class Order { kUnits, kCodePoints };
    explicit ReadingEntries(Order order) : fOrder(order) {}

    size_t size() const { return fEntries.size(); }
    std::u16string_view Key(size_t i) const { return Text(fText, fEntries[i]).substr(0, fEntries[i].keyLength); }
    std::u16string_view Reading(size_t i) const { return Text(fText, fEntries[i]).substr(fEntries[i].keyLength); }
    // The entry of the key; size() when there is none.
    size_t Find(std::u16string_view key) const;

    // Entries to add, in file order.
    class Batch {
    public:
        void Add(std::u16string_view key, std::u16string_view reading);

    private:
        friend class ReadingEntries;
        std::u16string fText;
        std::vector<Entry> fEntries;
    };
    // Each entry of the batch replaces the entry of its key, a later one an earlier one.
    void Add(Batch batch);

private:
    static std::u16string_view Text(const std::u16string& text, const Entry& e) {
        return std::u16string_view(text).substr(size_t(e.at), size_t(e.keyLength) + e.readingLength);
    }
    bool Less(std::u16string_view a, std::u16string_view b) const;
    // Drops the text of the entries that others replaced.
    void Compact();

    Order fOrder;
    std::u16string fText;
    std::vector<Entry> fEntries;
    size_t fLive = 0;  // the units of fText that entries hold
};
