// The host's plain text buffer: a searchable text without a document.
#include "host/find/detail/TextBuffer.h"

#include <algorithm>

#include "host/core/CPMUnknown.h"
#include "host/core/detail/Host.h"
#include "host/core/detail/ObjectModel.h"

namespace {

// Keeps a searchable text as one UTF-16 string with two style lists beside it, one entry per
// character. The lists are either both empty or both as long as the text; SetStyles creates them
// and Replace rebuilds them together with the string, so the lengths stay equal. NewTextBuffer
// creates the object through the current host and fills in the text. The other free functions take
// the interface and reach the concrete class through Concrete.
class TextBuffer : public CPMUnknown<ITextSource> {
public:
    using InterfaceType = ITextSource;
    using CPMUnknown::CPMUnknown;

    std::u16string_view GetText() const override { return fText; }
    UIDRef GetStoryRef() const override { return kInvalidUIDRef; }
    bool CarriesStyles(int32_t start, int32_t end, UID para, UID chr) const override {
        const int32_t length = int32_t(fText.size());
        if (start == end) {
            if (length == 0) return para == kInvalidUID && chr == kInvalidUID;
            // An empty range at the end has no character of its own: at index 5 of a
            // five-character text, character 4 is tested.
            start = std::min(start, length - 1);
            end = start + 1;
        }
        for (int32_t i = std::max(start, 0); i < std::min(end, length); ++i) {
            if (para != kInvalidUID && StyleAt(fPara, i) != para) return false;
            if (chr != kInvalidUID && StyleAt(fChar, i) != chr) return false;
        }
        return true;
    }
    ErrorCode Replace(const std::vector<TextReplacement>& changes) override {
        // The whole list is checked before anything changes, so a refused list leaves text and
        // styles as they were. Ranges may touch, since a start equal to the previous end passes.
        int32_t last = 0;
        for (const TextReplacement& c : changes) {
            if (c.start < last || c.end < c.start || c.end > int32_t(fText.size())) return kFailure;
            last = c.end;
        }
        // The empty range styles no character; the call is made for its side effect of creating
        // the lists, which `styled` then sees.
        for (const TextReplacement& c : changes)
            if (c.paraStyle || c.charStyle) SetStyles(0, 0, kInvalidUID, kInvalidUID);  // keeps styles from now on
        // One pass, so that many changes cost no more than one copy of the text.
        const bool styled = !fPara.empty();
        std::u16string text;
        std::vector<UID> para, chr;
        int32_t at = 0;
        // Copies the unchanged stretch from `at` up to `upTo`, with its styles. The check above
        // ensures that `upTo` is never before `at`.
        auto keep = [&](int32_t upTo) {
            text.append(fText, size_t(at), size_t(upTo - at));
            if (!styled) return;
            para.insert(para.end(), fPara.begin() + at, fPara.begin() + upTo);
            chr.insert(chr.end(), fChar.begin() + at, fChar.begin() + upTo);
        };
        // For "abcdef" with [1,3) to "X" and [4,4) to "YZ", this appends "a", "X", "d", "YZ" and
        // finally "ef", giving "aXdYZef". Indices refer to the old text throughout, so no offset
        // has to be carried along.
        for (const TextReplacement& c : changes) {
            keep(c.start);
            text += c.text;
            if (styled) {
                // New text takes the change styles, else the style of the text it replaces.
                para.insert(para.end(), c.text.size(), c.paraStyle ? c.paraStyle : Inherit(fPara, c.start));
                chr.insert(chr.end(), c.text.size(), c.charStyle ? c.charStyle : Inherit(fChar, c.start));
            }
            at = c.end;
        }
        keep(int32_t(fText.size()));
        fText = std::move(text);
        if (styled) {
            fPara = std::move(para);
            fChar = std::move(chr);
        }
        return kSuccess;
    }

    // Overwrites both styles of the clipped range, so passing kInvalidUID for one of them clears
    // it.
    void SetStyles(int32_t start, int32_t end, UID p, UID c) {
        if (fPara.empty()) {
            fPara.assign(fText.size(), kInvalidUID);
            fChar.assign(fText.size(), kInvalidUID);
        }
        for (int32_t i = std::max(start, 0); i < std::min(end, int32_t(fText.size())); ++i) {
            fPara[size_t(i)] = p;
            fChar[size_t(i)] = c;
        }
    }
    UID ParaAt(int32_t i) const { return StyleAt(fPara, i); }
    UID CharAt(int32_t i) const { return StyleAt(fChar, i); }

    std::u16string fText;

private:
    static UID StyleAt(const std::vector<UID>& styles, int32_t i) {
        return i >= 0 && size_t(i) < styles.size() ? styles[size_t(i)] : kInvalidUID;
    }
    // Text inserted at the very end takes the last character's style; with no styles the index
    // falls outside the list and gives kInvalidUID.
    static UID Inherit(const std::vector<UID>& styles, int32_t i) {
        return StyleAt(styles, i < int32_t(styles.size()) ? i : i - 1);
    }
    // One style per character, empty until a style is set.
    std::vector<UID> fPara, fChar;
};

HOST_IMPLEMENTATION(TextBuffer, kTextBufferImpl);
HostClassAddIn gTextBuffer(kTextBufferBoss, "kTextBufferBoss", {{IID_ITEXTSOURCE, kTextBufferImpl}});

TextBuffer* Concrete(const ITextSource* source) {
    // Null for any other kind of ITextSource, which makes the style setter do nothing and the
    // getters answer kInvalidUID.
    return const_cast<TextBuffer*>(dynamic_cast<const TextBuffer*>(source));
}

}  // namespace

ITextSource* NewTextBuffer(std::u16string text) {
    Host* host = Host::Current();
    IPMUnknown* boss = host ? host->Model().CreateObject(kTextBufferBoss) : nullptr;
    if (!boss) return nullptr;
    auto* source = static_cast<ITextSource*>(boss->QueryInterface(IID_ITEXTSOURCE));
    // The queried interface holds its own reference, so releasing the creation reference leaves
    // the caller with one.
    boss->Release();
    if (TextBuffer* b = Concrete(source)) b->fText = std::move(text);
    return source;
}

void SetTextBufferStyles(ITextSource* buffer, int32_t start, int32_t end, UID para, UID chr) {
    if (TextBuffer* b = Concrete(buffer)) b->SetStyles(start, end, para, chr);
}

UID TextBufferParaStyleAt(const ITextSource* buffer, int32_t index) {
    TextBuffer* b = Concrete(buffer);
    return b ? b->ParaAt(index) : kInvalidUID;
}

UID TextBufferCharStyleAt(const ITextSource* buffer, int32_t index) {
    TextBuffer* b = Concrete(buffer);
    return b ? b->CharAt(index) : kInvalidUID;
}
