#pragma once
// XML read as it streams in (expat), for the parts that are too large to be
// kept whole: tags and character data in document order, each handed on as
// it comes. A document type declaration is refused: no part of a package
// has one, and it is where entity expansion would come from.
#include <cstddef>
#include <memory>
#include <string_view>

namespace xlsx {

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

class XmlStream {
public:
    explicit XmlStream(XmlHandler& handler);
    ~XmlStream();
    XmlStream(const XmlStream&) = delete;
    XmlStream& operator=(const XmlStream&) = delete;

    // The next bytes of the document, the last call with `last`; false once
    // the document is malformed (UTF-8 included) or a handler stopped it.
    bool Feed(std::string_view bytes, bool last);

private:
    struct Parser;
    std::unique_ptr<Parser> fParser;
};

}  // namespace xlsx
