// Drawing styles: the font and size a run is drawn in, and the adornments
// its attributes' reports register for it.
#include <map>

#include "host/core/CPMUnknown.h"
#include "host/core/CreateObject.h"
#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/Host.h"
#include "host/core/detail/ObjectModel.h"
#include "host/core/detail/ResourceDefinitions.h"
#include "host/fonts/IFontMgr.h"
#include "host/text/IAttrReport.h"
#include "host/text/ITextAdornment.h"
#include "host/text/ITextAttribute.h"
#include "host/text/ITextModel.h"
#include "host/text/detail/DrawingStyles.h"

namespace {

// Holds the font, size, scale, skew and direction of a run, plus a table of adornments that
// attribute reports fill in. NewDrawingStyle creates one and sets its basic fields, then
// ReportAttributes passes it to each report, which may register adornments through
// AddTextAdornment for later lookup by key or by position.
class DrawingStyle : public CPMUnknown<IDrawingStyle> {
public:
    using InterfaceType = IDrawingStyle;
    using CPMUnknown::CPMUnknown;

    IPMFont* QueryFont() const override {
        // The font is looked up by name on every call, so nothing is cached here; without a font
        // manager the result is null.
        InterfacePtr<IFontMgr> fonts(GetExecutionContextSession(), IID_IFONTMGR);
        return fonts ? fonts->QueryFontByName(GetFontName()) : nullptr;
    }
    PMString GetFontName() const override {
        PMString name(fFont.c_str());
        // A font name is data, not interface text, so it must not go through string translation.
        name.SetTranslatable(false);
        return name;
    }
    PMReal GetPointSize() const override { return fSize; }
    PMReal GetXScale() const override { return fXScale; }
    PMReal GetYScale() const override { return fYScale; }
    PMReal GetSkewAngle() const override { return fSkew; }
    void FillOutFontMatrix(PMMatrix* matrix) const override {
        // The point size is part of the matrix: size 12 with an x scale of 0.5 and a y scale of 1
        // scales by 6 across and 12 down. Skew and rotation are applied after it.
        if (!matrix) return;
        *matrix = PMMatrix::Scaling(fSize * fXScale, fSize * fYScale);
        if (fSkew != 0) matrix->SkewTo(-fSkew);
        if (fVertical) matrix->RotateTo(90);
    }

    void AddTextAdornment(ClassID key, ClassID adornment, ITextAdornmentData* data) override {
        // Each key has one entry, so adding under a key already present replaces both its
        // adornment and its data.
        Entry& e = fAdornments[key];
        e.adornment = adornment;
        e.data.reset(data);
        if (data) data->AddRef();
    }
    // An unknown key gives null data and a zero class. Known keys can also have null data, so the
    // class tells the two apart. No reference is added for the caller.
    ITextAdornmentData* GetTextAdornment(ClassID key, ClassID* adornment) const override {
        auto it = fAdornments.find(key);
        if (adornment) *adornment = it != fAdornments.end() ? it->second.adornment : ClassID(0);
        return it != fAdornments.end() ? it->second.data.get() : nullptr;
    }
    int32_t CountTextAdornments() const override { return int32_t(fAdornments.size()); }
    ClassID GetNthTextAdornmentKey(int32_t n) const override {
        if (n < 0 || n >= CountTextAdornments()) return ClassID(0);
        // Positions follow the order of the keys, not of registration, so adding a key can shift
        // the later ones.
        return std::next(fAdornments.begin(), n)->first;
    }

    // Public because NewDrawingStyle writes them directly; the interface has no setters for them.
    std::string fFont;
    double fSize = 12, fXScale = 1, fYScale = 1, fSkew = 0;
    bool fVertical = false;

private:
    struct Entry {
        ClassID adornment = 0;
        InterfacePtr<ITextAdornmentData> data;
    };
    std::map<ClassID, Entry> fAdornments;
};

HOST_IMPLEMENTATION(DrawingStyle, kDrawingStyleImpl);

// The interfaces a plug-in's attribute, adornment and data classes carry.
#define BM_SYMBOL(name) HostResourceSymbol gSymbol_##name(#name, name)
BM_SYMBOL(IID_IATTRREPORT);
BM_SYMBOL(IID_ITEXTADORNMENT);
BM_SYMBOL(IID_ITEXTADORNMENTDATA);
#undef BM_SYMBOL
HostClassAddIn gDrawingStyle(kDrawingStyleBoss, "kDrawingStyleBoss", {{IID_IDRAWINGSTYLE, kDrawingStyleImpl}});

// Whether the class's bosses carry a report (a class holds its parent's interfaces too).
bool HasReport(ClassID cls) {
    Host* host = Host::Current();
    const BossClassDefinition* def = host ? host->Model().FindClass(cls) : nullptr;
    // A missing host or class leaves an empty list, hence false.
    for (const InterfaceBinding& b : def ? def->interfaces : std::vector<InterfaceBinding>())
        if (b.iid == IID_IATTRREPORT) return true;
    return false;
}

}  // namespace

IDrawingStyle* NewDrawingStyle(const std::string& fontName, double pointSize, bool vertical) {
    InterfacePtr<IDrawingStyle> style(CreateObject<IDrawingStyle>(kDrawingStyleBoss));
    // The fields belong to the implementation, not to the interface, so the concrete type is
    // needed; a failed creation also ends here with null.
    auto* impl = dynamic_cast<DrawingStyle*>(style.get());
    if (!impl) return nullptr;
    impl->fFont = fontName;
    impl->fSize = pointSize;
    impl->fVertical = vertical;
    // Hands the reference over to the caller, who must release it.
    return style.forget();
}

void ReportAttributes(const UIDRef& story, int32_t index, IDrawingStyle* style) {
    if (!style) return;
    InterfacePtr<ITextModel> model{Instantiate<ITextModel>(story)};
    for (const auto& [cls, value] : AttributesInForce(story, index)) {
        // Checked on the class first, so no attribute object is created for one that has nothing
        // to report.
        if (!HasReport(cls)) continue;
        InterfacePtr<ITextAttribute> attribute(CreateTextAttribute(cls, value));
        InterfacePtr<IAttrReport> report(attribute, IID_IATTRREPORT);
        if (report) report->ReportAttribute(model, style);
    }
}
