/*
 * Gives typed access to the attributes of a style through two templates or helpers, Read and
 * Write, which the public functions wrap with one value type each. No state is kept between calls.
 * The setters do not refresh the style, so RefreshStyle is a separate step after the writes.
 */
#include "brindlemax/annotation/adornments/StyleAttributes.h"

#include "host/commands/CmdUtils.h"
#include "host/core/InterfacePtr.h"
#include "host/document/Utils.h"
#include "host/text/IStyleUtils.h"
#include "host/text/ITextAttribute.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextStyles.h"

namespace {

template <class T>
T Read(const UIDRef& style, ClassID attribute, T empty) {
    // The database is tested first, so Instantiate is not called for a reference without one.
    InterfacePtr<ITextAttributeList> list{style.GetDataBase() ? Instantiate<ITextAttributeList>(style) : nullptr};
    const auto value = list ? list->GetValue(attribute) : std::nullopt;
    // A value of another type also gives the empty value; without the type test std::get would
    // throw.
    return value && std::holds_alternative<T>(*value) ? std::get<T>(*value) : empty;
}

// The value is read back from the newly made attribute, and that copy goes into the list together
// with the attribute's own class.
void Write(const UIDRef& style, ClassID attribute, const TextAttrValue& value) {
    InterfacePtr<ITextAttribute> made(CreateTextAttribute(attribute, value));
    const auto held = made ? made->GetValue() : std::nullopt;
    InterfacePtr<ITextAttributeList> list{style.GetDataBase() ? Instantiate<ITextAttributeList>(style) : nullptr};
    if (held && list) list->ApplyAttribute(made->GetAttributeClass(), *held);
}

}  // namespace

// The type of the empty value selects the alternative that Read looks for. In the next function
// 0.0 must therefore stay a double, as a plain 0 would make it look for an int.
bool16 GetStyleBoolAttribute(const UIDRef& style, ClassID attribute) { return Read(style, attribute, false); }
PMReal GetStyleRealAttribute(const UIDRef& style, ClassID attribute) { return Read(style, attribute, 0.0); }
WideString GetStyleStringAttribute(const UIDRef& style, ClassID attribute) {
    return Read(style, attribute, WideString());
}
UID GetStyleUIDAttribute(const UIDRef& style, ClassID attribute) { return Read(style, attribute, UID(kInvalidUID)); }

void SetStyleBoolAttribute(const UIDRef& style, ClassID attribute, bool16 value) {
    // The comparison yields a real bool, the type GetStyleBoolAttribute asks for when it reads the
    // value back.
    Write(style, attribute, value != 0);
}
void SetStyleRealAttribute(const UIDRef& style, ClassID attribute, PMReal value) { Write(style, attribute, value); }
void SetStyleStringAttribute(const UIDRef& style, ClassID attribute, const WideString& value) {
    Write(style, attribute, value);
}
void SetStyleUIDAttribute(const UIDRef& style, ClassID attribute, UID value) { Write(style, attribute, value); }

ErrorCode RefreshStyle(const UIDRef& style) {
    InterfacePtr<ITextStyle> info{style.GetDataBase() ? Instantiate<ITextStyle>(style) : nullptr};
    Utils<IStyleUtils> utils;
    InterfacePtr<ICommand> cmd(info && utils ? utils->QueryRefreshStyleCmd(info) : nullptr);
    if (!cmd) return kFailure;
    return CmdUtils::ProcessCommand(cmd);
}
