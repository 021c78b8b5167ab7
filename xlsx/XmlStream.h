#pragma once
// XML read as it streams in (expat), for the parts that are too large to be
// kept whole: tags and character data in document order, each handed on as
// it comes. A document type declaration is refused: no part of a package
// has one, and it is where entity expansion would come from.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace xlsx {

// Elements open at once: a worksheet nests about ten deep; the parsers of
// the kept parts and the row probe stop at the same depth.
inline constexpr std::size_t kMaxXmlDepth = 100;
// Bytes of one token (a tag with its attributes, a comment, a processing
// instruction); character data comes in pieces and is not one.
inline constexpr std::size_t kMaxXmlTokenBytes = std::size_t{1} << 20;

// What a streaming parse hands on; each answer false stops the parse.
class XmlHandler {
public:
    virtual ~XmlHandler() = default;
    // `attributes` holds name and value in turn, ending in null.
    virtual bool Start(std::string_view name, const char** attributes) = 0;
    virtual bool End() = 0;
    // Character data of the innermost open element, in pieces, entities and
    // references replaced; always well-formed UTF-8.
    virtual bool Text(std::string_view text) = 0;
};

// The value of the named attribute, null when it is absent.
const char* AttributeValue(const char** attributes, std::string_view name);

// Why a parse stopped.
enum class XmlFault {
    None,
    Malformed,      // not well-formed (UTF-8 included), or a document type declaration
    TooDeep,        // more than kMaxXmlDepth elements open at once
    TokenTooLarge,  // a token of more than kMaxXmlTokenBytes
    Stopped,        // a handler answered false
};

class XmlStream {
public:
    explicit XmlStream(XmlHandler& handler);
    ~XmlStream();
    XmlStream(const XmlStream&) = delete;
    XmlStream& operator=(const XmlStream&) = delete;

    // The next bytes of the document, the last call with `last`; false once
    // the parse has stopped (Fault tells why). The bytes of an unfinished
    // token are held until at least as many more have come, so that the
    // parser, which scans such a token from its start each time it is
    // handed more, scans each byte a bounded number of times.
    bool Feed(std::string_view bytes, bool last);
    XmlFault Fault() const;
    // The bytes expat has had to scan so far: those handed on, and the
    // unfinished token's again each time more follow it.
    std::uint64_t Scanned() const;

private:
    struct Parser;
    std::unique_ptr<Parser> fParser;
};

}  // namespace xlsx
