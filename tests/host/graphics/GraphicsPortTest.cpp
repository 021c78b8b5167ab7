/*
 * Drives a recording graphics port and checks both the operations it keeps and the SVG that
 * WritePortSvg makes of them. State calls such as colour, opacity, tint and font come before the
 * painting calls they govern, because the writer gives each shape the state in force at its place
 * in the list. The fixture supplies a Host and an empty port to each test; the loops over colours
 * make a further port for each case, so that no operation or state carries over. SvgNumber is
 * checked apart, with neither port nor Host.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "host/core/InterfacePtr.h"
#include "host/core/detail/Host.h"
#include "host/document/Utils.h"
#include "host/fonts/IFontMgr.h"
#include "host/fonts/detail/IFontInstaller.h"
#include "host/graphics/IGraphicsPort.h"
#include "host/graphics/detail/PortSvg.h"
#include "host/render/IDrawingUtils.h"

#include <sstream>

namespace {

// Members are destroyed in reverse order, so the port is released while the Host still exists.
class GraphicsPortTest : public ::testing::Test {
protected:
    Host fHost;
    InterfacePtr<IGraphicsPort> fPort{NewGraphicsPort()};
};

TEST_F(GraphicsPortTest, RecordsCallsInOrderAndRestoresState) {
    ASSERT_TRUE(fPort);
    EXPECT_FALSE(fPort->Restore());  // nothing saved: refused, not recorded
    fPort->Save();
    // Each Concat acts on points before the matrix already there: (1, 1) is doubled to (2, 2),
    // then moved by (10, 20) to (12, 22). Swapping the two calls would give (22, 42).
    fPort->Concat(PMMatrix::Translation(10, 20));
    fPort->Concat(PMMatrix::Scaling(2, 2));
    // The four parts are the colour space, its values, the swatch and the ink UIDs, here none.
    fPort->SetColor({1, {1, 0, 0}, 7, {}});
    fPort->SetOpacity(0.5, 1);
    fPort->SetFont("BrindleSans-Regular", PMMatrix::Scaling(12, 12));
    fPort->NewPath();
    fPort->MoveTo({0, 0});
    fPort->CurveTo({1, 0}, {2, 0}, {3, 0});
    fPort->ClosePath();
    fPort->FillPath();
    fPort->FillRect({0, 0, 4, 5});
    fPort->ShowGlyphs({3, 4}, {6, 7});
    fPort->MarkText({1, 2}, 12, 30, "ab", {66, 67});
    // Scaling is applied first, then the translation.
    EXPECT_EQ(fPort->GetMatrix().Transform(PMPoint(1, 1)), PMPoint(12, 22));
    EXPECT_EQ(fPort->GetColor(), (PortColor{1, {1, 0, 0}, 7, {}}));
    EXPECT_EQ(fPort->GetOpacity(), 0.5);
    // The refused Restore at the top did not take the depth below 0, so one Save makes it 1.
    EXPECT_EQ(fPort->GetSaveDepth(), 1);
    EXPECT_EQ(fPort->GetFontName(), "BrindleSans-Regular");
    // Save was called on an untouched port, so going back to it means the defaults: no font,
    // identity matrix, opacity 1.
    EXPECT_TRUE(fPort->Restore());
    EXPECT_EQ(fPort->GetFontName(), "");
    EXPECT_EQ(fPort->GetMatrix(), PMMatrix());
    EXPECT_EQ(fPort->GetColor(), PortColor());
    EXPECT_EQ(fPort->GetOpacity(), 1);

    using K = PortOperation;
    // The list holds one entry for each accepted call, in call order. The getters used above leave
    // no trace, and the successful Restore is itself an entry, at the end.
    std::vector<K::Kind> kinds;
    for (const PortOperation& op : fPort->GetOperations()) kinds.push_back(op.kind);
    EXPECT_EQ(kinds, (std::vector<K::Kind>{K::kSave, K::kConcat, K::kConcat, K::kSetColor, K::kSetOpacity, K::kSetFont,
                                           K::kNewPath, K::kMoveTo, K::kCurveTo, K::kClosePath, K::kFillPath,
                                           K::kFillRect, K::kShowGlyphs, K::kText, K::kRestore}));
    // The indexes below are positions in the list of kinds above, so a call added to the sequence
    // shifts them. A matrix is kept as six numbers with the translation last.
    const auto& ops = fPort->GetOperations();
    EXPECT_EQ(ops[1].numbers, (std::vector<double>{1, 0, 0, 1, 10, 20}));
    EXPECT_EQ(ops[4].numbers, (std::vector<double>{0.5, 1}));
    EXPECT_EQ(ops[5].numbers, (std::vector<double>{12, 0, 0, 12, 0, 0}));
    EXPECT_EQ(ops[5].text, "BrindleSans-Regular");
    EXPECT_EQ(ops[8].numbers, (std::vector<double>{1, 0, 2, 0, 3, 0}));
    EXPECT_EQ(ops[11].numbers, (std::vector<double>{0, 0, 4, 5}));
    EXPECT_EQ(ops[12].glyphs, (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(ops[12].numbers, (std::vector<double>{6, 7}));
    // The mark's point comes first, then its font size and its width; the SVG writes these two as
    // font-size and textLength.
    EXPECT_EQ(ops[13].numbers, (std::vector<double>{1, 2, 12, 30}));
    EXPECT_EQ(ops[13].text, "ab");
    EXPECT_EQ(ops[13].glyphs, (std::vector<int32_t>{66, 67}));
}

TEST_F(GraphicsPortTest, DrawingUtilitiesSetTheColourOrRefuseBadInput) {
    Utils<IDrawingUtils> drawing;
    ASSERT_TRUE(drawing);
    struct Case {
        int32_t space;
        std::vector<double> values;
        ErrorCode expected;
    };
    // The number of values must fit the space: none for 0, three for 1, four for 6. Each value
    // must lie within 0..1. NAN needs its own row because both v < 0 and v > 1 are false for it,
    // so a test written that way would let it through.
    const Case cases[] = {
        {1, {0.2, 0.4, 0.6}, 0}, {0, {}, 0},          {6, {0, 0, 0, 1}, 0},  // accepted
        {1, {0.2, 0.4}, 1},      {0, {0.5}, 1},       {1, {0, 1.5, 0}, 1},   // wrong count, out of range
        {1, {0, -0.1, 0}, 1},    {1, {0, NAN, 0}, 1}, {6, {0, 1, 1}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.space);
        InterfacePtr<IGraphicsPort> port(NewGraphicsPort());
        UIDList inks;
        inks.Append(5);
        EXPECT_EQ(drawing->SetPortColor(port, c.space, c.values, 9, inks), c.expected);
        if (c.expected == 0) {
            EXPECT_EQ(port->GetColor(), (PortColor{c.space, c.values, 9, inks.UIDs()}));
        } else {
            // A refusal has to come before anything is recorded, or a later reader of the list
            // would meet half a change.
            EXPECT_TRUE(port->GetOperations().empty());
        }
    }
    // The colour itself is valid here, so the missing port alone causes the refusal.
    EXPECT_EQ(drawing->SetPortColor(nullptr, 1, {0, 0, 0}, 9, {}), 1);
}

}  // namespace

namespace {

// The SVG of what a port drew: glyphs as their fixture characters (or their
// numbers), placed by the font matrix, and text marks, in the colour and
// opacity of the moment.
TEST_F(GraphicsPortTest, SvgShowsGlyphsAsTheirCharactersInDrawingOrder) {
    fPort->SetColor({1, {1, 0, 0}, 7, {}});
    fPort->SetOpacity(0.25, 1);
    // Glyphs are written at font-size 100 with the rest of the scale in the transform: 100 times
    // 0.1 gives back the 10 points set here.
    fPort->SetFont("BrindleSans-Regular", PMMatrix::Scaling(10, 10));
    fPort->ShowGlyphs({66, 67}, {5, 20});  // "ab": b follows a by its advance, 5 points at 10
    // A text mark brings its own size and width, so the selected font's matrix has no part in its
    // output. The "<" must be escaped to keep the SVG well formed.
    fPort->MarkText({0, 20}, 10, 12, "x<y", {});
    // Changing the font leaves colour and opacity as they were. Glyph 12 has no known character in
    // this font and is written as "#12".
    fPort->SetFont("NoSuchFont", PMMatrix::Scaling(10, 10));
    fPort->ShowGlyphs({12}, {0, 0});
    std::ostringstream svg;
    WritePortSvg(fPort->GetOperations(), svg);
    EXPECT_EQ(svg.str(),
              "<text transform=\"matrix(0.1 0 0 0.1 5 20)\" font-size=\"100\" fill=\"#ff0000\" fill-opacity=\"0.25\" "
              "xml:space=\"preserve\">a</text>\n"
              "<text transform=\"matrix(0.1 0 0 0.1 10 20)\" font-size=\"100\" fill=\"#ff0000\" fill-opacity=\"0.25\" "
              "xml:space=\"preserve\">b</text>\n"
              "<text x=\"0\" y=\"20\" font-size=\"10\" textLength=\"12\" lengthAdjust=\"spacingAndGlyphs\" "
              "fill=\"#ff0000\" fill-opacity=\"0.25\" xml:space=\"preserve\">x&lt;y</text>\n"
              "<text transform=\"matrix(0.1 0 0 0.1 0 0)\" font-size=\"100\" fill=\"#ff0000\" fill-opacity=\"0.25\" "
              "xml:space=\"preserve\">#12</text>\n");
}

}  // namespace

namespace {

// A glyph run with its own advances is recorded with them and written as one
// text at its point in the selected font's size; a tint mixes the colour
// with white and is taken within 0..1.
TEST_F(GraphicsPortTest, GlyphRunsWithAdvancesAndTints) {
    InterfacePtr<IFontMgr> fonts(fHost.GetSession(), IID_IFONTMGR);
    InterfacePtr<IFontInstaller> installer(fHost.GetSession(), IID_IFONTINSTALLER);
    // The && chain calls InstallFont only when both interfaces were found. The installer takes the
    // one-word name that the port later records, while the queries below take family and style
    // apart.
    ASSERT_TRUE(fonts && installer && installer->InstallFont(PMString("BrindleSans-Regular")));
    InterfacePtr<IPMFont> font(fonts->QueryFont(PMString("Brindle Sans"), PMString("Regular")));
    // The instance is made with the identity matrix; the size of 12 comes from the matrix given to
    // SelectFont.
    InterfacePtr<IFontInstance> instance(fonts->QueryFontInstance(font, PMMatrix()));
    ASSERT_TRUE(instance);
    // This leaves no operation either: the list below starts with set-color.
    fPort->SelectFont(nullptr, PMMatrix());  // nothing to select
    fPort->SetColor({1, {1, 0, 0}, 7, {}});
    // The second argument is a flag, described as "fill" when it is 1 and left out when it is 0.
    fPort->SetTint(0.5, 1);
    EXPECT_EQ(fPort->GetTint(), 0.5);
    fPort->SelectFont(instance, PMMatrix::Scaling(12, 12));
    const int32_t glyphs[] = {instance->GetGlyphID(UTF32TextChar('a')), instance->GetGlyphID(UTF32TextChar('b'))};
    const float advances[] = {1000, 1000};
    // The count of 2 covers both arrays. The advances are kept in the operation, but the expected
    // SVG carries no spacing of its own.
    fPort->ShowGlyphRun(30, 40, 2, glyphs, advances, 0, 1, nullptr);
    // The port's state is held to 1, yet the operation keeps the 7 that was passed, as the last
    // description shows. Code reading the list cannot count on the bound.
    fPort->SetTint(7, 0);
    EXPECT_EQ(fPort->GetTint(), 1);
    std::vector<std::string> lines;
    for (const PortOperation& op : fPort->GetOperations()) lines.push_back(DescribePortOperation(op));
    EXPECT_EQ(lines, (std::vector<std::string>{"set-color space 1 [1 0 0] swatch 7", "set-tint 0.5 fill",
                                               "set-font BrindleSans-Regular [12 0 0 12 0 0]",
                                               "show-glyphs [66 67] at 30 40 advances [1000 1000] direction 0 unit 1",
                                               "set-tint 7"}));
    // Half red and half white is (1, 0.5, 0.5), and 0.5 * 255 = 127.5 rounds up to 0x80, hence
    // #ff8080. The later tint does not reach back to the run drawn before it.
    std::ostringstream svg;
    WritePortSvg(fPort->GetOperations(), svg);
    EXPECT_EQ(svg.str(),
              "<text x=\"30\" y=\"40\" font-size=\"12\" fill=\"#ff8080\" xml:space=\"preserve\">ab</text>\n");
}

}  // namespace

namespace {

// The SVG writes every digit of a finite number before the point, however
// large, and three decimals at most after it.
TEST(SvgNumbers, EveryDigitBeforeThePointAndThreeAfter) {
    // In the table, -0.0001 rounds to zero and loses its sign with its digits, while 0.0005 lies
    // slightly above the half in binary and rounds up. 1e28 is not exactly a double, so the digits
    // listed are those of the nearest one.
    const double largest = std::numeric_limits<double>::max();
    struct Case {
        double value;
        const char* text;  // null: the number read back is the value
    } cases[] = {
        {12.34567, "12.346"},
        {-0.0001, "0"},
        {-2.5, "-2.5"},
        {100, "100"},
        {1.0005, "1"},  // below 1.0005 in binary: rounded as the exact value
        {0.0005, "0.001"},
        {1e28, "9999999999999999583119736832"},
        {-1e28, "-9999999999999999583119736832"},
        {1e300, nullptr},
        {largest, nullptr},
        {-largest, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const std::string text = SvgNumber(c.value);
        if (c.text) {
            EXPECT_EQ(text, c.text);
        } else {
            EXPECT_EQ(text.find('.'), std::string::npos);
            // These numbers run to some 300 digits, too long to list. Reading the text back must
            // give the same double, which a lost or wrong leading digit would prevent.
            EXPECT_EQ(std::strtod(text.c_str(), nullptr), c.value);
        }
    }
}

}  // namespace

namespace {

// Whatever a port paints in a colour that pictures show (RGB, process) is
// written in it: glyphs, filled paths and marked text alike. No colour
// paints nothing, and text in a colour that no picture shows stays black.
TEST_F(GraphicsPortTest, SvgPaintsInEveryColourThePicturesShow) {
    struct Case {
        const char* what;
        PortColor color;
        const char* fill;  // of glyphs and paths
        const char* text;  // the text's own fill, "" for black
    };
    // A process colour turns to RGB by multiplying what each ink leaves by what black leaves: {0,
    // 1, 0.5, 0.2} gives 1 * 0.8, 0 * 0.8 and 0.5 * 0.8, that is cc, 00 and 66. With the wrong
    // number of values it counts as no colour.
    const Case cases[] = {
        {"RGB", {1, {1, 0.5, 0}, 7, {}}, "#ff8000", "#ff8000"},
        {"process red", {6, {0, 1, 1, 0}, 7, {}}, "#ff0000", "#ff0000"},
        {"process with black", {6, {0, 1, 0.5, 0.2}, 7, {}}, "#cc0066", "#cc0066"},
        {"process black", {6, {0, 0, 0, 1}, 7, {}}, "#000000", "#000000"},
        {"process with three values", {6, {0, 1, 1}, 7, {}}, "none", ""},
        {"no colour", {0, {}, 7, {}}, "none", ""},
        {"a space no picture shows", {9, {0.5}, 7, {}}, "none", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InterfacePtr<IGraphicsPort> port(NewGraphicsPort());
        port->SetColor(c.color);
        port->SetFont("BrindleSans-Regular", PMMatrix::Scaling(10, 10));
        port->ShowGlyphs({66}, {0, 10});
        port->FillRect({0, 0, 1, 1});
        port->MarkText({0, 20}, 10, 5, "x", {});
        std::ostringstream svg;
        WritePortSvg(port->GetOperations(), svg);
        const std::string fill = std::string(" fill=\"") + c.fill + "\"";
        // The first character tells an empty string from a colour, so this field must not be null.
        // With no fill attribute, SVG's own default of black applies.
        const std::string text = *c.text ? std::string(" fill=\"") + c.text + "\"" : "";
        // Opacity was left at 1, so no fill-opacity is written. The rectangle comes out as a
        // closed path through its four corners.
        EXPECT_EQ(svg.str(),
                  "<text transform=\"matrix(0.1 0 0 0.1 0 10)\" font-size=\"100\"" + fill +
                      " xml:space=\"preserve\">a</text>\n<path d=\"M0 0 L1 0 L1 1 L0 1 Z\"" + fill +
                      "/>\n<text x=\"0\" y=\"20\" font-size=\"10\" textLength=\"5\" lengthAdjust=\"spacingAndGlyphs\"" +
                      text + " xml:space=\"preserve\">x</text>\n");
    }
}

}  // namespace
