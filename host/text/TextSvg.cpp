// Pictures of a document (SVG, PDF) show each text frame's composed lines,
// its table cells' lines and the cells' boxes; the SVG draws the text
// through the text drawing, so that it shows the adornments too.
#include "host/core/InterfacePtr.h"
#include "host/document/detail/Scene.h"
#include "host/document/detail/SvgWriter.h"
#include "host/text/ITextFrame.h"
#include "host/text/ITextModel.h"
#include "host/text/detail/StoryComposition.h"
#include "host/text/detail/TextRuns.h"

namespace {

SceneFrameContent FrameContent(const UIDRef& item) {
    SceneFrameContent out;
    UID frameUID = TextFrames::GetTextFrameUID(item);
    InterfacePtr<ITextFrameColumn> frame{Instantiate<ITextFrameColumn>({item.GetDataBase(), frameUID})};
    InterfacePtr<ITextModel> model(frame ? frame->QueryTextModel() : nullptr);
    if (!model) return out;
    StoryCompositionRef c = ComposeStory({item.GetDataBase(), frame->GetStoryUID()});
    for (size_t i = 0; i < c->lines.size(); ++i) {
        const ComposedLine& l = c->lines[i];
        if (l.frame != frameUID) continue;
        std::u16string text;
        WideString shown = model->GetText(l.start, l.span);
        // Line ends take no room; an anchor shows its object, not itself.
        for (char16_t u : shown.view())
            if (u != kTextChar_CR && u != kTextChar_LF && u != kTextChar_ObjectReplacement) text += u;
        // Trailing blanks hang outside the composed width.
        while (!text.empty() && text.back() == u' ') text.pop_back();
        out.lines.push_back({WideString(text), PMPoint(l.bounds.Left(), l.baseline), c->sizes[i], l.width});
    }
    for (const ComposedCell& cell : c->cells)
        if (cell.frame == frameUID) out.cells.push_back(cell.box);
    return out;
}

struct Install {
    Install() {
        SetFrameContentSource(FrameContent);
        SetSvgTextDrawer(DrawFrameText);
    }
} gInstall;

}  // namespace
