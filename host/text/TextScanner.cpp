// Reading a story's attributes: overrides, styles, registered defaults.
#include "host/core/CPMUnknown.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/IDataBase.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextStyles.h"

namespace {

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
        if (chars && TextAttributes::ScopeOf(attribute) == TextAttributes::Scope::kCharacter)
            if (auto v = FromRun(chars->GetRunAt(index), attribute, IID_ICHARSTYLEGROUPMANAGER)) return v;
        if (paras)
            if (auto v = FromRun(paras->GetRunAt(GetParagraphStart(index, nullptr)), attribute,
                                IID_IPARASTYLEGROUPMANAGER))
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
        // The style and the styles it is based on; a loop of styles ends the walk.
        IDataBase* db = GetDataBase(this);
        UID style = run->style;
        for (int depth = 0; db && style != kInvalidUID && depth < 32; ++depth) {
            InterfacePtr<ITextStyle> s{Instantiate<ITextStyle>({db, style})};
            if (!s) break;
            auto a = s->GetAttributes().find(attribute);
            if (a != s->GetAttributes().end()) return a->second;
            style = s->GetBasedOn();
        }
        // Every chain ends at the kind's root style, also for text without a style.
        InterfacePtr<IStyleGroupManager> mgr(TextStyles::QueryGroupManager(db, kind));
        InterfacePtr<ITextStyle> root{mgr ? Instantiate<ITextStyle>({db, mgr->GetRootStyleUID()}) : nullptr};
        if (root)
            if (auto a = root->GetAttributes().find(attribute); a != root->GetAttributes().end()) return a->second;
        return std::nullopt;
    }
};

HOST_IMPLEMENTATION(TextScanner, kTextScannerImpl);

}  // namespace
