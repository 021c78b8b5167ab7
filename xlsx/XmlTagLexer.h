#pragma once
// A lenient scan of XML markup, a byte at a time, for readers that need its
// elements only: it says where each start, empty and end tag ends, with its
// name, and passes over character data, attribute values, comments, CDATA
// sections and processing instructions. A declaration (<!DOCTYPE ...>) ends
// at its first '>', as the tree parser takes it. What cannot be markup (a
// stray '<', an empty or overlong name) is Bad; nothing else is checked.
#include <cstddef>
#include <string>

namespace xlsx {

class XmlTagLexer {
public:
    enum class Tag { None, Start, Empty, End, Bad };
    // The tag that this byte ends, if any; after Bad the scan is over.
    Tag Step(char c);
    // The name of the tag just ended, and the offset of its '<' among the
    // bytes stepped over.
    const std::string& Name() const { return fName; }
    std::size_t TagStart() const { return fTagStart; }

    static constexpr std::size_t kMaxNameBytes = 256;

private:
    enum class Lex {
        Text,
        Open,
        Bang,
        Comment,
        CData,
        Unknown,
        Instruction,
        StartName,
        InTag,
        Quoted,
        EmptyTagEnd,
        EndName,
        EndTail
    };

    // Back to character data after a tag.
    Tag Ended(Tag tag) {
        fLex = Lex::Text;
        return tag;
    }

    Lex fLex = Lex::Text;
    std::size_t fOffset = 0, fTagStart = 0;
    std::string fName;
    std::string fBang;
    char fQuote = 0;
    int fRun = 0;  // closing characters seen so far ("--", "]]", "?")
};

}  // namespace xlsx
