// Reading a story's attributes: overrides, styles, registered defaults.
#include <set>

#include "host/architecture/IPlainData.h"
#include "host/core/CPMUnknown.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/IDataBase.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextStyles.h"
#include "host/text/detail/DrawingStyles.h"
#include "host/text/detail/RunFonts.h"

namespace {

// The style chain of a run: its style, the styles it is based on (however
// many), then the root style of its kind. A chain that comes back on itself
// (a damaged file) ends once it has gone round: the walk keeps one style to
// meet again, moved on at every power of two (Brent), so it costs what the
// chain holds and keeps nothing per style.
template <class Visit>
void VisitStyleChain(IDataBase* db, UID style, PMIID kind, Visit&& visit) {
    UID mark = kInvalidUID;
    for (uint64_t power = 1, steps = 0; db && style != kInvalidUID && style != mark; ++steps) {
        InterfacePtr<ITextStyle> s{Instantiate<ITextStyle>({db, style})};
        if (!s) break;
        if (visit(*s)) return;
        if (steps == power) {
            mark = style;
            power *= 2;
            steps = 0;
        }
        style = s->GetBasedOn();
    }
    InterfacePtr<IStyleGroupManager> mgr(TextStyles::QueryGroupManager(db, kind));
    InterfacePtr<ITextStyle> root{mgr ? Instantiate<ITextStyle>({db, mgr->GetRootStyleUID()}) : nullptr};
    if (root) visit(*root);
}

class TextScanner : public CPMUnknown<ITextScanner> {
public:
    using InterfaceType = ITextScanner;
    using CPMUnknown::CPMUnknown;

    int32_t GetParagraphStart(int32_t index, int32_t* length) const override {
        InterfacePtr<ITextModel> model(this, IID_ITEXTMODEL);
        if (!model) return 0;
        return model->GetParagraphStart(index, length);
    }

    std::optional<TextAttrValue> GetAttributeAt(ClassID attribute, int32_t index) const override {
        InterfacePtr<IAttributeStrand> chars(this, IID_ICHARATTRSTRAND);
        InterfacePtr<IAttributeStrand> paras(this, IID_IPARAATTRSTRAND);
        if (chars && TextAttributes::ScopeOf(attribute) != TextAttributes::Scope::kParagraph)
            if (auto v = FromRun(chars->GetRunAt(index), attribute, IID_ICHARSTYLEGROUPMANAGER)) return v;
        if (paras)
            if (auto v =
                    FromRun(paras->GetRunAt(GetParagraphStart(index, nullptr)), attribute, IID_IPARASTYLEGROUPMANAGER))
                return v;
        return TextAttributes::Default(attribute);
    }

    std::optional<TextAttrValue> GetAttributeValue(ClassID attribute, const RangeData& range,
                                                   bool16* uniform) const override {
        auto first = GetAttributeAt(attribute, range.start);
        if (uniform) {
            *uniform = 1;
            for (int32_t i = range.start + 1; i < range.end && *uniform; ++i)
                if (GetAttributeAt(attribute, i) != first) *uniform = 0;
        }
        return first;
    }

private:
    std::optional<TextAttrValue> FromRun(const AttributeRun* run, ClassID attribute, PMIID kind) const {
        if (!run) return std::nullopt;
        auto it = run->overrides.find(attribute);
        if (it != run->overrides.end()) return it->second;
        // Every chain ends at the kind's root style, also for text without a style.
        std::optional<TextAttrValue> found;
        VisitStyleChain(GetDataBase(this), run->style, kind, [&](const ITextStyle& s) {
            auto a = s.GetAttributes().find(attribute);
            if (a != s.GetAttributes().end()) found = a->second;
            return found.has_value();
        });
        return found;
    }

    IDrawingStyle* QueryDrawingStyleAt(int32_t index) const override {
        InterfacePtr<ITextModel> model(this, IID_ITEXTMODEL);
        if (!model || index < 0 || index >= model->TotalLength()) return nullptr;
        auto size = GetAttributeAt(kTextAttrPointSizeBoss, index);
        const double points = size && std::holds_alternative<double>(*size) ? std::get<double>(*size) : 12.0;
        InterfacePtr<IBoolData> vertical(this, IID_IVERTICALSTORY);
        return NewDrawingStyle(
            RunFonts::Name(RunFonts().FontAt(this, ::GetDataBase(this), index, model->GetCodePoint(index))), points,
            vertical && vertical->Get());
    }
};

// The classes set on the run, in its style chain or in its kind's root style.
void CollectClasses(IDataBase* db, const AttributeRun* run, PMIID kind, std::set<ClassID>& classes) {
    if (!run) return;
    for (const auto& [cls, value] : run->overrides) classes.insert(cls);
    VisitStyleChain(db, run->style, kind, [&](const ITextStyle& s) {
        for (const auto& [cls, value] : s.GetAttributes()) classes.insert(cls);
        return false;
    });
}

HOST_IMPLEMENTATION(TextScanner, kTextScannerImpl);

}  // namespace

TextAttrMap AttributesInForce(const UIDRef& story, int32_t index) {
    TextAttrMap out;
    InterfacePtr<ITextScanner> scanner{Instantiate<ITextScanner>(story)};
    InterfacePtr<IAttributeStrand> chars{Instantiate<IAttributeStrand>(story, IID_ICHARATTRSTRAND)};
    InterfacePtr<IAttributeStrand> paras{Instantiate<IAttributeStrand>(story, IID_IPARAATTRSTRAND)};
    if (!scanner) return out;
    std::set<ClassID> classes;
    CollectClasses(story.GetDataBase(), chars ? chars->GetRunAt(index) : nullptr, IID_ICHARSTYLEGROUPMANAGER, classes);
    CollectClasses(story.GetDataBase(), paras ? paras->GetRunAt(scanner->GetParagraphStart(index)) : nullptr,
                   IID_IPARASTYLEGROUPMANAGER, classes);
    for (ClassID cls : classes)
        if (auto v = scanner->GetAttributeAt(cls, index)) out.emplace(cls, std::move(*v));
    return out;
}
