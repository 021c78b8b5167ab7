#pragma once
// For one run of a list: what each story searched may hold, so that a pair
// whose find text cannot stand in a story passes it without a search. A
// story's keys are read once; after a change only single characters are
// checked, until a search finds nothing, which is when reading the story
// again costs no more than the search did.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "brindlemax/texttools/findchange/ListFilePairs.h"
#include "brindlemax/texttools/findchange/MatchKeys.h"
#include "host/base/UIDRef.h"

class ITextModel;

class StoryFilters {
public:
    StoryFilters(const ListFilePairs& pairs, bool grep);

    // True when the pair's find text cannot be found in the story.
    bool Skip(ITextModel* story, size_t pair);
    // After the pair was searched for in the story: whether it changed the text.
    void Searched(ITextModel* story, size_t pair, bool changed);
    // The story is done with: its keys go.
    void Forget(ITextModel* story);

private:
    struct Story {
        std::unique_ptr<matchkeys::TextKeys> keys;
        bool missed = false;  // a search found nothing since the keys stopped being exact
    };
    std::u32string_view KeysOf(size_t pair) const;

    const ListFilePairs& fPairs;
    bool fGrep;
    std::u32string fKeys;         // each pair's find keys end to end; none for a find that is always searched
    std::vector<uint32_t> fEnds;  // where each pair's keys end in fKeys
    std::map<std::pair<const void*, UID>, Story> fStories;
};
