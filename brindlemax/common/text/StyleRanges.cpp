// The text of a span, and the pieces of a story that carry given styles: one
// strand query per style run and one paragraph lookup per paragraph; no
// character is read.
#include <algorithm>

#include "brindlemax/common/text/TextRanges.h"
#include "host/core/InterfacePtr.h"
#include "host/text/ITextModel.h"

namespace {

bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// What the collectors read of a story; each is null when the story lacks it.
struct StoryParts {
    explicit StoryParts(const ITextModel* model)
        : frames(model, IID_IFRAMELIST),
          scanner(model, IID_ITEXTSCANNER),
          chars(model ? static_cast<IAttributeStrand*>(model->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND))
                      : nullptr),
          paras(model ? static_cast<IAttributeStrand*>(model->QueryStrand(kParaAttrStrandBoss, IID_IATTRIBUTESTRAND))
                      : nullptr),
          length(model ? model->TotalLength() : 0) {}
    InterfacePtr<IFrameList> frames;
    InterfacePtr<ITextScanner> scanner;
    InterfacePtr<IAttributeStrand> chars;
    InterfacePtr<IAttributeStrand> paras;
    int32_t length;
};

// A character piece joins the list's last range where it ends, else is appended when not empty.
void AddCharPiece(K2Vector<RangeData>& list, int32_t start, int32_t end) {
    if (!list.empty() && list.back().end == start)
        list.back().end = std::max(list.back().end, end);
    else if (end > start)
        list.emplace_back(start, end);
}

// The paragraph around pos: its start and length; false when the walk must stop
// (a length below 1, or a paragraph that does not lead past pos).
bool ParagraphAt(const StoryParts& story, int32_t pos, int32_t& start, int32_t& length) {
    length = 0;
    start = story.scanner->GetParagraphStart(pos, &length);
    return length >= 1 && start + length > pos;
}

// The character pass over [a, b): the pieces whose character style is `style`.
void CharPass(const StoryParts& story, int32_t a, int32_t b, UID style, K2Vector<RangeData>& list) {
    b = std::min(b, story.length);
    for (int32_t pos = std::max(a, 0); pos < b;) {
        int32_t start = 0, length = 0;
        if (!ParagraphAt(story, pos, start, length)) return;
        const int32_t limit = std::min(b, start + length - 1);
        while (pos < limit) {
            int32_t count = 0;
            const UID at = story.chars->GetStyleUID(pos, &count);
            if (count < 1) return;
            if (at == style) AddCharPiece(list, pos, std::min(pos + count, limit));
            pos += count;
        }
        pos = start + length;
    }
}

// The paragraph pass over [a, b): each paragraph with `style`, from a (or its
// start) to its end mark (or b), appended when not empty.
void ParaPass(const StoryParts& story, int32_t a, int32_t b, UID style, K2Vector<RangeData>& list) {
    b = std::min(b, story.length);
    for (int32_t pos = std::max(a, 0); pos < b;) {
        int32_t start = 0, length = 0, count = 0;
        if (!ParagraphAt(story, pos, start, length)) return;
        const UID at = story.paras->GetStyleUID(pos, &count);
        if (count < 1) return;
        const int32_t end = std::min(start + length - 1, b);
        if (at == style && end > pos) list.emplace_back(pos, end);
        pos = start + length;
    }
}

}  // namespace

WideString GetTextSpan(const ITextModel* model, int32_t start, int32_t count) {
    if (!model || count < 1) return WideString();
    if (start < 0) {
        count += start;
        start = 0;
    }
    if (count < 1) return WideString();
    // One unit more, so that a pair starting at the last index comes whole.
    WideString text = model->GetText(start, count + 1);
    std::u16string& units = text.str();
    size_t n = std::min(units.size(), size_t(count));
    if (n > 0 && n < units.size() && IsHighSurrogate(units[n - 1]) && IsLowSurrogate(units[n])) ++n;
    units.resize(n);
    return text;
}

WideString GetRangeText(const ITextModel* model, const RangeData& range) {
    return GetTextSpan(model, range.start, range.end - range.start);
}

void FindCharStyleRanges(const ITextModel* model, const RangeData& range, UID charStyle, K2Vector<RangeData>& list) {
    const StoryParts story(model);
    if (story.frames && story.scanner && story.chars) CharPass(story, range.start, range.end, charStyle, list);
}

void FindStoryCharStyleRanges(const ITextModel* model, UID charStyle, K2Vector<RangeData>& list) {
    FindCharStyleRanges(model, RangeData(0, model ? model->TotalLength() : 0), charStyle, list);
}

void FindParaStyleRanges(const ITextModel* model, const RangeData& range, UID paraStyle, K2Vector<RangeData>& list) {
    const StoryParts story(model);
    if (story.frames && story.scanner && story.paras) ParaPass(story, range.start, range.end, paraStyle, list);
}

void FindStoryParaStyleRanges(const ITextModel* model, UID paraStyle, K2Vector<RangeData>& list) {
    FindParaStyleRanges(model, RangeData(0, model ? model->TotalLength() : 0), paraStyle, list);
}

void FindStyleRanges(const ITextModel* model, const RangeData& range, UID charStyle, UID paraStyle,
                     K2Vector<RangeData>& list) {
    const StoryParts story(model);
    if (!story.frames || !story.scanner || !story.chars || !story.paras) return;
    K2Vector<RangeData> paragraphs;
    ParaPass(story, range.start, range.end, paraStyle, paragraphs);
    for (const RangeData& p : paragraphs) CharPass(story, p.start, p.end, charStyle, list);
}

void FindStoryStyleRanges(const ITextModel* model, UID charStyle, UID paraStyle, K2Vector<RangeData>& list) {
    FindStyleRanges(model, RangeData(0, model ? model->TotalLength() : 0), charStyle, paraStyle, list);
}
