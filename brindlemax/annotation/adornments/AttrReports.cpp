// The reports of the plug-in's adornment attributes, made from one table.
// An on/off report makes a fresh data object of its family for the run and
// registers the family's adornment with it on the run's drawing style when
// its value is true (class 0 and no data when false); a value report copies
// its value into the data object of its family's adornment, and only while
// that adornment is registered under the family's key. The host reports a
// run's attributes in ascending class order and each family's on/off
// attribute has its lowest class, so the on/off report always comes first.
#include <utility>

#include "brindlemax/annotation/adornments/AdornmentFamilies.h"
#include "brindlemax/common/document/DocumentHelpers.h"
#include "host/architecture/IPlainData.h"
#include "host/core/CPMUnknown.h"
#include "host/core/CreateObject.h"
#include "host/core/Factory.h"
#include "host/core/InterfacePtr.h"
#include "host/text/IAttrReport.h"
#include "host/text/IDrawingStyle.h"
#include "host/text/ITextAdornment.h"
#include "host/text/ITextAttribute.h"

namespace {

// Picks, at compile time, the attribute interface that Store reads and the data interface it
// writes.
enum class Kind { kBoolean, kReal, kUID, kWideString };

// All that differs between two reports. The rows are constexpr because AttrReport branches on them
// with if constexpr, so a row's values decide which code is compiled for it. Adding or removing a
// row also means changing the count in the static_assert below the table.
struct ReportRow {
    const char* name;
    ImplementationID implementation;
    // Must not be null, as AttrReport reads through it in a constant expression. Many rows point
    // to the same family, which is how a value report finds the adornment that its on/off report
    // registered.
    const AdornmentFamily* family;
    bool onOff;               // registers the family's adornment
    Kind kind;                // of the attribute's value
    // It is PMIID(0) in the on/off rows, which take the Register path and so do not reach the code
    // that uses it.
    PMIID data;               // where a value report stores it
    // Null makes AppendDescription leave the text alone. The on/off rows of the strokes and
    // graphic families have null here too.
    const char* description;  // what a glyph on/off report appends
};

// Short names that keep the table to one line per row. They hold addresses of namespace-scope
// constants, which is what lets the table itself be constexpr.
constexpr const AdornmentFamily* BG = &kGlyphBGFamily;
constexpr const AdornmentFamily* FT = &kGlyphFTFamily;
constexpr Kind B = Kind::kBoolean, R = Kind::kReal, U = Kind::kUID, W = Kind::kWideString;

// clang-format off
constexpr ReportRow kReports[] = {
    {"BGglyboolAttrReport",        kBrindlemaxBGglyboolAttrReportImpl,        BG, true,  B, PMIID(0), "BGGly"},
    {"BGGlyABCAttrReport",         kBrindlemaxBGGlyABCAttrReportImpl,         BG, false, B, kBrindlemaxGlyABCDataIID, nullptr},
    {"BGGlyString1AttrReport",     kBrindlemaxBGGlyString1AttrReportImpl,     BG, false, W, kBrindlemaxGlyString1DataIID, nullptr},
    {"BGGlyString2AttrReport",     kBrindlemaxBGGlyString2AttrReportImpl,     BG, false, W, kBrindlemaxGlyString2DataIID, nullptr},
    {"BGGlyString3AttrReport",     kBrindlemaxBGGlyString3AttrReportImpl,     BG, false, W, kBrindlemaxGlyString3DataIID, nullptr},
    {"BGGlysamesizeAttrReport",    kBrindlemaxBGGlysamesizeAttrReportImpl,    BG, false, B, kBrindlemaxGlySameSizeDataIID, nullptr},
    {"BGGlyFontsizeAttrReport",    kBrindlemaxBGGlyFontsizeAttrReportImpl,    BG, false, R, kBrindlemaxGlyFontSizeDataIID, nullptr},
    {"BGGlyXscalAttrReport",       kBrindlemaxBGGlyXscalAttrReportImpl,       BG, false, R, kBrindlemaxGlyXScaleDataIID, nullptr},
    {"BGGlyYscalAttrReport",       kBrindlemaxBGGlyYscalAttrReportImpl,       BG, false, R, kBrindlemaxGlyYScaleDataIID, nullptr},
    {"BGGlyXoffsetAttrReport",     kBrindlemaxBGGlyXoffsetAttrReportImpl,     BG, false, R, kBrindlemaxGlyXOffsetDataIID, nullptr},
    {"BGGlyYoffsetAttrReport",     kBrindlemaxBGGlyYoffsetAttrReportImpl,     BG, false, R, kBrindlemaxGlyYOffsetDataIID, nullptr},
    {"BGGlyRorationAttrReport",    kBrindlemaxBGGlyRorationAttrReportImpl,    BG, false, R, kBrindlemaxGlyRotationDataIID, nullptr},
    {"BGGlySkewAttrReport",        kBrindlemaxBGGlySkewAttrReportImpl,        BG, false, R, kBrindlemaxGlySkewDataIID, nullptr},
    {"BGGlycolorUIDAttrReport",    kBrindlemaxBGGlycolorUIDAttrReportImpl,    BG, false, U, kBrindlemaxGlyColorDataIID, nullptr},
    {"BGGlytintAttrReport",        kBrindlemaxBGGlytintAttrReportImpl,        BG, false, R, kBrindlemaxGlyTintDataIID, nullptr},
    {"BGGlyFontUID1AttrReport",    kBrindlemaxBGGlyFontUID1AttrReportImpl,    BG, false, W, kBrindlemaxGlyFontFamily1DataIID, nullptr},
    {"BGGlyFontstyle1AttrReport",  kBrindlemaxBGGlyFontstyle1AttrReportImpl,  BG, false, W, kBrindlemaxGlyFontStyle1DataIID, nullptr},
    {"BGGlyFontUID2AttrReport",    kBrindlemaxBGGlyFontUID2AttrReportImpl,    BG, false, W, kBrindlemaxGlyFontFamily2DataIID, nullptr},
    {"BGGlyFontstyle2AttrReport",  kBrindlemaxBGGlyFontstyle2AttrReportImpl,  BG, false, W, kBrindlemaxGlyFontStyle2DataIID, nullptr},
    {"BGGlyFontUID3AttrReport",    kBrindlemaxBGGlyFontUID3AttrReportImpl,    BG, false, W, kBrindlemaxGlyFontFamily3DataIID, nullptr},
    {"BGGlyFontstyle3AttrReport",  kBrindlemaxBGGlyFontstyle3AttrReportImpl,  BG, false, W, kBrindlemaxGlyFontStyle3DataIID, nullptr},
    {"FTglyboolAttrReport",        kBrindlemaxFTglyboolAttrReportImpl,        FT, true,  B, PMIID(0), "FTGly"},
    {"FTGlyABCAttrReport",         kBrindlemaxFTGlyABCAttrReportImpl,         FT, false, B, kBrindlemaxGlyABCDataIID, nullptr},
    {"FTGlyString1AttrReport",     kBrindlemaxFTGlyString1AttrReportImpl,     FT, false, W, kBrindlemaxGlyString1DataIID, nullptr},
    {"FTGlyString2AttrReport",     kBrindlemaxFTGlyString2AttrReportImpl,     FT, false, W, kBrindlemaxGlyString2DataIID, nullptr},
    {"FTGlyString3AttrReport",     kBrindlemaxFTGlyString3AttrReportImpl,     FT, false, W, kBrindlemaxGlyString3DataIID, nullptr},
    {"FTGlysamesizeAttrReport",    kBrindlemaxFTGlysamesizeAttrReportImpl,    FT, false, B, kBrindlemaxGlySameSizeDataIID, nullptr},
    {"FTGlyFontsizeAttrReport",    kBrindlemaxFTGlyFontsizeAttrReportImpl,    FT, false, R, kBrindlemaxGlyFontSizeDataIID, nullptr},
    {"FTGlyXscalAttrReport",       kBrindlemaxFTGlyXscalAttrReportImpl,       FT, false, R, kBrindlemaxGlyXScaleDataIID, nullptr},
    {"FTGlyYscalAttrReport",       kBrindlemaxFTGlyYscalAttrReportImpl,       FT, false, R, kBrindlemaxGlyYScaleDataIID, nullptr},
    {"FTGlyXoffsetAttrReport",     kBrindlemaxFTGlyXoffsetAttrReportImpl,     FT, false, R, kBrindlemaxGlyXOffsetDataIID, nullptr},
    {"FTGlyYoffsetAttrReport",     kBrindlemaxFTGlyYoffsetAttrReportImpl,     FT, false, R, kBrindlemaxGlyYOffsetDataIID, nullptr},
    {"FTGlyRorationAttrReport",    kBrindlemaxFTGlyRorationAttrReportImpl,    FT, false, R, kBrindlemaxGlyRotationDataIID, nullptr},
    {"FTGlySkewAttrReport",        kBrindlemaxFTGlySkewAttrReportImpl,        FT, false, R, kBrindlemaxGlySkewDataIID, nullptr},
    {"FTGlycolorUIDAttrReport",    kBrindlemaxFTGlycolorUIDAttrReportImpl,    FT, false, U, kBrindlemaxGlyColorDataIID, nullptr},
    {"FTGlytintAttrReport",        kBrindlemaxFTGlytintAttrReportImpl,        FT, false, R, kBrindlemaxGlyTintDataIID, nullptr},
    {"FTGlyFontUID1AttrReport",    kBrindlemaxFTGlyFontUID1AttrReportImpl,    FT, false, W, kBrindlemaxGlyFontFamily1DataIID, nullptr},
    {"FTGlyFontstyle1AttrReport",  kBrindlemaxFTGlyFontstyle1AttrReportImpl,  FT, false, W, kBrindlemaxGlyFontStyle1DataIID, nullptr},
    {"FTGlyFontUID2AttrReport",    kBrindlemaxFTGlyFontUID2AttrReportImpl,    FT, false, W, kBrindlemaxGlyFontFamily2DataIID, nullptr},
    {"FTGlyFontstyle2AttrReport",  kBrindlemaxFTGlyFontstyle2AttrReportImpl,  FT, false, W, kBrindlemaxGlyFontStyle2DataIID, nullptr},
    {"FTGlyFontUID3AttrReport",    kBrindlemaxFTGlyFontUID3AttrReportImpl,    FT, false, W, kBrindlemaxGlyFontFamily3DataIID, nullptr},
    {"FTGlyFontstyle3AttrReport",  kBrindlemaxFTGlyFontstyle3AttrReportImpl,  FT, false, W, kBrindlemaxGlyFontStyle3DataIID, nullptr},
    {"BGStrokesAttrReport",        kBrindlemaxBGStrokesAttrReportImpl,        &kStrokesBGFamily, true,  B, PMIID(0), nullptr},
    {"BGStrokesColorAttrReport",   kBrindlemaxBGStrokesColorAttrReportImpl,   &kStrokesBGFamily, false, U, IID_IUIDDATA, nullptr},
    {"BGStrokesTintAttrReport",    kBrindlemaxBGStrokesTintAttrReportImpl,    &kStrokesBGFamily, false, R, IID_IREALNUMBERDATA, nullptr},
    {"BGStrokesWSAttrReport",      kBrindlemaxBGStrokesWSAttrReportImpl,      &kStrokesBGFamily, false, W, IID_ISTRINGDATA, nullptr},
    {"FtStrokesAttrReport",        kBrindlemaxFtStrokesAttrReportImpl,        &kStrokesFTFamily, true,  B, PMIID(0), nullptr},
    {"FtStrokesTintAttrReport",    kBrindlemaxFtStrokesTintAttrReportImpl,    &kStrokesFTFamily, false, R, IID_IREALNUMBERDATA, nullptr},
    {"FtStrokesColorAttrReport",   kBrindlemaxFtStrokesColorAttrReportImpl,   &kStrokesFTFamily, false, U, IID_IUIDDATA, nullptr},
    {"FtStrokesWSAttrReport",      kBrindlemaxFtStrokesWSAttrReportImpl,      &kStrokesFTFamily, false, W, IID_ISTRINGDATA, nullptr},
    {"TestGGAttrReport",           kBrindlemaxTestGGAttrReportImpl,           &kGraphicInTextFamily, true,  B, PMIID(0), nullptr},
    {"TestUIDReport",              kBrindlemaxTestUIDReportImpl,              &kGraphicInTextFamily, false, U, IID_IUIDDATA, nullptr},
};
// clang-format on
static_assert(std::size(kReports) == 52);

// One class per table row, with the row's index as its only parameter. The row is part of the
// type, so a factory can create a report without passing it any argument and the object stores no
// row of its own.
template <size_t Row>
class AttrReport : public CPMUnknown<IAttrReport> {
public:
    using InterfaceType = IAttrReport;
    using CPMUnknown::CPMUnknown;
    static constexpr const ReportRow& kRow = kReports[Row];
    // Decided by the data boss, not by the family: the background and foreground glyph families
    // name the same one and give true, while the two strokes families and the graphic family name
    // the strokes data boss and give false.
    static constexpr bool kGlyph = kRow.family->data == kBrindlemaxGlyAdornmentDataBoss;

    bool16 IsParagraphAttribute() const override { return 0; }
    bool16 AffectsComposition() const override { return 0; }
    bool16 AffectsGlyphs() const override { return 0; }
    // Glyph adornments may be drawn away from the run by their offsets.
    bool16 DrawsOutsideRun() const override { return kGlyph ? 1 : 0; }
    // The same answer for on/off and value reports, so this number does not put one before the
    // other. Register must still run before Put for a run, and that rests on the order of the
    // attribute classes.
    int32_t GetReportOrder() const override { return 2; }
    bool16 IsUserVisible() const override { return 1; }
    bool16 IsObsolete() const override { return 0; }

    // The first argument is ignored, because the value is read from the attribute's own boss
    // through this object. A null style is passed over.
    void ReportAttribute(IPMUnknown*, IDrawingStyle* style) override {
        if (!style) return;
        // The branch not taken is discarded at compile time, so Put is not instantiated for an
        // on/off row with its PMIID(0), nor Register for a value row.
        if constexpr (kRow.onOff)
            Register(style);
        else
            Store(style);
    }

    // Works only for rows with a description. For the row "BGGly" a true value appends " + BGGly"
    // and a false one " - BGGly"; a missing value interface reads as false.
    void AppendDescription(PMString* description) const override {
        if constexpr (kRow.description != nullptr) {
            if (!description) return;
            InterfacePtr<ITextAttrBoolean> value(this, IID_ITEXTATTRBOOLEAN);
            description->Append(value && value->Get() ? " + " : " - ");
            description->Append(kRow.description);
        }
    }

private:
    // Both outcomes end in a call under the family's key. When the value is false, class 0 is
    // passed, which is not the family's adornment, so the value reports that follow fail the test
    // in Put and leave their values out.
    void Register(IDrawingStyle* style) const {
        InterfacePtr<ITextAttrBoolean> value(this, IID_ITEXTATTRBOOLEAN);
        if (!value) return;
        // Made whether or not it is used: the style keeps it only when the adornment is on.
        InterfacePtr<ITextAdornmentData> data(CreateObject<ITextAdornmentData>(kRow.family->data));
        // This test comes before the value is looked at, so if the data object can't be made the
        // style is left untouched, even for a false value.
        if (!data) return;
        // The local pointer lets go of the data object when this method returns, so after that the
        // object lives only through the style that took it.
        if (value->Get())
            style->AddTextAdornment(kRow.family->key, kRow.family->adornment, data);
        else
            style->AddTextAdornment(kRow.family->key, ClassID(0), nullptr);
    }

    // Pairs each kind with its attribute interface, its data interface and a conversion. Booleans
    // and reals pass unchanged and a wide string becomes a PMString. The last branch takes every
    // kind not tested before it, so a new Kind needs a branch of its own or it would be handled as
    // a UID. A UID has meaning only within one database, so it is joined with that of the front
    // document.
    void Store(IDrawingStyle* style) const {
        if constexpr (kRow.kind == Kind::kBoolean)
            Put<ITextAttrBoolean, IBoolData>(style, [](auto v) { return v; });
        else if constexpr (kRow.kind == Kind::kReal)
            Put<ITextAttrReal, IRealNumberData>(style, [](auto v) { return v; });
        else if constexpr (kRow.kind == Kind::kWideString)
            Put<ITextAttrWideString, IStringData>(style, [](const WideString& v) { return PMString(v); });
        else
            Put<ITextAttrUID, IUIDData>(style, [](UID v) { return UIDRef(GetFrontDocumentDataBase(), v); });
    }

    // Reads the attribute's value, finds the family's data object and sets its data interface.
    template <class Value, class Data, class Convert>
    void Put(IDrawingStyle* style, Convert convert) const {
        // Asked of this object, since the report sits on the same boss as the attribute's value.
        // An attribute without the interface stores nothing.
        InterfacePtr<Value> value(this, Value::kDefaultIID);
        if (!value) return;
        // Starts at 0, the class Register passes for a false value, so it can't match an adornment
        // by chance if the call below leaves it unset.
        ClassID registered(0);
        // One call gives two results: the data object is returned and the adornment class comes
        // back through the second argument. The object is held in a plain pointer and is not
        // released here.
        ITextAdornmentData* data = style->GetTextAdornment(kRow.family->key, &registered);
        // Both parts are needed. The class tells whether this family's adornment is on for the
        // run, and the pointer must be there before an interface is asked of it. With BGglybool
        // false, for instance, the class is not the background adornment, so a font size reported
        // next is dropped.
        if (registered != kRow.family->adornment || !data) return;
        // Background and foreground rows use the same data IDs without mixing their values,
        // because each family has its own key and so its own data object.
        InterfacePtr<Data> target(data, kRow.data);
        // A data boss that lacks the interface drops the value without any message.
        if (target) target->Set(convert(value->Get()));
    }
};

// One factory record per row.
template <size_t... Rows>
struct Registrations {
    // The pack is expanded over whole records, so one index picks both the implementation ID and
    // the AttrReport class in a record. That keeps an ID tied to the behaviour of its own row,
    // whatever the order of the table.
    FactoryRecord records[sizeof...(Rows)] = {FactoryRecord(
        ModuleFactoryHead(), kReports[Rows].implementation, &ImplementationFactory<AttrReport<Rows>>::Create,
        &ImplementationFactory<AttrReport<Rows>>::Destroy, &ImplementationFactory<AttrReport<Rows>>::Size)...};
};

// Declared without a body because it is used only inside decltype, where its return type turns an
// index sequence into a Registrations type. It is not related to AttrReport::Register.
template <size_t... Rows>
Registrations<Rows...> Register(std::index_sequence<Rows...>);

// The type works out as Registrations<0, 1, ..., 51>. Constructing this object builds the 52
// factory records when the module's globals are initialised; nothing else here does so.
decltype(Register(std::make_index_sequence<std::size(kReports)>())) gReports;

}  // namespace
