#include "brindlemax/texttools/datamerge/MergeSources.h"

#include "brindlemax/common/document/NamedItems.h"
#include "brindlemax/common/text/ListFile.h"

namespace {

// How many unreadable value files the message names.
constexpr size_t kNamed = 5;

std::string Reason(const IDFile& file, const PMString& error) {
    std::error_code ec;
    if (!std::filesystem::exists(file.GetPath(), ec) && !ec) return "There is no such file.";
    return error.IsEmpty() ? "It cannot be read." : error.GetUTF8String();
}

const UIDList kNoItems;

}  // namespace

IDFile FromFolder(const IDFile& folder, std::u16string_view path) {
    const IDFile file{WideString(std::u16string(path))};
    return file.IsEmpty() || file.GetPath().is_absolute() ? file : IDFile(folder.GetPath() / file.GetPath());
}

MergeSources::MergeSources(const ListFilePairs& pairs, const IDFile& listFolder)
    : fPairs(pairs), fListFolder(listFolder) {}

bool MergeSources::Read(PMString& error) {
    size_t unreadable = 0;
    std::string named;  // the first few of them, each with why
    for (size_t i = 0; i < fPairs.size(); ++i) {
        if (!fFileOf.try_emplace(fPairs.Second(i), uint32_t(fFiles.size())).second) continue;
        ValueFile& v = fFiles.emplace_back();
        const IDFile file = FromFolder(fListFolder, fPairs.Second(i));
        PMString why;
        const auto line = [&](std::u16string_view text) {
            v.text += text;
            v.ends.push_back(uint32_t(v.text.size()));
        };
        if (ReadListFile(file, line, &why) == kSuccess) continue;
        v = ValueFile();
        if (++unreadable <= kNamed) named += "\r\"" + file.GetPath().string() + "\": " + Reason(file, why);
    }
    if (unreadable > 0) {
        std::string text = unreadable == 1 ? std::string("A value file cannot be read")
                                           : std::to_string(unreadable) + " value files cannot be read";
        text += "; nothing was changed." + named;
        if (unreadable > kNamed) text += "\r... and " + std::to_string(unreadable - kNamed) + " more.";
        error = PMString(text.c_str());
        error.SetTranslatable(false);
        return false;
    }
    for (size_t i = 0; i < fPairs.size(); ++i) fItems.try_emplace(fPairs.First(i));
    CollectNamedItems(fItems);
    return true;
}

const MergeSources::ValueFile& MergeSources::FileOf(size_t pair) const {
    return fFiles[fFileOf.at(fPairs.Second(pair))];
}

size_t MergeSources::ValueCount(size_t pair) const { return FileOf(pair).ends.size(); }

std::u16string_view MergeSources::Value(size_t pair, size_t k) const {
    const ValueFile& v = FileOf(pair);
    const uint32_t begin = k == 0 ? 0 : v.ends[k - 1];
    return std::u16string_view(v.text).substr(begin, v.ends[k] - begin);
}

IDFile MergeSources::ValueFolder(size_t pair) const {
    return IDFile(FromFolder(fListFolder, fPairs.Second(pair)).GetPath().parent_path());
}

const UIDList& MergeSources::Items(size_t pair) const {
    const auto it = fItems.find(fPairs.First(pair));
    return it == fItems.end() ? kNoItems : it->second;
}
