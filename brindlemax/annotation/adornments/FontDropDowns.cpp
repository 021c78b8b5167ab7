/*
 * Keeps a font family drop-down and the style drop-down beside it in step, using the session's
 * font manager. The styles are looked up from the family widget's text, so that text must be
 * settled before they are filled.
 */
#include "brindlemax/annotation/adornments/FontDropDowns.h"

#include "brindlemax/common/WidgetHelpers.h"
#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"
#include "host/fonts/IFontMgr.h"
#include "host/ui/IWidgetData.h"

namespace {

IControlView* Find(IPanelControlData* panel, WidgetID widget) {
    return panel ? panel->FindWidget(widget, IPanelControlData::kWholeTree) : nullptr;
}

// The reference gained by the query passes to the caller, who holds it in an InterfacePtr. Null
// without a session.
IFontMgr* QueryFontMgr() {
    ISession* session = GetExecutionContextSession();
    return session ? static_cast<IFontMgr*>(session->QueryInterface(IID_IFONTMGR)) : nullptr;
}

}  // namespace

void SetDefaultFontFamilyText(IPanelControlData* panel, WidgetID family) {
    InterfacePtr<IFontMgr> fonts(QueryFontMgr());
    InterfacePtr<ITextControlData> text(Find(panel, family), IID_ITEXTCONTROLDATA);
    if (!fonts || !text) return;
    InterfacePtr<IPMFont> font(fonts->QueryFontByName(fonts->GetDefaultFontName()));
    if (!font) return;
    PMString name = font->GetFamilyName();
    name.SetTranslatable(false);
    text->SetString(name, 1, 0);
}

void NormalizeFontFamilyChoice(IPanelControlData* panel, WidgetID family) {
    IControlView* view = Find(panel, family);
    InterfacePtr<IDropDownListController> dd(view, IID_IDROPDOWNLISTCONTROLLER);
    InterfacePtr<IStringListControlData> entries(view, IID_ISTRINGLISTCONTROLDATA);
    if (!dd || !entries) return;
    std::u16string chosen = entries->GetString(dd->GetSelected()).GetWideString().str();
    // Only one blank is taken off. A choice without one finds an entry equal to itself, so its
    // text is still set.
    if (!chosen.empty() && chosen.back() == u' ') chosen.pop_back();
    for (int32_t i = 0; i < entries->Length(); ++i) {
        if (entries->GetString(i).GetWideString().str() != chosen) continue;
        dd->Select(i, 1, 0);
        SetWidgetText(panel, family, PMString(WideString(chosen)));
        // If no entry matches, selection and text stay as they were.
        return;
    }
}

void FillFontStyleDropDown(IPanelControlData* panel, WidgetID family, WidgetID style) {
    IControlView* view = Find(panel, style);
    InterfacePtr<IStringListControlData> entries(view, IID_ISTRINGLISTCONTROLDATA);
    if (!view) return;
    // Emptied before the family is looked up, so an unknown family leaves no styles of the
    // previous one behind.
    SetWidgetText(panel, style, PMString());
    if (entries) entries->Clear(1, 0);
    InterfacePtr<IFontMgr> fonts(QueryFontMgr());
    if (!fonts || !entries) return;
    const PMString name = GetWidgetText(panel, family);
    InterfacePtr<IFontFamily> found(fonts->QueryFontFamily(name));
    if (!found) {
        // A full name (a font asked for with no style) gives its family.
        InterfacePtr<IPMFont> font(fonts->QueryFont(name, PMString()));
        if (font) found.reset(fonts->QueryFontFamily(font->GetFamilyName()));
    }
    // Testing found here gives an empty list, not a null call, when both lookups failed.
    for (int32_t i = 0; found && i < found->GetNumFonts(); ++i) {
        PMString styleName = found->GetNthFontStyleName(i);
        styleName.SetTranslatable(false);
        entries->AddString(styleName, -1, 1, 0);
    }
    // Without entries there is no first style to choose, and the text stays empty.
    if (entries->Length() == 0) return;
    SetDropDownIndex(panel, style, 0);
    SetWidgetText(panel, style, entries->GetString(0));
}
