/*
 * Tells whether a list pair can be passed over for a story because its find text cannot stand
 * there. The constructor lays out the find keys once; a caller asks Skip before a search and
 * reports the result to Searched, and Forget drops the story's entry. Both work on fStories, keyed
 * by database and UID.
 */
#include "brindlemax/texttools/findchange/StoryFilters.h"

#include "host/document/IDataBase.h"
#include "host/text/ITextModel.h"

namespace {

std::pair<const void*, UID> KeyOf(ITextModel* story) {
    const UIDRef ref = GetUIDRef(story);
    return {ref.GetDataBase(), ref.GetUID()};
}

std::unique_ptr<matchkeys::TextKeys> ReadKeys(ITextModel* story) {
    return std::make_unique<matchkeys::TextKeys>(story->GetText(0, story->TotalLength()).view());
}

}  // namespace

StoryFilters::StoryFilters(const ListFilePairs& pairs, bool grep) : fPairs(pairs), fGrep(grep) {
    fEnds.reserve(pairs.size());
    for (size_t i = 0; i < pairs.size(); ++i) {
        const std::u16string_view find = pairs.First(i);
        // A find that is not plain adds no keys, so its end repeats the one before. Key lengths 3,
        // 0, 2 give ends 3, 3, 5, and Skip never passes over the empty middle pair.
        if (matchkeys::IsPlain(find, grep)) fKeys += matchkeys::Keys(find);
        fEnds.push_back(uint32_t(fKeys.size()));
    }
}

std::u32string_view StoryFilters::KeysOf(size_t pair) const {
    const uint32_t begin = pair == 0 ? 0 : fEnds[pair - 1];
    return std::u32string_view(fKeys).substr(begin, fEnds[pair] - begin);
}

bool StoryFilters::Skip(ITextModel* story, size_t pair) {
    const std::u32string_view keys = KeysOf(pair);
    if (keys.empty() || !story) return false;
    Story& s = fStories[KeyOf(story)];
    if (!s.keys || (s.missed && !s.keys->Exact())) {
        s.keys = ReadKeys(story);
        s.missed = false;
    }
    return !s.keys->MayHold(keys);
}

void StoryFilters::Searched(ITextModel* story, size_t pair, bool changed) {
    if (!story) return;
    auto s = fStories.find(KeyOf(story));
    if (s == fStories.end() || !s->second.keys) return;
    if (!changed) {
        if (!s->second.keys->Exact()) s->second.missed = true;
        return;
    }
    // Nothing is taken out for replaced text, so keys may outlast their characters until the next
    // reading.
    s->second.keys->Add(fPairs.Second(pair));
    // A GREP change text writes these with \r, \n and \t; what its groups
    // bring in stood in the story already.
    if (fGrep) s->second.keys->Add(u"\r\n\t");
    s->second.missed = false;
}

void StoryFilters::Forget(ITextModel* story) {
    if (story) fStories.erase(KeyOf(story));
}
