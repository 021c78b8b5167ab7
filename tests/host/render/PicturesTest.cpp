// What the SVG shows of a spread: page items and text in their swatches'
// colours, and items below a turned group where the group puts them.
#include <sstream>

#include "host/document/IDocument.h"
#include "host/document/IGraphicStyle.h"
#include "host/document/ISwatchData.h"
#include "host/document/ISwatchList.h"
#include "host/render/detail/SvgWriter.h"
#include "host/text/TextAttributes.h"
#include "tests/support/TextFixture.h"

namespace {

// The tests read the SVG as plain text and search it for exact strings, so the order of attributes
// and the format of numbers are part of what they check.
class PicturesTest : public TextDocument {
protected:
    // Renders the spread anew on each call, so it has to be called after the edits whose result a
    // test looks for.
    std::string Svg() {
        std::ostringstream svg;
        WriteSpreadSvg(fSpread, svg);
        return svg.str();
    }
    // The swatch gets its name and components before it joins the workspace's list. The values
    // follow the colour space: three for kRGB, four for kCMYK.
    UID NewSwatch(const char* name, ISwatchData::ColorSpace space, const std::vector<double>& values) {
        const UID swatch = fDB->NewUID(kSwatchBoss);
        InterfacePtr<ISwatchData> { Instantiate<ISwatchData>({fDB, swatch}) } -> Set(WideString(name), space, values);
        InterfacePtr<IDocument> document{Instantiate<IDocument>(GetDocumentRef(fDB))};
        InterfacePtr<ISwatchList> { Instantiate<ISwatchList>(document->GetDocWorkspace()) } -> AddSwatch(swatch);
        return swatch;
    }
};

// Text in a swatch is painted in the colour a page item in that swatch is
// filled with, in every colour space the host has.
TEST_F(PicturesTest, TextShowsItsSwatchAsPageItemsDo) {
    struct Case {
        const char* swatch;
        ISwatchData::ColorSpace space;
        std::vector<double> values;
        const char16_t* text;
        const char* fill;
    };
    // Worked values: 0.5 of 255 is 127.5, written as 80 hex. For the last swatch, black 0.2 leaves
    // 0.8, so red is 255 * 0.8 = 204 (cc), green 0, and blue 255 * 0.5 * 0.8 = 102 (66).
    const Case cases[] = {
        {"Orange", ISwatchData::kRGB, {1, 0.5, 0}, u"甲", "#ff8000"},
        {"C=0 M=100 Y=100 K=0", ISwatchData::kCMYK, {0, 1, 1, 0}, u"乙", "#ff0000"},
        {"C=0 M=100 Y=50 K=20", ISwatchData::kCMYK, {0, 1, 0.5, 0.2}, u"丙", "#cc0066"},
    };
    // All cases share one spread, and earlier boxes and frames stay in the SVG. Moving down by 50
    // gives each box a start point of its own to be found by.
    double top = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.swatch);
        const UID swatch = NewSwatch(c.swatch, c.space, c.values);
        const UIDRef box = Rect({300, top, 310, top + 10});
        InterfacePtr<IGraphicStyle> { Instantiate<IGraphicStyle>(box) } -> SetFillSwatch(swatch);
        const UIDRef frame = Frame({0, top, 100, top + 50});
        // The single character run covers the one UTF-16 unit of the text and sets the swatch as
        // an override, without a character style.
        Model(frame)->DoInsert(
            0, TextScrap{WideString(c.text), {}, {{1, kInvalidUID, {{kTextAttrFillColorBoss, swatch}}}}});
        top += 50;
        const std::string svg = Svg(), fill = std::string("fill=\"") + c.fill + "\"";
        // top has already moved on to the next case, hence the 50 taken off: the second box is
        // found at "M300 50".
        const size_t item = svg.find("d=\"M300 " + SvgNumber(top - 50));
        ASSERT_NE(item, std::string::npos) << svg;
        // Equal positions mean that the first fill after the start of the box's path is the
        // expected one; the same colour on a later element would not do.
        EXPECT_EQ(svg.find(fill, item), svg.find("fill=", item)) << svg;
        EXPECT_NE(svg.find(fill + " xml:space=\"preserve\">" + WideString(c.text).ToUTF8() + "</text>"),
                  std::string::npos)
            << svg;
    }
}

// An item below a turned group is drawn, and its name shown above its
// top-left corner, where the group puts it.
TEST_F(PicturesTest, AnItemInATurnedGroupIsDrawnAndNamedWhereTheGroupPutsIt) {
    const UIDRef inner = Rect({0, 0, 20, 10}, "inner");
    TurnedGroup(UIDList(inner));
    PMMatrix turn;
    turn.Rotate(30);
    // The turn comes first and the shift second, so the inner item's corner (0, 0) lands exactly
    // on (40, 5). The other order would turn the shift as well.
    const PMMatrix group = turn.Then(PMMatrix::Translation(40, 5));
    const PMPoint corners[] = {group.Transform({0, 0}), group.Transform({20, 0}), group.Transform({20, 10}),
                               group.Transform({0, 10})};
    // Expected coordinates go through SvgNumber, so they are rounded and written as numbers in the
    // SVG are.
    auto point = [](PMPoint p) { return SvgNumber(p.X()) + " " + SvgNumber(p.Y()); };
    const std::string svg = Svg();
    const std::string path = "d=\"M" + point(corners[0]) + " L" + point(corners[1]) + " L" + point(corners[2]) + " L" +
                             point(corners[3]) + " L" + point(corners[0]) + " Z\"";
    EXPECT_NE(svg.find(path), std::string::npos) << path << "\n" << svg;
    // The label hangs on the upright box around the turned corners. After a turn of 30 degrees the
    // smallest x and the smallest y belong to different corners, so neither can be taken from
    // corners[0] alone.
    double left = corners[0].X(), top = corners[0].Y();
    for (const PMPoint& p : corners) {
        left = std::min(left, p.X());
        top = std::min(top, p.Y());
    }
    const std::string label = "<text x=\"" + SvgNumber(left) + "\" y=\"" + SvgNumber(top - 2) + "\" font-size=\"7\"";
    const size_t at = svg.find(label);
    ASSERT_NE(at, std::string::npos) << label << "\n" << svg;
    // ">inner" is 6 characters long, so this holds only if the element found at the label's
    // position ends with exactly that name.
    EXPECT_EQ(svg.find(">inner</text>"), svg.find("</text>", at) - 6);
}

}  // namespace
