/*
 * Loads all that a merge run needs before the document is changed. Read must succeed first: it
 * fills the value files and then the items, and the accessors look a pair up by its path or name.
 * The map keys are views into the pair list, which must therefore not change meanwhile.
 */
#include "brindlemax/texttools/datamerge/MergeSources.h"

#include "brindlemax/common/document/NamedItems.h"
#include "brindlemax/common/text/ListFile.h"

namespace {

// How many unusable value files the message names.
constexpr size_t kNamed = 5;

// Items returns a reference, so the empty answer needs an object that outlives the call.
const UIDList kNoItems;

}  // namespace

IDFile FromFolder(const IDFile& folder, std::u16string_view path) {
    // An empty path stays empty; joined to the folder, it would name the folder itself.
    const IDFile file{WideString(std::u16string(path))};
    return file.IsEmpty() || file.GetPath().is_absolute() ? file : IDFile(folder.GetPath() / file.GetPath());
}

MergeSources::MergeSources(const ListFilePairs& pairs, const IDFile& listFolder)
    : fPairs(pairs), fListFolder(listFolder) {}

bool MergeSources::Read(PMString& error) {
    size_t unusable = 0;
    std::string named;  // the first few of them, each with why
    for (size_t i = 0; i < fPairs.size(); ++i) {
        // The index is taken before the file is added, so it names the slot filled next. A path
        // already seen is not read again.
        if (!fFileOf.try_emplace(fPairs.Second(i), uint32_t(fFiles.size())).second) continue;
        listfile::PackedLines& values = fFiles.emplace_back();
        PMString why;
        if (ReadListFile(
                FromFolder(fListFolder, fPairs.Second(i)), "value file",
                [&](std::u16string_view value) { values.Add(value); }, &why) == ListFileRead::kRead)
            continue;
        // Lines taken before the failure are dropped, but the slot stays, which keeps later
        // indexes right.
        values = listfile::PackedLines();
        if (++unusable > kNamed) continue;
        // Sentences of one alert: a space between them, as in any text.
        named += ' ';
        named += why.GetUTF8String();
    }
    if (unusable > 0) {
        std::string text = unusable == 1 ? std::string("A value file cannot be used")
                                         : std::to_string(unusable) + " value files cannot be used";
        text += "; nothing was changed." + named;
        if (unusable > kNamed) text += " ... and " + std::to_string(unusable - kNamed) + " more.";
        error = PMString(text.c_str());
        error.SetTranslatable(false);
        return false;
    }
    // The names go in first as keys with empty lists; pairs of the same name share one entry.
    for (size_t i = 0; i < fPairs.size(); ++i) fItems.try_emplace(fPairs.First(i));
    CollectNamedItems(fItems);
    return true;
}

const listfile::PackedLines& MergeSources::FileOf(size_t pair) const { return fFiles[fFileOf.at(fPairs.Second(pair))]; }

size_t MergeSources::ValueCount(size_t pair) const { return FileOf(pair).size(); }

std::u16string_view MergeSources::Value(size_t pair, size_t k) const { return FileOf(pair)[k]; }

IDFile MergeSources::ValueFolder(size_t pair) const {
    return IDFile(FromFolder(fListFolder, fPairs.Second(pair)).GetPath().parent_path());
}

const UIDList& MergeSources::Items(size_t pair) const {
    const auto it = fItems.find(fPairs.First(pair));
    return it == fItems.end() ? kNoItems : it->second;
}
