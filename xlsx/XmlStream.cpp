#include "xlsx/XmlStream.h"

#include <expat.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace xlsx {

struct XmlStream::Parser {
    XML_Parser parser = nullptr;
    XmlHandler* handler = nullptr;
    XmlFault fault = XmlFault::None;
    std::size_t depth = 0;
    // Bytes handed to expat, and where the last event it reported ended:
    // what lies between is the token it has not finished.
    std::uint64_t given = 0, eventEnd = 0;
    std::string held;  // bytes not yet handed on
    std::uint64_t scanned = 0;

    void Stop(XmlFault why) {
        if (fault == XmlFault::None) fault = why;
        XML_StopParser(parser, XML_FALSE);
    }
    // Every event comes through here first; false once the parse has stopped.
    // Character data and blanks come as far as the bytes handed on reach,
    // so only markup makes a token.
    bool Event(bool markup) {
        if (fault != XmlFault::None) return false;
        const std::uint64_t count = std::uint64_t(XML_GetCurrentByteCount(parser));
        if (markup && count > kMaxXmlTokenBytes) {
            Stop(XmlFault::TokenTooLarge);
            return false;
        }
        eventEnd = std::uint64_t(XML_GetCurrentByteIndex(parser)) + count;
        return true;
    }
    std::uint64_t Unfinished() const { return given - std::min(eventEnd, given); }
    void Give(std::string_view bytes, bool last) {
        scanned += Unfinished() + bytes.size();
        do {
            const std::size_t n = std::min<std::size_t>(bytes.size(), INT_MAX);
            const bool final = last && n == bytes.size();
            given += n;
            if (XML_Parse(parser, bytes.data(), static_cast<int>(n), final) != XML_STATUS_OK && fault == XmlFault::None)
                fault = XmlFault::Malformed;
            bytes.remove_prefix(n);
        } while (fault == XmlFault::None && !bytes.empty());
        if (fault == XmlFault::None && Unfinished() > kMaxXmlTokenBytes) fault = XmlFault::TokenTooLarge;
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
        fParser->fault = XmlFault::Malformed;
        return;
    }
    XML_SetUserData(fParser->parser, fParser.get());
    // Nothing more is handed on once the parse fails or a handler stops it.
    XML_SetElementHandler(
        fParser->parser,
        [](void* data, const XML_Char* name, const XML_Char** attributes) {
            auto& p = *static_cast<Parser*>(data);
            if (!p.Event(true)) return;
            if (++p.depth > kMaxXmlDepth)
                p.Stop(XmlFault::TooDeep);
            else if (!p.handler->Start(name, attributes))
                p.Stop(XmlFault::Stopped);
        },
        [](void* data, const XML_Char*) {
            auto& p = *static_cast<Parser*>(data);
            if (!p.Event(true)) return;
            --p.depth;
            if (!p.handler->End()) p.Stop(XmlFault::Stopped);
        });
    XML_SetCharacterDataHandler(fParser->parser, [](void* data, const XML_Char* text, int length) {
        auto& p = *static_cast<Parser*>(data);
        if (p.Event(false) && !p.handler->Text(std::string_view(text, static_cast<std::size_t>(length))))
            p.Stop(XmlFault::Stopped);
    });
    // Comments, processing instructions and the rest: only their size and
    // where they end are of interest. Entities are still expanded.
    XML_SetDefaultHandlerExpand(fParser->parser, [](void* data, const XML_Char* text, int length) {
        static_cast<Parser*>(data)->Event(length > 0 && text[0] == '<');
    });
    XML_SetStartDoctypeDeclHandler(fParser->parser, [](void* data, const XML_Char*, const XML_Char*, const XML_Char*,
                                                       int) { static_cast<Parser*>(data)->Stop(XmlFault::Malformed); });
}

XmlStream::~XmlStream() {
    if (fParser->parser) XML_ParserFree(fParser->parser);
}

bool XmlStream::Feed(std::string_view bytes, bool last) {
    Parser& p = *fParser;
    if (p.fault != XmlFault::None) return false;
    // Handed on once the new bytes are at least as many as those of the
    // unfinished token, which expat will scan again.
    if (p.held.empty() && (last || bytes.size() >= p.Unfinished())) {
        p.Give(bytes, last);
    } else {
        p.held.append(bytes);
        if (last || p.held.size() >= p.Unfinished()) {
            p.Give(p.held, last);
            p.held.clear();
        }
    }
    return p.fault == XmlFault::None;
}

XmlFault XmlStream::Fault() const { return fParser->fault; }

std::uint64_t XmlStream::Scanned() const { return fParser->scanned; }

}  // namespace xlsx
