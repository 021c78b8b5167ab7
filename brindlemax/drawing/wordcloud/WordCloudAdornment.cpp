// The page-item adornment that draws an item's word cloud: the first word in
// the first font family and style at 12 points, at the centre of the item,
// once for each position of the record, with the first tint, in the default
// swatch's colour.
#include <vector>

#include "brindlemax/common/document/DocumentHelpers.h"
#include "brindlemax/common/document/PageItemHelpers.h"
#include "brindlemax/drawing/wordcloud/IWordCloudData.h"
#include "host/core/Factory.h"
#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"
#include "host/document/IPageItemAdornments.h"
#include "host/fonts/IFontMgr.h"
#include "host/graphics/GraphicsData.h"
#include "host/graphics/IGraphicsPort.h"

namespace {

constexpr double kWordSize = 12;
constexpr float kWordAdvance = 1000;  // thousandths of an em

// Every path of the drawing restores the port's state when it ends.
struct SavedPortState {
    explicit SavedPortState(IGraphicsPort* port) : port(port) { port->Save(); }
    ~SavedPortState() { port->Restore(); }
    IGraphicsPort* port;
};

void DrawWordCloud(IPMUnknown* item, IGraphicsPort* port) {
    InterfacePtr<IWordCloudData> data(item, IWordCloudData::kDefaultIID);
    if (!data) return;
    const WordCloudRecord record = data->Get();
    if (!record.WordCloudOpen) return;
    if (record.WordList.empty() || record.fontnameList.empty() || record.StylenameList.empty() || !port) return;
    SavedPortState saved(port);
    SetPortColorFromSwatch(GetDefaultSwatchRef(), port);
    InterfacePtr<IFontMgr> fonts(GetExecutionContextSession(), IID_IFONTMGR);
    InterfacePtr<IPMFont> font(
        fonts ? fonts->QueryFont(PMString(record.fontnameList[0]), PMString(record.StylenameList[0])) : nullptr);
    if (!font) return;
    InterfacePtr<IFontInstance> instance(fonts->QueryFontInstance(font, PMMatrix()));
    if (!instance) return;
    if (!record.TintList.empty()) port->SetTint(record.TintList[0], 1);
    const PMRect bounds = GetItemBounds(GetUIDRef(item), 0);
    const PMPoint at((bounds.Left() + bounds.Right()) / 2, (bounds.Top() + bounds.Bottom()) / 2);
    std::vector<int32_t> glyphs;
    const WideString& word = record.WordList[0];
    for (size_t i = 0; i < size_t(word.Length());) {
        const UTF32TextChar c = word.CodePointAt(i);
        glyphs.push_back(instance->GetGlyphID(c));
        i += c.GetValue() > 0xFFFF ? 2 : 1;
    }
    const std::vector<float> advances(glyphs.size(), kWordAdvance);
    port->SelectFont(instance, PMMatrix::Scaling(kWordSize, kWordSize));
    // The positions are not used: each draws the word at the centre once more.
    for (size_t p = 0; p < record.ptlist.size(); ++p)
        port->ShowGlyphRun(at.X(), at.Y(), int32_t(glyphs.size()), glyphs.data(), advances.data(), 0, 1, nullptr);
}

// Prints and shows on screen, adds no ink, is never hit: the base's answers.
class WordCloudAdornment : public CAdornmentShape {
public:
    using CAdornmentShape::CAdornmentShape;
    int32_t GetDrawOrderBits() override { return kAfterEndShape; }
    void Draw(IPMUnknown* item, GraphicsData* data, int32_t) override {
        if (item) DrawWordCloud(item, data ? data->GetGraphicsPort() : nullptr);
    }
    // The item's bounds seen through the matrix, after going back through its inverse.
    PMRect GetPaintedBounds(const PMRect& itemBounds, const PMMatrix& matrix) override {
        PMMatrix inverse;
        if (!matrix.Invert(inverse)) return itemBounds;
        return matrix.Transform(inverse.Transform(itemBounds));
    }
};

HOST_IMPLEMENTATION(WordCloudAdornment, kBrindlemaxWordCloudAdornmentImpl);

}  // namespace
