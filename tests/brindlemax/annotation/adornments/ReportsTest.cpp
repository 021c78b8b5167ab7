// The adornment attributes' reports on composed runs: the on/off report
// registers its family's adornment with a fresh data object; the value
// reports fill that object only while it is registered.
#include <gtest/gtest.h>

#include "host/architecture/IPlainData.h"
#include "host/core/CreateObject.h"
#include "host/text/IAttrReport.h"
#include "host/text/IDrawingStyle.h"
#include "host/text/ITextAdornment.h"
#include "host/text/ITextAttribute.h"
#include "host/text/detail/DrawingStyles.h"
#include "tests/support/AdornmentsFixture.h"

namespace {

// Gives the tests a real composed run, so that the reports are called by composition and not by
// hand. The tests then read the result back from the run's drawing style.
class Reports : public AdornmentsTest {
protected:
    // The drawing style of a run whose paragraph carries the attributes.
    InterfacePtr<IDrawingStyle> StyleWith(const TextAttrMap& attributes) {
        UIDRef frame = Frame({0, 0, 300, 100}, u"\u4e00\u4e8c");
        // EXPECT and not ASSERT, because ASSERT returns without a value and this method has one to
        // return. A missing run comes back as a null style, which callers can assert on.
        EXPECT_EQ(Model(frame)->ApplyAttributes({0, 1}, attributes, kInvalidUID, 1), kSuccess);
        InterfacePtr<ITextRun> run = FirstRun(frame);
        return InterfacePtr<IDrawingStyle>(run ? run->QueryDrawingStyle() : nullptr);
    }
};

TEST_F(Reports, OnRegistersTheFamilysAdornmentAndTheValuesFollow) {
    // The last entry is a foreground tint without the foreground switch. It shows that a value
    // alone does not register its family.
    InterfacePtr<IDrawingStyle> style = StyleWith({{kBrindlemaxGlyBGOnAttrBoss, true},
                                                   {kBrindlemaxGlyBGTintAttrBoss, 50.0},
                                                   {kBrindlemaxGlyBGString1AttrBoss, WideString(u"\u25a1")},
                                                   {kBrindlemaxGlyBGColorAttrBoss, UID(7)},
                                                   {kBrindlemaxGlyFTTintAttrBoss, 30.0}});
    ASSERT_TRUE(style);
    ClassID adornment(0);
    // The key is the switch attribute's class, while the adornment's own class comes back through
    // the second argument. The returned data object is the one the value reports have filled.
    ITextAdornmentData* data = style->GetTextAdornment(kBrindlemaxGlyBGOnAttrBoss, &adornment);
    EXPECT_EQ(adornment, kBrindlemaxGlyBGAdornmentBoss);
    ASSERT_TRUE(data);
    EXPECT_EQ(GetClass(data), kBrindlemaxGlyAdornmentDataBoss);
    // The tint is kept as the percentage that was set, 50, and becomes an opacity only when drawn.
    EXPECT_EQ(InterfacePtr<IRealNumberData>(data, kBrindlemaxGlyTintDataIID)->GetRealNumber(), 50);
    EXPECT_EQ(InterfacePtr<IStringData>(data, kBrindlemaxGlyString1DataIID)->GetString().GetWideString(),
              WideString(u"\u25a1"));
    // The attribute holds a bare UID; the report pairs it with the document's database, so the
    // data can lead to the swatch.
    EXPECT_EQ(InterfacePtr<IUIDData>(data, kBrindlemaxGlyColorDataIID)->GetRef(), UIDRef(fDB, 7));
    // The foreground family is not on: its tint went nowhere.
    EXPECT_EQ(style->GetTextAdornment(kBrindlemaxGlyFTOnAttrBoss, &adornment), nullptr);
    // The variable still held the background adornment's class from the call above, so this shows
    // that a lookup without a result writes zero.
    EXPECT_EQ(adornment, ClassID(0));
}

TEST_F(Reports, OffRegistersClassZeroAndTheValuesAreDropped) {
    InterfacePtr<IDrawingStyle> style =
        StyleWith({{kBrindlemaxGlyBGOnAttrBoss, false}, {kBrindlemaxGlyBGTintAttrBoss, 50.0}});
    ASSERT_TRUE(style);
    // Starts at a value other than zero, so that the zero expected below must have been written by
    // the call.
    ClassID adornment(1);
    EXPECT_EQ(style->GetTextAdornment(kBrindlemaxGlyBGOnAttrBoss, &adornment), nullptr);
    EXPECT_EQ(adornment, ClassID(0));
    // Every document's root style switches each family off: the key is there once.
    EXPECT_EQ(style->CountTextAdornments(), StyleWith({})->CountTextAdornments());
}

TEST_F(Reports, WithoutValueAttributesTheDataHoldsInitialValues) {
    // Only the switch is given. The data object is created all the same, and each field keeps what
    // it was built with.
    InterfacePtr<IDrawingStyle> style = StyleWith({{kBrindlemaxGlyFTOnAttrBoss, true}});
    ClassID adornment(0);
    ITextAdornmentData* data = style->GetTextAdornment(kBrindlemaxGlyFTOnAttrBoss, &adornment);
    ASSERT_TRUE(data);
    EXPECT_EQ(adornment, kBrindlemaxGlyFTAdornmentBoss);
    // The initial values are false, empty, zero and the invalid UID, not useful drawing defaults:
    // the X scale is 0 and not 100. Whoever turns a family on must set its values as well.
    EXPECT_FALSE(InterfacePtr<IBoolData>(data, kBrindlemaxGlyABCDataIID)->Get());
    EXPECT_TRUE(InterfacePtr<IStringData>(data, kBrindlemaxGlyFontFamily3DataIID)->GetString().IsEmpty());
    EXPECT_EQ(InterfacePtr<IRealNumberData>(data, kBrindlemaxGlyXScaleDataIID)->GetRealNumber(), 0);
    EXPECT_EQ(InterfacePtr<IUIDData>(data, kBrindlemaxGlyColorDataIID)->GetItemUID(), kInvalidUID);
}

TEST_F(Reports, AValueReportLeavesAnotherFamilysDataAlone) {
    // Built by hand, because composed attributes would not pair one family's key with the other
    // family's adornment.
    InterfacePtr<IDrawingStyle> style(NewDrawingStyle("BrindleSans-Regular", 12));
    InterfacePtr<ITextAdornmentData> data(CreateObject<ITextAdornmentData>(kBrindlemaxGlyAdornmentDataBoss));
    // The background key holds the foreground adornment: the background tint is dropped.
    style->AddTextAdornment(kBrindlemaxGlyBGOnAttrBoss, kBrindlemaxGlyFTAdornmentBoss, data);
    InterfacePtr<ITextAttribute> tint(CreateTextAttribute(kBrindlemaxGlyBGTintAttrBoss, 50.0));
    InterfacePtr<IAttrReport>(tint, IID_IATTRREPORT)->ReportAttribute(nullptr, style);
    // Still the initial 0 and not 50. The key alone matched, so the report must also compare the
    // registered adornment's class before it writes.
    EXPECT_EQ(InterfacePtr<IRealNumberData>(data, kBrindlemaxGlyTintDataIID)->GetRealNumber(), 0);
    // No drawing style: nothing happens.
    InterfacePtr<IAttrReport>(tint, IID_IATTRREPORT)->ReportAttribute(nullptr, nullptr);
}

TEST_F(Reports, GlyphOnOffReportsDescribeThemselves) {
    // Begins with text of its own, so that the result shows the report appends and does not
    // replace.
    PMString text("size");
    InterfacePtr<ITextAttribute> on(CreateTextAttribute(kBrindlemaxGlyFTOnAttrBoss, true));
    InterfacePtr<IAttrReport>(on, IID_IATTRREPORT)->AppendDescription(&text);
    EXPECT_EQ(text.GetUTF8String(), "size + FTGly");
    // A report whose value cannot be read.
    ASSERT_TRUE(
        fHost.Model().DefineClass({ClassID(0x7EA001), "", {{IID_IATTRREPORT, kBrindlemaxFTglyboolAttrReportImpl}}}));
    // The class defined above has the report interface but no value beside it. Such a report
    // describes itself as off, with a minus sign, where an on value gives a plus.
    InterfacePtr<IAttrReport> bare(CreateObject<IAttrReport>(ClassID(0x7EA001)));
    PMString other;
    bare->AppendDescription(&other);
    EXPECT_EQ(other.GetUTF8String(), " - FTGly");
    PMString none;
    // A value report adds nothing to the description; only the switches speak for their family.
    InterfacePtr<ITextAttribute> tint(CreateTextAttribute(kBrindlemaxGlyFTTintAttrBoss, 3.0));
    InterfacePtr<IAttrReport>(tint, IID_IATTRREPORT)->AppendDescription(&none);
    EXPECT_TRUE(none.IsEmpty());
}

// Glyph adornments may draw outside their run (offsets); the others do not.
TEST_F(Reports, OnlyGlyphReportsDrawOutsideTheirRun) {
    const std::pair<ClassID, bool16> cases[] = {{kBrindlemaxGlyBGOnAttrBoss, 1},
                                                {kBrindlemaxGlyFTTintAttrBoss, 1},
                                                {kBrindlemaxStrokesBGOnAttrBoss, 0},
                                                {kBrindlemaxStrokesFTTintAttrBoss, 0},
                                                {kBrindlemaxTestGGItemAttrBoss, 0}};
    for (const auto& [cls, outside] : cases) {
        InterfacePtr<IAttrReport> report(CreateObject<IAttrReport>(cls));
        ASSERT_TRUE(report) << cls.Get();
        EXPECT_EQ(report->DrawsOutsideRun(), outside) << cls.Get();
        // Switches and values answer the same order, so this number alone does not put a family's
        // registration ahead of its values.
        EXPECT_EQ(report->GetReportOrder(), 2);
    }
}

TEST_F(Reports, AdornmentsAnswerTheirPriorities) {
    // These are the 16.16 forms of the numbers in the RealToFixed test. Backgrounds, which draw
    // before the text, are negative and the others positive. Neighbours lie close: 16384.01 and
    // 16384.015 are just 328 units apart, so a rounding change could alter a priority without
    // changing the order.
    const std::pair<ClassID, int32_t> cases[] = {{kBrindlemaxGlyBGAdornmentBoss, -1074398167},
                                                 {kBrindlemaxGlyFTAdornmentBoss, 1073742807},
                                                 {kBrindlemaxTestGGAdornmentBoss, 1073775903},
                                                 {kBrindlemaxStrokesBGAdornmentBoss, -1073742479},
                                                 {kBrindlemaxStrokesFTAdornmentBoss, 1073742479}};
    for (const auto& [cls, priority] : cases)
        EXPECT_EQ(InterfacePtr<ITextAdornment>(CreateObject<ITextAdornment>(cls))->GetDrawPriority(), priority);
}

// Without a front document a UID value is kept with no database.
TEST(ReportsWithoutDocument, AUIDValueHasNoDataBase) {
    // A plain TEST with a host of its own, since the fixture would bring a document. The
    // implementations and resources must be registered before the attribute classes can be
    // created.
    Host host;
    RegisterLinkedImplementations(host);
    std::string problem;
    ASSERT_TRUE(AddInProcessResources(BuiltBrindlemaxResources(), &problem)) << problem;
    InterfacePtr<IDrawingStyle> style(NewDrawingStyle("BrindleSans-Regular", 12));
    InterfacePtr<ITextAttribute> on(CreateTextAttribute(kBrindlemaxTestGGAttrBoss, true));
    InterfacePtr<ITextAttribute> item(CreateTextAttribute(kBrindlemaxTestGGItemAttrBoss, UID(9)));
    // The switch has to report first. The item's report fills only a data object that is already
    // registered, so in the other order UID 9 would be lost.
    InterfacePtr<IAttrReport>(on, IID_IATTRREPORT)->ReportAttribute(nullptr, style);
    InterfacePtr<IAttrReport>(item, IID_IATTRREPORT)->ReportAttribute(nullptr, style);
    ClassID adornment(0);
    ITextAdornmentData* data = style->GetTextAdornment(kBrindlemaxTestGGAttrBoss, &adornment);
    EXPECT_EQ(adornment, kBrindlemaxTestGGAdornmentBoss);
    // This family shares its data class with the stroke adornments and has its UID under the
    // general interface ID, not under one of the glyph family's.
    EXPECT_EQ(GetClass(data), kBrindlemaxStrokesAdornmentDataBoss);
    EXPECT_EQ(InterfacePtr<IUIDData>(data, IID_IUIDDATA)->GetRef(), UIDRef(nullptr, 9));
}

}  // namespace
