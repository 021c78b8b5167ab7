// The swatch drop-down and the font-family drop-down: drop-downs that list
// the document's swatches and the installed font families.
#include <algorithm>

#include "host/core/CPMUnknown.h"
#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/core/detail/ResourceDefinitions.h"
#include "host/document/IDataBase.h"
#include "host/document/ISwatchData.h"
#include "host/document/ISwatchList.h"
#include "host/fonts/IFontMgr.h"
#include "host/ui/ISwatchDropDown.h"
#include "host/ui/IWidgetData.h"
#include "host/ui/detail/WidgetBindings.h"

namespace {

// Supplies the contents of two kinds of drop-down. For swatches, a bind call copies names into the
// string list of the same boss and keeps the UIDs at matching indexes, so a selection number and a
// swatch can be turned into each other. For font families, the string list itself is replaced by
// one that fills from the font manager on construction and needs no bind call. The registrations
// at the end put each set of parts together on its boss.
class SwatchDropDown : public CPMUnknown<ISwatchDropDown> {
public:
    using InterfaceType = ISwatchDropDown;
    using CPMUnknown::CPMUnknown;
    // Each call rebuilds the entries from scratch. A swatch list that cannot be opened still
    // empties the drop-down and drops its selection.
    void BindSwatchList(const UIDRef& swatchList, UID chosen, bool16 noneEntry) override {
        InterfacePtr<IStringListControlData> items(this, IID_ISTRINGLISTCONTROLDATA);
        InterfacePtr<IDropDownListController> dd(this, IID_IDROPDOWNLISTCONTROLLER);
        InterfacePtr<ISwatchList> list{Instantiate<ISwatchList>(swatchList)};
        if (!items || !dd) return;
        items->Clear(1, 0);
        fSwatches.clear();
        for (int32_t i = 0; list && i < list->GetSwatchCount(); ++i) {
            const UID uid = list->GetNthSwatchUID(i);
            InterfacePtr<ISwatchData> data{Instantiate<ISwatchData>({swatchList.GetDataBase(), uid})};
            // Skipped before either list grows, so names and UIDs stay in step. Entry numbers can
            // therefore differ from swatch numbers: for None, Red, Blue without a none entry, Red
            // is swatch 1 but entry 0.
            if (!data || (!noneEntry && data->GetColorSpace() == ISwatchData::kNoColor)) continue;
            PMString name(data->GetName());
            name.SetTranslatable(0);
            items->AddString(name, -1, 0, 0);
            fSwatches.push_back(uid);
        }
        // SelectSwatch changes nothing when the swatch is not listed, so the old number has to be
        // dropped first or it would point at an unrelated new entry. Neither call notifies.
        dd->Select(IDropDownListController::kNoSelection, 1, 0);
        SelectSwatch(chosen, 1, 0);
    }
    UID GetSelectedSwatch() const override {
        InterfacePtr<IDropDownListController> dd(this, IID_IDROPDOWNLISTCONTROLLER);
        const int32_t i = dd ? dd->GetSelected() : -1;
        // A missing controller, no selection and a number past the end all give the invalid UID.
        return i >= 0 && size_t(i) < fSwatches.size() ? fSwatches[size_t(i)] : kInvalidUID;
    }
    // Finds the entry by UID; a swatch that was filtered out or is unknown leaves the selection
    // alone.
    void SelectSwatch(UID swatch, bool16 invalidate, bool16 notify) override {
        InterfacePtr<IDropDownListController> dd(this, IID_IDROPDOWNLISTCONTROLLER);
        auto it = std::find(fSwatches.begin(), fSwatches.end(), swatch);
        if (dd && swatch != kInvalidUID && it != fSwatches.end())
            dd->Select(int32_t(it - fSwatches.begin()), invalidate, notify);
    }

private:
    std::vector<UID> fSwatches;  // parallel to the entries
};

// The entries of a font-family drop-down: the families installed when the
// drop-down was made, in the font manager's order.
class FontFamilyList : public CPMUnknown<IStringListControlData> {
public:
    using InterfaceType = IStringListControlData;
    // The names are copied once, so fonts installed later do not appear in this list. Without a
    // font manager it starts empty, and a family that cannot be obtained is skipped.
    explicit FontFamilyList(IPMUnknown* boss) : CPMUnknown(boss) {
        InterfacePtr<IFontMgr> fonts(GetExecutionContextSession(), IID_IFONTMGR);
        for (int32_t i = 0; fonts && i < fonts->GetNumFontFamilies(); ++i) {
            InterfacePtr<IFontFamily> family(fonts->QueryNthFontFamily(i));
            if (family) fItems.push_back(family->GetFamilyName());
        }
    }
    int32_t Length() const override { return int32_t(fItems.size()); }
    PMString GetString(int32_t i) const override { return i >= 0 && i < Length() ? fItems[size_t(i)] : PMString(); }
    void AddString(const PMString& text, int32_t at, bool16, bool16) override {
        // A position outside the list means the end. With three items, -1 and 7 both become 3,
        // while 1 inserts before the second item.
        if (at < 0 || at > Length()) at = Length();
        fItems.insert(fItems.begin() + at, text);
    }
    // Only the constructor reads the font manager, so after this the families do not come back by
    // themselves.
    void Clear(bool16, bool16) override { fItems.clear(); }

private:
    std::vector<PMString> fItems;
};

constexpr ClassID kFontFamilyDropDownWidgetBoss = 0xF40041;
constexpr ImplementationID kFontFamilyListImpl = 0xF40041;

HOST_IMPLEMENTATION(SwatchDropDown, kSwatchDropDownImpl);
HOST_IMPLEMENTATION(FontFamilyList, kFontFamilyListImpl);
// SwatchDropDown looks up the other two interfaces on its own boss, so the three belong together.
HostClassAddIn gSwatchDropDown(kSwatchDropDownWidgetBoss, "kSwatchDropDownWidgetBoss",
                               Widget({{IID_ISTRINGLISTCONTROLDATA, kStringListControlDataImpl},
                                       {IID_IDROPDOWNLISTCONTROLLER, kDropDownListControllerImpl},
                                       {IID_ISWATCHDROPDOWN, kSwatchDropDownImpl}}));
HostClassAddIn gFontFamilyDropDown(kFontFamilyDropDownWidgetBoss, "kFontFamilyDropDownWidgetBoss",
                                   Widget({{IID_ISTRINGLISTCONTROLDATA, kFontFamilyListImpl},
                                           {IID_IDROPDOWNLISTCONTROLLER, kDropDownListControllerImpl}}));

// The one argument serves as the variable's suffix, as the symbol's text and as its value.
#define BM_SYMBOL(name) HostResourceSymbol gSymbol_##name(#name, name)
BM_SYMBOL(kSwatchDropDownWidgetBoss);
BM_SYMBOL(kFontFamilyDropDownWidgetBoss);
BM_SYMBOL(IID_ISWATCHDROPDOWN);
#undef BM_SYMBOL

}  // namespace
