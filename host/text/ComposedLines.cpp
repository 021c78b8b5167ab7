// The composed-line strand: composition made when asked, never kept, so that
// it always follows the text, the frames and a roll-back.
#include "host/core/CPMUnknown.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/IDataBase.h"
#include "host/text/detail/Composition.h"
#include "host/text/ITextFrame.h"
#include "host/text/ITextModel.h"
#include "host/text/detail/StoryComposition.h"

namespace {

class LineIterator final : public ComposedLineIterator {
public:
    LineIterator(const UIDRef& story, int32_t index) : fStory(story) {
        StoryComposition c = ComposeStory(fStory);
        fNext = -1;
        for (size_t i = 0; i < c.lines.size(); ++i)
            if (index >= c.lines[i].start && index < c.lines[i].start + c.lines[i].span) fNext = int32_t(i);
    }
    bool Next(ComposedLine* line) override {
        if (fNext < 0) return false;
        StoryComposition c = ComposeStory(fStory);
        if (size_t(fNext) >= c.lines.size()) return false;
        if (line) *line = c.lines[size_t(fNext)];
        ++fNext;
        return true;
    }

private:
    UIDRef fStory;
    int32_t fNext;
};

class ComposedLines : public CPMUnknown<IComposedLines> {
public:
    using InterfaceType = IComposedLines;
    using CPMUnknown::CPMUnknown;
    std::vector<ComposedLine> GetLines() const override { return ComposeStory(GetUIDRef(this)).lines; }
    ComposedLineIterator* NewLineIterator(int32_t index) const override {
        return new LineIterator(GetUIDRef(this), index);
    }
    int32_t GetOversetStart() const override { return ComposeStory(GetUIDRef(this)).oversetStart; }
};

HOST_IMPLEMENTATION(ComposedLines, kComposedLinesImpl);

}  // namespace

StoryComposition ComposeStory(const UIDRef& story, UID frame, const PMRect& box) {
    StoryComposition out;
    InterfacePtr<ITextModel> model{Instantiate<ITextModel>(story)};
    InterfacePtr<IFrameList> frames{Instantiate<IFrameList>(story)};
    InterfacePtr<ITextScanner> scanner{Instantiate<ITextScanner>(story)};
    if (!model || !frames) return out;
    std::vector<ComposeFrameBox> boxes;
    for (int32_t i = 0; i < frames->GetFrameCount(); ++i) {
        out.frames.push_back(frames->GetNthFrameUID(i));
        UID f = frames->GetNthFrameUID(i);
        boxes.push_back({f == frame ? box : TextFrames::GetFrameBox({story.GetDataBase(), f})});
    }
    WideString text = model->GetText(0, model->GetPrimaryStoryThreadSpan());
    std::vector<double> sizes(size_t(text.Length()), 12.0);
    for (int32_t i = 0; scanner && i < text.Length(); ++i) {
        auto v = scanner->GetAttributeAt(kTextAttrPointSizeBoss, i);
        if (v && std::holds_alternative<double>(*v) && std::get<double>(*v) > 0) sizes[size_t(i)] = std::get<double>(*v);
    }
    ComposeResult r = ComposeText(text.view(), [&](int32_t i) { return sizes[size_t(i)]; }, boxes);
    for (const ComposeLine& l : r.lines)
        out.lines.push_back({l.start, l.span, out.frames[size_t(l.frame)], l.bounds, l.baseline, l.width});
    out.spans = r.frames;
    out.oversetStart = r.oversetStart;
    for (const ComposeLine& l : r.lines) out.sizes.push_back(sizes[size_t(l.start)]);
    return out;
}
