#pragma once
// How topics are compared, ordered and grouped.
#include <string>

#include "host/index/IIndexTopics.h"

namespace topicorder {

// The text a level sorts by: its sort text, or its display text when that is empty.
inline const WideString& Key(const TopicLevel& level) { return level.sort.IsEmpty() ? level.display : level.sort; }

// Letters without case: a-z as A-Z.
inline std::u16string Folded(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out)
        if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
    return out;
}

// Below zero when a goes before b: by the key without case, then as written,
// then by display and sort text, so that only levels of equal display and
// sort text compare equal.
inline int Compare(const TopicLevel& a, const TopicLevel& b) {
    auto sign = [](auto order) { return order < 0 ? -1 : order > 0 ? 1 : 0; };
    if (int c = sign(Folded(Key(a).view()) <=> Folded(Key(b).view()))) return c;
    if (int c = sign(Key(a) <=> Key(b))) return c;
    if (int c = sign(a.display <=> b.display)) return c;
    return sign(a.sort <=> b.sort);
}

inline bool SameTopic(const TopicLevel& a, const TopicLevel& b) { return a.display == b.display && a.sort == b.sort; }

// The group of a top-level topic: the first character of its key, letters in upper case.
inline WideString GroupName(const TopicLevel& level) {
    const std::u16string folded = Folded(Key(level).view());
    WideString name;
    if (!folded.empty()) name.Append(WideString(folded).CodePointAt(0));
    return name;
}

// An entry the index can hold: one to four levels, each with a display text.
inline bool IsValidEntry(const TopicEntry& entry) {
    if (entry.numLevels < 1 || entry.numLevels > kMaxTopicLevels) return false;
    for (int16_t i = 0; i < entry.numLevels; ++i)
        if (entry.levels[i].display.IsEmpty()) return false;
    return true;
}

}  // namespace topicorder
