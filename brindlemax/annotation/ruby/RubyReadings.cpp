/*
 * Finds readings for characters and words, from the user's dictionary first and then from the
 * reading table, and finds dictionary words in a story. Imported lines gather in an Import, split
 * into single characters and longer words; Add merges them and rebuilds two search aids, a list of
 * code points for characters and a matcher for words. Both aids refer to entries by index, so they
 * hold just until the entries next change. The reading methods build on one another: a group
 * reading joins character readings, and each of those asks the dictionary before the table.
 */
#include "brindlemax/annotation/ruby/RubyReadings.h"

#include <algorithm>
#include <functional>

#include "brindlemax/common/find/FindChangeHelpers.h"
#include "brindlemax/common/text/TextRanges.h"
#include "host/core/InterfacePtr.h"
#include "host/text/ITextModel.h"
#include "host/text/UnicodeClass.h"
#include "lexorin/ILexorinData.h"

namespace {

// One code point: one unit, or a surrogate pair.
bool IsOneCharacter(std::u16string_view key) {
    // U+20000, stored as D840 DC00, is one character although it has two units; two ordinary
    // ideographs are a word. The length is tested first, so key[1] is read when it exists.
    return key.size() == 1 ||
           (key.size() == 2 && key[0] >= 0xD800 && key[0] <= 0xDBFF && key[1] >= 0xDC00 && key[1] <= 0xDFFF);
}

WideString CharacterText(uint32_t c) { return WideString().Append(UTF32TextChar(c)); }

// The parts of a range that a plain search sees one at a time: each story
// thread's part of it, without the thread's end mark, so that no match runs
// from one thread (the main text, a table cell) into the next.
void EachSegment(const ITextModel* model, const RangeData& range, const std::function<void(int32_t, int32_t)>& f) {
    // Example: threads at 0..12 and 12..20, range 3..15. The first pass reports 3..11, leaving out
    // the end mark at 11; the second starts at 12 and reports 12..15, cut off by the range.
    const int32_t length = model->TotalLength();
    int32_t from = std::clamp(range.start, 0, length);
    const int32_t end = std::clamp(range.end, from, length);
    for (;;) {
        int32_t start = 0, span = 0, next = length, segmentEnd = length;
        // When no thread is found, the defaults stand and the rest of the range is one segment.
        if (model->GetStoryThread(from, &start, &span, nullptr) >= 0) {
            next = start + span;
            segmentEnd = std::max(start, start + span - 1);
        }
        // If from sits on the end mark itself, the segment would end before it starts; max makes
        // it empty and f is not called.
        segmentEnd = std::min(std::max(from, segmentEnd), end);
        if (segmentEnd > from) f(from, segmentEnd);
        // The first test stops the loop when a thread would not move from forward.
        if (next <= from || next >= end) return;
        from = next;
    }
}

// Whether every run of [start, end) of the strand has the style (kInvalidUID: any).
bool Carries(const IAttributeStrand* strand, int32_t start, int32_t end, UID style) {
    if (style == kInvalidUID) return true;
    if (!strand) return false;
    for (int32_t pos = start; pos < end;) {
        int32_t count = 0;
        // A count below 1 would leave pos in place and the loop endless, so it counts as not
        // carrying the style.
        if (strand->GetStyleUID(pos, &count) != style || count < 1) return false;
        pos += count;
    }
    return true;
}

// The style filter of a search: every character of a match carries both
// styles; none when neither is asked.
WordMatcher::Accept StyleTest(const ITextModel* model, UID para, UID chars) {
    // An empty Accept tells FindDictionaryWords that matches need no test.
    if (para == kInvalidUID && chars == kInvalidUID) return {};
    auto strand = [model](ClassID cls) {
        return InterfacePtr<IAttributeStrand>(
            static_cast<IAttributeStrand*>(model->QueryStrand(cls, IID_IATTRIBUTESTRAND)));
    };
    // The lambda owns the strand pointers, so the strands stay referenced as long as the returned
    // test exists.
    return [paras = strand(kParaAttrStrandBoss), characters = strand(kCharAttrStrandBoss), para, chars](int32_t start,
                                                                                                        int32_t end) {
        return Carries(paras.get(), start, end, para) && Carries(characters.get(), start, end, chars);
    };
}

}  // namespace

bool IsKeptCharacter(uint32_t c, bool16 keepLetters, bool16 keepNumbers, bool16 keepPunctuation) {
    return (keepLetters && UnicodeClass::IsLetter(c)) || (keepNumbers && UnicodeClass::IsAnyNumber(c)) ||
           (keepPunctuation && UnicodeClass::IsPunctuation(c));
}

void RubyUserDictionary::MakeMaps() {
    // Code point order is required here: GetCharReading runs a binary search over fCodePoints,
    // which is copied in entry order. Existing maps are left alone, so repeated calls lose
    // nothing.
    if (!fCharacters) fCharacters.emplace(ReadingEntries::Order::kCodePoints);
    if (!fWords) fWords.emplace(ReadingEntries::Order::kUnits);
}

void RubyUserDictionary::Import::AddLine(std::u16string_view line) {
    const size_t tab = line.find(u'\t');
    // Lines without a tab, with an empty key or with an empty reading are skipped. A second tab
    // ends the reading, and what follows it is ignored.
    if (tab == 0 || tab == std::u16string_view::npos) return;
    const std::u16string_view key = line.substr(0, tab), rest = line.substr(tab + 1);
    const std::u16string_view reading = rest.substr(0, rest.find(u'\t'));
    if (reading.empty()) return;
    (IsOneCharacter(key) ? fCharacters : fWords).Add(key, reading);
}

void RubyUserDictionary::Add(Import import) {
    MakeMaps();
    fCharacters->Add(std::move(import.fCharacters));
    // Looked up per character: code points side by side search faster than keys in a text.
    fCodePoints.resize(fCharacters->size());
    for (size_t i = 0; i < fCodePoints.size(); ++i) fCodePoints[i] = textencoding::CodePointAt(fCharacters->Key(i), 0);
    // The old matcher goes before the new one is made: a large dictionary's
    // two would be twice the memory.
    fMatcher = WordMatcher();
    fWords->Add(std::move(import.fWords));
    // The matcher's word numbers are indexes into fWords. Adding entries shifts those indexes, so
    // the matcher is built after the merge.
    fMatcher = WordMatcher(fWords->size(), [this](size_t i) { return fWords->Key(i); });
}

void RubyUserDictionary::AddLines(const K2Vector<WideString>& lines) {
    // One batch for all lines means one sort, one merge and one matcher built, not one per line.
    Import import;
    for (const WideString& line : lines) import.AddLine(line.view());
    Add(std::move(import));
}

WideString RubyUserDictionary::ListText() const {
    size_t length = 0;
    for (const std::optional<ReadingEntries>* entries : {&fCharacters, &fWords})
        if (*entries)
            for (size_t i = 0; i < (*entries)->size(); ++i)
                length += (*entries)->Key(i).size() + (*entries)->Reading(i).size() + 2;
    std::u16string text;
    text.reserve(length);
    for (const std::optional<ReadingEntries>* entries : {&fCharacters, &fWords})
        if (*entries)
            for (size_t i = 0; i < (*entries)->size(); ++i) {
                text += (*entries)->Key(i);
                text += u'\t';
                text += (*entries)->Reading(i);
                text += u'\r';
            }
    return WideString(std::move(text));
}

WideString RubyUserDictionary::GetCharReading(ILexorinData* data, uint32_t c, ReadingKind kind) const {
    if (fCharacters) {
        // fCodePoints[i] belongs to entry i, so the position found is also the index of the
        // reading. A user entry wins over the table and works without data.
        const auto found = std::lower_bound(fCodePoints.begin(), fCodePoints.end(), c);
        if (found != fCodePoints.end() && *found == c)
            return WideString(std::u16string(fCharacters->Reading(size_t(found - fCodePoints.begin()))));
    }
    if (!data) return WideString();
    switch (kind) {
    case 0: return data->GetPinyin(c);
    case 1: return data->GetPinyinCapitalized(c);
    case 2: return data->GetPinyinUpper(c);
    case 3: return data->GetZhuyin(c);
    default: return WideString();
    }
}

WideString RubyUserDictionary::GetReadingOf(uint32_t c, ReadingKind kind, ILexorinData* data, bool16 keepLetters,
                                            bool16 keepNumbers, bool16 keepPunctuation) const {
    // An ideograph without a reading gives empty text even when letters are kept; the keep options
    // apply to other characters.
    if (IsRubyCJK(c)) return GetCharReading(data, c, kind);
    return IsKeptCharacter(c, keepLetters, keepNumbers, keepPunctuation) ? CharacterText(c) : WideString();
}

WideString RubyUserDictionary::GetCharReadingAt(const ITextModel* model, int32_t index, ReadingKind kind,
                                                ILexorinData* data, bool16 keepLetters, bool16 keepNumbers,
                                                bool16 keepPunctuation) const {
    const uint32_t c = model ? model->GetCodePoint(index).GetValue() : 0;
    return GetReadingOf(c, kind, data, keepLetters, keepNumbers, keepPunctuation);
}

WideString RubyUserDictionary::GetWordReading(const ITextModel* model, const RangeData& range) const {
    if (!fWords) return WideString();
    // The matcher knows the words: a walk of the text's length finds the entry.
    const WideString text = GetRangeText(model, range);
    const int32_t found =
        fMatcher.Lookup(text.view(), [&](int32_t w) { return fWords->Key(size_t(w)) == text.view(); });
    return found >= 0 ? WideString(std::u16string(fWords->Reading(size_t(found)))) : WideString();
}

WideString RubyUserDictionary::GetGroupReading(const ITextModel* model, const RangeData& range, ReadingKind kind,
                                               ILexorinData* data, bool16 keepLetters, bool16 keepNumbers,
                                               bool16 keepPunctuation) const {
    const WideString text = GetRangeText(model, range);
    WideString reading;
    for (size_t i = 0; i < size_t(text.Length());) {
        const uint32_t c = text.CodePointAt(i);
        // Code points above 0xFFFF take two units in the text.
        i += c > 0xFFFF ? 2 : 1;
        reading.Append(GetReadingOf(c, kind, data, keepLetters, keepNumbers, keepPunctuation));
        // The space follows every character but the last, even one whose reading is empty:
        // readings "a", "" and "b" give "a", two spaces, "b".
        if (i < size_t(text.Length())) reading.Append(UTF32TextChar(u' '));
    }
    return reading;
}

void RubyUserDictionary::FindDictionaryWords(const ITextModel* model, const RangeData& range,
                                             K2Vector<RangeData>& matches, const UIDRef& paraStyle,
                                             const UIDRef& charStyle) const {
    if (!fWords) return;
    std::vector<std::pair<int32_t, int32_t>> found;  // word, start
    if (model && fMatcher.WordCount() > 0) {
        const WordMatcher::Accept accept = StyleTest(model, paraStyle.GetUID(), charStyle.GetUID());
        // The matcher counts from the start of the segment; adding at turns its positions into
        // story positions. In a segment at 12, a match at 3..5 becomes 15..17.
        EachSegment(model, range, [&](int32_t at, int32_t end) {
            const WideString text = model->GetText(at, end - at);
            fMatcher.Find(text.view(),
                          accept ? [&](int32_t s, int32_t e) { return accept(at + s, at + e); } : WordMatcher::Accept(),
                          [&](int32_t word, int32_t start) { found.emplace_back(word, at + start); });
        });
    }
    // Words in descending order, each word's matches in text order (as found).
    std::vector<size_t> first(fMatcher.WordCount() + 1, 0);
    // A counting sort: first holds the matches per word, then each word's first slot. Counts 2, 0,
    // 1 for words 0, 1, 2 give slots 1, 1, 0: word 2 goes to slot 0 and word 0 to slots 1 and 2.
    // As fWords is sorted, a word comes before any shorter word it begins with.
    for (const auto& [word, start] : found) ++first[size_t(word)];
    size_t total = 0;
    for (size_t w = first.size() - 1; w-- > 0;) {
        const size_t count = first[w];
        first[w] = total;
        total += count;
    }
    std::vector<RangeData> ordered(found.size());
    for (const auto& [word, start] : found)
        ordered[first[size_t(word)]++] = RangeData(start, start + fMatcher.WordLength(word));
    // Appended: ranges already in matches stay in front.
    for (const RangeData& r : ordered) matches.push_back(r);
    ResetFindChangeOptions();
}
