#include "brindlemax/annotation/ruby/RubyReadings.h"

#include "brindlemax/common/find/FindChangeHelpers.h"
#include "brindlemax/common/text/TextRanges.h"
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
        if (key.CharCount() == 1) (*fCharacters)[key.CodePointAt(0)] = *reading;
        else (*fWords)[key] = *reading;
    }
}

WideString RubyUserDictionary::ListText() const {
    WideString text;
    const WideString tab(u"\t"), cr(u"\r");
    if (fCharacters)
        for (const auto& [c, reading] : *fCharacters) text.Append(CharacterText(c)).Append(tab).Append(reading).Append(cr);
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
    for (auto word = fWords->rbegin(); word != fWords->rend(); ++word) {
        ResetFindChangeOptions();
        // A failing search is passed over: the next word is searched all the same.
        TextFindAllInRange(matches, word->first, model, range, paraStyle, charStyle, 0, 1, 1, 1, 1, 0, 0, 1, 0, 1);
    }
    ResetFindChangeOptions();
}
