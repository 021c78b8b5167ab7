#pragma once
// Where ruby readings come from: the ruby panel's user dictionary (character
// and word entries imported from list files) and the reading table
// (ILexorinData). The dictionary lives in the panel's memory only.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "brindlemax/annotation/ruby/ReadingEntries.h"
#include "brindlemax/annotation/ruby/WordMatcher.h"
#include "host/base/IDs.h"
#include "host/base/K2Vector.h"
#include "host/base/SelectionTypes.h"
#include "host/base/UIDRef.h"
#include "host/strings/WideString.h"

class ILexorinData;
class ITextModel;

// The reading radios of the panel: 0 pinyin, 1 capitalised pinyin, 2 upper-case
// pinyin, 3 zhuyin; any other kind reads as the empty string.
using ReadingKind = int32_t;

// The characters that get readings: U+4E00..U+9FA5, the reading table's rows.
inline bool IsRubyCJK(uint32_t c) { return c >= 0x4E00 && c <= 0x9FA5; }

// Whether a character outside the table stands as its own reading.
bool IsKeptCharacter(uint32_t c, bool16 keepLetters, bool16 keepNumbers, bool16 keepPunctuation);

class RubyUserDictionary {
public:
    // Both maps are absent until the first import and after Clear.
    bool16 HasCharacterMap() const { return fCharacters.has_value(); }
    // Makes both maps, empty, where absent.
    void MakeMaps();
    void ClearCharacterMap() {
        fCharacters.reset();
        fCodePoints = {};
    }
    void ClearWordMap() {
        fWords.reset();
        fMatcher = WordMatcher();
    }
    // The entries of the lines of one import, taken as the lines come: each
    // line's key and reading (its first two items between tabs); a key of
    // one character is a character entry, a longer one a word entry; a line
    // without a key or with no or an empty reading is passed over.
    class Import {
    public:
        void AddLine(std::u16string_view line);

    private:
        friend class RubyUserDictionary;
        ReadingEntries::Batch fCharacters, fWords;
    };
    // Adds an import's entries to the maps (made when absent), each replacing
    // the entry of the same key, a later line an earlier one.
    void Add(Import import);
    // The same for lines in a list.
    void AddLines(const K2Vector<WideString>& lines);
    // Every character entry in code-point order, then every word in word
    // order: key, tab, reading and a CR each.
    WideString ListText() const;

    // A CJK character's reading: the character map's, else the table's of the kind.
    WideString GetCharReading(ILexorinData* data, uint32_t c, ReadingKind kind) const;
    // A character's reading: a CJK character's reading, else the character
    // itself when a keep option admits it, else empty.
    WideString GetReadingOf(uint32_t c, ReadingKind kind, ILexorinData* data, bool16 keepLetters, bool16 keepNumbers,
                            bool16 keepPunctuation) const;
    // The reading of the character at the index, as GetReadingOf gives it.
    WideString GetCharReadingAt(const ITextModel* model, int32_t index, ReadingKind kind, ILexorinData* data,
                                bool16 keepLetters, bool16 keepNumbers, bool16 keepPunctuation) const;
    // The word map's reading of the range's text; empty when it is no word.
    WideString GetWordReading(const ITextModel* model, const RangeData& range) const;
    // Each character's contribution (as GetReadingOf) followed by one
    // blank, except the last character's.
    WideString GetGroupReading(const ITextModel* model, const RangeData& range, ReadingKind kind, ILexorinData* data,
                               bool16 keepLetters, bool16 keepNumbers, bool16 keepPunctuation) const;
    // Appends every literal match of every word in the range that carries both
    // styles (kInvalidUIDRef: any), words in descending order, each word's
    // matches in text order: those a plain search for the word alone finds
    // (case and width kept, hiragana and katakana alike, none across a
    // thread's end, a word's matches not overlapping). One pass over the text
    // serves every word. Without a word map nothing at all happens; with one
    // the session's find-and-change options are reset.
    void FindDictionaryWords(const ITextModel* model, const RangeData& range, K2Vector<RangeData>& matches,
                             const UIDRef& paraStyle, const UIDRef& charStyle) const;

private:
    std::optional<ReadingEntries> fCharacters;  // keys of one character, in code-point order
    std::vector<char32_t> fCodePoints;          // the character keys' code points, in the same order
    std::optional<ReadingEntries> fWords;       // in the order of their UTF-16 units
    // The words of the word map, numbered in map order.
    WordMatcher fMatcher;
};
