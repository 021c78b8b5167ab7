// SVG shows each text frame's composed lines.
#include "host/core/InterfacePtr.h"
#include "host/document/detail/SvgWriter.h"
#include "host/text/ITextFrame.h"
#include "host/text/ITextModel.h"
#include "host/text/detail/StoryComposition.h"

namespace {

std::vector<SvgTextLine> FrameLines(const UIDRef& item) {
    std::vector<SvgTextLine> out;
    UID frameUID = TextFrames::GetTextFrameUID(item);
    InterfacePtr<ITextFrameColumn> frame{Instantiate<ITextFrameColumn>({item.GetDataBase(), frameUID})};
    InterfacePtr<ITextModel> model(frame ? frame->QueryTextModel() : nullptr);
    if (!model) return out;
    StoryComposition c = ComposeStory({item.GetDataBase(), frame->GetStoryUID()});
    for (size_t i = 0; i < c.lines.size(); ++i) {
        const ComposedLine& l = c.lines[i];
        if (l.frame != frameUID) continue;
        std::u16string text;
        WideString shown = model->GetText(l.start, l.span);
        for (char16_t u : shown.view())
            if (u != kTextChar_CR && u != kTextChar_LF) text += u;
        // Trailing blanks hang outside the composed width.
        while (!text.empty() && text.back() == u' ') text.pop_back();
        out.push_back({WideString(text), PMPoint(l.bounds.Left(), l.baseline), c.sizes[i], l.width});
    }
    return out;
}

struct Install {
    Install() { SetSvgTextSource(FrameLines); }
} gInstall;

}  // namespace
