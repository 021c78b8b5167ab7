#pragma once
// What a data-merge run works on: for each pair of the list, the lines of its
// value file and the page items of its name. Each value file is read once and
// the document is walked once, however many pairs name the same file or the
// same items.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "brindlemax/common/text/ListFileDecoding.h"
#include "brindlemax/texttools/findchange/ListFilePairs.h"
#include "host/base/UIDList.h"
#include "host/strings/IDFile.h"
#include "host/strings/PMString.h"

class MergeSources {
public:
    // The pairs' value paths are read from the list file's folder; the pairs
    // are kept by reference and must outlive this.
    MergeSources(const ListFilePairs& pairs, const IDFile& listFolder);

    // Reads the value files and finds the items of the names. False when a
    // value file cannot be read or holds no value, with a message that names
    // it and says why (and the others, up to a few).
    bool Read(PMString& error);

    size_t ValueCount(size_t pair) const;
    std::u16string_view Value(size_t pair, size_t k) const;
    // Where the pair's value file lies: a relative value starts there.
    IDFile ValueFolder(size_t pair) const;
    const UIDList& Items(size_t pair) const;

private:
    const listfile::PackedLines& FileOf(size_t pair) const;

    const ListFilePairs& fPairs;
    IDFile fListFolder;
    std::vector<listfile::PackedLines> fFiles;
    std::unordered_map<std::u16string_view, uint32_t> fFileOf;  // a value path as the list writes it -> fFiles
    std::unordered_map<std::u16string_view, UIDList> fItems;    // a name -> its items
};

// A path as the file that names it reads it: a relative one from that file's folder.
IDFile FromFolder(const IDFile& folder, std::u16string_view path);
