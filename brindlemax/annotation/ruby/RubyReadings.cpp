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

// The first two items of a line between tabs; the second is missing without a tab.
void SplitKeyAndReading(const std::u16string& line, WideString& key, std::optional<WideString>& reading) {
    const size_t tab = line.find(u'\t');
    key = WideString(line.substr(0, tab));
    if (tab == std::u16string::npos) return;
    const size_t next = line.find(u'\t', tab + 1);
    reading = WideString(line.substr(tab + 1, next == std::u16string::npos ? next : next - tab - 1));
}

WideString CharacterText(uint32_t c) { return WideString().Append(UTF32TextChar(c)); }

// The parts of a range that a plain search sees one at a time: each story
// thread's part of it, without the thread's end mark, so that no match runs
// from one thread (the main text, a table cell) into the next.
void EachSegment(const ITextModel* model, const RangeData& range, const std::function<void(int32_t, int32_t)>& f) {
    const int32_t length = model->TotalLength();
    int32_t from = std::clamp(range.start, 0, length);
    const int32_t end = std::clamp(range.end, from, length);
    for (;;) {
        int32_t start = 0, span = 0, next = length, segmentEnd = length;
        if (model->GetStoryThread(from, &start, &span, nullptr) >= 0) {
            next = start + span;
            segmentEnd = std::max(start, start + span - 1);
        }
        segmentEnd = std::min(std::max(from, segmentEnd), end);
        if (segmentEnd > from) f(from, segmentEnd);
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
        if (strand->GetStyleUID(pos, &count) != style || count < 1) return false;
        pos += count;
    }
    return true;
}

// The style filter of a search: every character of a match carries both
// styles; none when neither is asked.
WordMatcher::Accept StyleTest(const ITextModel* model, UID para, UID chars) {
    if (para == kInvalidUID && chars == kInvalidUID) return {};
    auto strand = [model](ClassID cls) {
        return InterfacePtr<IAttributeStrand>(
            static_cast<IAttributeStrand*>(model->QueryStrand(cls, IID_IATTRIBUTESTRAND)));
    };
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
    if (!fCharacters) fCharacters.emplace();
    if (!fWords) fWords.emplace();
}

void RubyUserDictionary::AddLines(const K2Vector<WideString>& lines) {
    MakeMaps();
    for (const WideString& line : lines) {
        WideString key;
        std::optional<WideString> reading;
        SplitKeyAndReading(line.str(), key, reading);
        if (!reading || reading->IsEmpty() || key.IsEmpty()) continue;
        if (key.CharCount() == 1)
            (*fCharacters)[key.CodePointAt(0)] = *reading;
        else
            (*fWords)[key] = *reading;
    }
    std::vector<std::u16string_view> words;
    words.reserve(fWords->size());
    for (const auto& [word, reading] : *fWords) words.push_back(word.view());
    fMatcher = WordMatcher(words);
}

WideString RubyUserDictionary::ListText() const {
    WideString text;
    const WideString tab(u"\t"), cr(u"\r");
    if (fCharacters)
        for (const auto& [c, reading] : *fCharacters)
            text.Append(CharacterText(c)).Append(tab).Append(reading).Append(cr);
    if (fWords)
        for (const auto& [word, reading] : *fWords) text.Append(word).Append(tab).Append(reading).Append(cr);
    return text;
}

WideString RubyUserDictionary::GetCharReading(ILexorinData* data, uint32_t c, ReadingKind kind) const {
    if (fCharacters)
        if (auto found = fCharacters->find(c); found != fCharacters->end()) return found->second;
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
    auto found = fWords->find(GetRangeText(model, range));
    return found != fWords->end() ? found->second : WideString();
}

WideString RubyUserDictionary::GetGroupReading(const ITextModel* model, const RangeData& range, ReadingKind kind,
                                               ILexorinData* data, bool16 keepLetters, bool16 keepNumbers,
                                               bool16 keepPunctuation) const {
    const WideString text = GetRangeText(model, range);
    WideString reading;
    for (size_t i = 0; i < size_t(text.Length());) {
        const uint32_t c = text.CodePointAt(i);
        i += c > 0xFFFF ? 2 : 1;
        reading.Append(GetReadingOf(c, kind, data, keepLetters, keepNumbers, keepPunctuation));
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
        EachSegment(model, range, [&](int32_t at, int32_t end) {
            const WideString text = model->GetText(at, end - at);
            fMatcher.Find(text.view(),
                          accept ? [&](int32_t s, int32_t e) { return accept(at + s, at + e); } : WordMatcher::Accept(),
                          [&](int32_t word, int32_t start) { found.emplace_back(word, at + start); });
        });
    }
    // Words in descending order, each word's matches in text order (as found).
    std::vector<size_t> first(fMatcher.WordCount() + 1, 0);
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
    for (const RangeData& r : ordered) matches.push_back(r);
    ResetFindChangeOptions();
}
