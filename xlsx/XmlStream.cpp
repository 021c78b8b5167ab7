#include "xlsx/XmlStream.h"

#include <expat.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace xlsx {

struct XmlStream::Parser {
    XML_Parser parser = nullptr;
    XmlHandler* handler = nullptr;
    bool failed = false;

    void Stop() {
        failed = true;
        XML_StopParser(parser, XML_FALSE);
    }
};

const char* AttributeValue(const char** attributes, std::string_view name) {
    for (const char** a = attributes; a && a[0]; a += 2)
        if (name == a[0]) return a[1];
    return nullptr;
}

XmlStream::XmlStream(XmlHandler& handler) : fParser(std::make_unique<Parser>()) {
    fParser->handler = &handler;
    fParser->parser = XML_ParserCreate(nullptr);
    if (!fParser->parser) {
        fParser->failed = true;
        return;
    }
    XML_SetUserData(fParser->parser, fParser.get());
    // Nothing more is handed on once the parse fails or a handler stops it.
    XML_SetElementHandler(
        fParser->parser,
        [](void* data, const XML_Char* name, const XML_Char** attributes) {
            auto& p = *static_cast<Parser*>(data);
            if (!p.failed && !p.handler->Start(name, attributes)) p.Stop();
        },
        [](void* data, const XML_Char*) {
            auto& p = *static_cast<Parser*>(data);
            if (!p.failed && !p.handler->End()) p.Stop();
        });
    XML_SetCharacterDataHandler(fParser->parser, [](void* data, const XML_Char* text, int length) {
        auto& p = *static_cast<Parser*>(data);
        if (!p.failed && !p.handler->Text(std::string_view(text, static_cast<std::size_t>(length)))) p.Stop();
    });
    XML_SetStartDoctypeDeclHandler(fParser->parser, [](void* data, const XML_Char*, const XML_Char*, const XML_Char*,
                                                       int) { static_cast<Parser*>(data)->Stop(); });
}

XmlStream::~XmlStream() {
    if (fParser->parser) XML_ParserFree(fParser->parser);
}

bool XmlStream::Feed(std::string_view bytes, bool last) {
    Parser& p = *fParser;
    do {
        if (p.failed) return false;
        const std::size_t n = std::min<std::size_t>(bytes.size(), INT_MAX);
        const bool final = last && n == bytes.size();
        if (XML_Parse(p.parser, bytes.data(), static_cast<int>(n), final) != XML_STATUS_OK) p.failed = true;
        bytes.remove_prefix(n);
    } while (!bytes.empty());
    return !p.failed;
}

}  // namespace xlsx
