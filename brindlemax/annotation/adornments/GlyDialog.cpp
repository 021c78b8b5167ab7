/*
 * Runs the dialog that edits the glyph settings of a character or paragraph style, cached as one
 * record for the background and one for the foreground. One table ties a value widget to its
 * record field and its two attributes, and showing, reading and writing all walk it. Attaching
 * fills the widgets and then opens a command sequence. From then on a change goes through Update,
 * which adjusts dependent widgets and writes what differs from the record to the style. OK ends
 * the sequence; Cancel ends it and rolls it back.
 */
#include "brindlemax/annotation/adornments/GlyDialog.h"

#include <cmath>
#include <variant>

#include "brindlemax/annotation/adornments/FontDropDowns.h"
#include "brindlemax/annotation/adornments/StyleAttributes.h"
#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/WidgetHelpers.h"
#include "brindlemax/common/document/DocumentHelpers.h"
#include "host/commands/CmdUtils.h"
#include "host/core/Factory.h"
#include "host/ui/IControlView.h"
#include "host/ui/IDialog.h"
#include "host/ui/UIIDs.h"

namespace {

constexpr PMIID kParagraphStyles = 0xCA0C, kCharacterStyles = 0xCA0D;
const PMString kBackgroundSide("_BGgly");

// A widget of one side's values, the attributes it writes on each side and
// the record field it is compared with; in the order they are written.
using Member =
    std::variant<bool16 GlySettings::*, WideString GlySettings::*, PMReal GlySettings::*, UID GlySettings::*>;
// One row serves both sides: the widget and the member are shared, and only the attribute class
// depends on the side. The type of the member pointer also chooses how the value is read, compared
// and written, so it must suit the widget.
struct Field {
    WidgetID widget;
    ClassID background, foreground;
    Member member;
};

// clang-format off
const Field kFields[] = {
    {kBrindlemaxGlyABCModeWidgetID,     kBrindlemaxGlyBGABCAttrBoss,         kBrindlemaxGlyFTABCAttrBoss,         &GlySettings::abc},
    {kBrindlemaxGlyFontFamily1WidgetID, kBrindlemaxGlyBGFontFamily1AttrBoss, kBrindlemaxGlyFTFontFamily1AttrBoss, &GlySettings::family1},
    {kBrindlemaxGlyFontFamily2WidgetID, kBrindlemaxGlyBGFontFamily2AttrBoss, kBrindlemaxGlyFTFontFamily2AttrBoss, &GlySettings::family2},
    {kBrindlemaxGlyFontFamily3WidgetID, kBrindlemaxGlyBGFontFamily3AttrBoss, kBrindlemaxGlyFTFontFamily3AttrBoss, &GlySettings::family3},
    {kBrindlemaxGlyFontStyle1WidgetID,  kBrindlemaxGlyBGFontStyle1AttrBoss,  kBrindlemaxGlyFTFontStyle1AttrBoss,  &GlySettings::style1},
    {kBrindlemaxGlyFontStyle2WidgetID,  kBrindlemaxGlyBGFontStyle2AttrBoss,  kBrindlemaxGlyFTFontStyle2AttrBoss,  &GlySettings::style2},
    {kBrindlemaxGlyFontStyle3WidgetID,  kBrindlemaxGlyBGFontStyle3AttrBoss,  kBrindlemaxGlyFTFontStyle3AttrBoss,  &GlySettings::style3},
    {kBrindlemaxGlyString1WidgetID,     kBrindlemaxGlyBGString1AttrBoss,     kBrindlemaxGlyFTString1AttrBoss,     &GlySettings::string1},
    {kBrindlemaxGlyString2WidgetID,     kBrindlemaxGlyBGString2AttrBoss,     kBrindlemaxGlyFTString2AttrBoss,     &GlySettings::string2},
    {kBrindlemaxGlyString3WidgetID,     kBrindlemaxGlyBGString3AttrBoss,     kBrindlemaxGlyFTString3AttrBoss,     &GlySettings::string3},
    {kBrindlemaxGlyFixedSizeWidgetID,   kBrindlemaxGlyBGSameSizeAttrBoss,    kBrindlemaxGlyFTSameSizeAttrBoss,    &GlySettings::fixedSize},
    {kBrindlemaxGlySizeWidgetID,        kBrindlemaxGlyBGFontSizeAttrBoss,    kBrindlemaxGlyFTFontSizeAttrBoss,    &GlySettings::size},
    {kBrindlemaxGlyXScaleWidgetID,      kBrindlemaxGlyBGXScaleAttrBoss,      kBrindlemaxGlyFTXScaleAttrBoss,      &GlySettings::xScale},
    {kBrindlemaxGlyYScaleWidgetID,      kBrindlemaxGlyBGYScaleAttrBoss,      kBrindlemaxGlyFTYScaleAttrBoss,      &GlySettings::yScale},
    {kBrindlemaxGlyXOffsetWidgetID,     kBrindlemaxGlyBGXOffsetAttrBoss,     kBrindlemaxGlyFTXOffsetAttrBoss,     &GlySettings::xOffset},
    {kBrindlemaxGlyYOffsetWidgetID,     kBrindlemaxGlyBGYOffsetAttrBoss,     kBrindlemaxGlyFTYOffsetAttrBoss,     &GlySettings::yOffset},
    {kBrindlemaxGlyRotationWidgetID,    kBrindlemaxGlyBGRotationAttrBoss,    kBrindlemaxGlyFTRotationAttrBoss,    &GlySettings::rotation},
    {kBrindlemaxGlySkewWidgetID,        kBrindlemaxGlyBGSkewAttrBoss,        kBrindlemaxGlyFTSkewAttrBoss,        &GlySettings::skew},
    {kBrindlemaxGlyTintWidgetID,        kBrindlemaxGlyBGTintAttrBoss,        kBrindlemaxGlyFTTintAttrBoss,        &GlySettings::tint},
    {kBrindlemaxGlySwatchWidgetID,      kBrindlemaxGlyBGColorAttrBoss,       kBrindlemaxGlyFTColorAttrBoss,       &GlySettings::color},
};
// clang-format on

// The observed widgets and their protocols, in the order they are attached.
const std::pair<WidgetID, PMIID> kObserved[] = {
    {kBrindlemaxGlyCharStyleWidgetID, IID_ITRISTATECONTROLDATA},
    {kBrindlemaxGlyParaStyleWidgetID, IID_ITRISTATECONTROLDATA},
    {kBrindlemaxGlyBGOnWidgetID, IID_ITRISTATECONTROLDATA},
    {kBrindlemaxGlyFTOnWidgetID, IID_ITRISTATECONTROLDATA},
    {kBrindlemaxGlySingleModeWidgetID, IID_ITRISTATECONTROLDATA},
    {kBrindlemaxGlyABCModeWidgetID, IID_ITRISTATECONTROLDATA},
    {kBrindlemaxGlyFontFamily1WidgetID, IID_ISTRINGLISTCONTROLDATA},
    {kBrindlemaxGlyFontFamily2WidgetID, IID_ISTRINGLISTCONTROLDATA},
    {kBrindlemaxGlyFontFamily3WidgetID, IID_ISTRINGLISTCONTROLDATA},
    {kBrindlemaxGlySideWidgetID, IID_ISTRINGLISTCONTROLDATA},
    {kBrindlemaxGlyFixedSizeWidgetID, IID_ITRISTATECONTROLDATA},
    {kBrindlemaxGlyTextSizeWidgetID, IID_ITRISTATECONTROLDATA},
    {kBrindlemaxGlyStyleListWidgetID, IID_IPANELCONTROLDATA},
    {kBrindlemaxGlyFontStyle1WidgetID, IID_ISTRINGLISTCONTROLDATA},
    {kBrindlemaxGlyFontStyle2WidgetID, IID_ISTRINGLISTCONTROLDATA},
    {kBrindlemaxGlyFontStyle3WidgetID, IID_ISTRINGLISTCONTROLDATA},
    {kBrindlemaxGlyString1WidgetID, IID_ITEXTCONTROLDATA},
    {kBrindlemaxGlyString2WidgetID, IID_ITEXTCONTROLDATA},
    {kBrindlemaxGlyString3WidgetID, IID_ITEXTCONTROLDATA},
    {kBrindlemaxGlySizeWidgetID, IID_ITEXTCONTROLDATA},
    {kBrindlemaxGlyXScaleWidgetID, IID_ITEXTCONTROLDATA},
    {kBrindlemaxGlyYScaleWidgetID, IID_ITEXTCONTROLDATA},
    {kBrindlemaxGlyXOffsetWidgetID, IID_ITEXTCONTROLDATA},
    {kBrindlemaxGlyYOffsetWidgetID, IID_ITEXTCONTROLDATA},
    {kBrindlemaxGlyRotationWidgetID, IID_ITEXTCONTROLDATA},
    {kBrindlemaxGlySkewWidgetID, IID_ITEXTCONTROLDATA},
    {kBrindlemaxGlyTintWidgetID, IID_ITEXTCONTROLDATA},
    {kBrindlemaxGlySwatchWidgetID, IID_IPANELCONTROLDATA},
    // A family typed into its field, not chosen from the list.
    {kBrindlemaxGlyFontFamily1WidgetID, IID_ITEXTCONTROLDATA},
    {kBrindlemaxGlyFontFamily2WidgetID, IID_ITEXTCONTROLDATA},
    {kBrindlemaxGlyFontFamily3WidgetID, IID_ITEXTCONTROLDATA},
};

// The three glyph groups: family and style drop-downs.
const std::pair<WidgetID, WidgetID> kFontGroups[] = {
    {kBrindlemaxGlyFontFamily1WidgetID, kBrindlemaxGlyFontStyle1WidgetID},
    {kBrindlemaxGlyFontFamily2WidgetID, kBrindlemaxGlyFontStyle2WidgetID},
    {kBrindlemaxGlyFontFamily3WidgetID, kBrindlemaxGlyFontStyle3WidgetID}};

// Built afresh at each call from the cached UID, so fStyle must be set before this is used, as
// LoadGlyStyleAttributes does.
UIDRef StyleOf(const GLYPanelObserver* o) { return UIDRef(GetFrontDocumentDataBase(), o->fStyle); }

// Compares the drop-down's whole text, so any other text, an empty one included, counts as the
// foreground side.
bool IsBackgroundSide(IPanelControlData* panel) {
    return GetWidgetText(panel, kBrindlemaxGlySideWidgetID) == kBackgroundSide;
}

// Sets both buttons itself. The changes are made without notifying, so Update does not run to
// clear the other button or to switch the two groups.
void ShowMode(IPanelControlData* panel, bool abc) {
    if (abc) {
        DeselectWidget(panel, kBrindlemaxGlySingleModeWidgetID, 0);
        SelectWidget(panel, kBrindlemaxGlyABCModeWidgetID, 0);
        EnableWidget(panel, kBrindlemaxGlyABCGroupBWidgetID);
        EnableWidget(panel, kBrindlemaxGlyABCGroupAWidgetID);
    } else {
        SelectWidget(panel, kBrindlemaxGlySingleModeWidgetID, 0);
        DeselectWidget(panel, kBrindlemaxGlyABCModeWidgetID, 0);
        DisableWidget(panel, kBrindlemaxGlyABCGroupBWidgetID);
        DisableWidget(panel, kBrindlemaxGlyABCGroupAWidgetID);
    }
}

// The same pattern as ShowMode: both buttons are set here, and the size group can be used only
// with a fixed size.
void ShowSizing(IPanelControlData* panel, bool fixed) {
    if (fixed) {
        SelectWidget(panel, kBrindlemaxGlyFixedSizeWidgetID, 0);
        DeselectWidget(panel, kBrindlemaxGlyTextSizeWidgetID, 0);
        EnableWidget(panel, kBrindlemaxGlySizeGroupWidgetID);
    } else {
        DeselectWidget(panel, kBrindlemaxGlyFixedSizeWidgetID, 0);
        SelectWidget(panel, kBrindlemaxGlyTextSizeWidgetID, 0);
        DisableWidget(panel, kBrindlemaxGlySizeGroupWidgetID);
    }
}

// Puts a record into the widgets, notifying none.
void ShowRecord(IPanelControlData* panel, const GlySettings& r) {
    // The two boolean fields are shown here, because the loop below has branches only for texts,
    // reals and UIDs and passes over a bool16 member.
    ShowMode(panel, r.abc);
    ShowSizing(panel, r.fixedSize);
    for (const Field& f : kFields) {
        // get_if gives a pointer to the stored member pointer, or null when the field is of
        // another type. In r.**text the inner star fetches the member pointer and .* applies it to
        // the record.
        if (auto text = std::get_if<WideString GlySettings::*>(&f.member))
            SetWidgetText(panel, f.widget, PMString(r.**text));
        if (auto real = std::get_if<PMReal GlySettings::*>(&f.member)) SetWidgetTextValue(panel, f.widget, r.**real, 0);
        if (auto uid = std::get_if<UID GlySettings::*>(&f.member)) SetChosenSwatch(panel, f.widget, r.**uid, 0);
    }
}

// Fills the whole record from the style, whatever the side's on/off value. The result is what
// WriteRecord later takes as the style's present state.
void ReadRecord(const UIDRef& style, bool background, GlySettings& r) {
    for (const Field& f : kFields) {
        const ClassID cls = background ? f.background : f.foreground;
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(r.*member)>;
                // decltype of r.*member is a reference, so it is stripped above. Without that no
                // comparison would match and every field would land in the UID branch.
                if constexpr (std::is_same_v<T, bool16>)
                    r.*member = GetStyleBoolAttribute(style, cls);
                else if constexpr (std::is_same_v<T, WideString>)
                    r.*member = GetStyleStringAttribute(style, cls);
                else if constexpr (std::is_same_v<T, PMReal>)
                    r.*member = GetStyleRealAttribute(style, cls);
                else
                    r.*member = GetStyleUIDAttribute(style, cls);
            },
            f.member);
    }
}

// Writes each widget's value that differs from the record, in the fields' order.
void WriteRecord(IPanelControlData* panel, const UIDRef& style, bool background, GlySettings& r) {
    // The record stands for what the style already holds, and each value written is also put into
    // the record, so the next call does not write it again. A return inside the lambda ends only
    // the current field; the loop goes on to the next one.
    for (const Field& f : kFields) {
        const ClassID cls = background ? f.background : f.foreground;
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(r.*member)>;
                if constexpr (std::is_same_v<T, bool16>) {
                    const bool16 v = GetWidgetBool(panel, f.widget) ? 1 : 0;
                    // Both sides are brought to 0 or 1 first, so that two different nonzero values
                    // of a bool16 do not count as a change.
                    if (v == (r.*member ? 1 : 0)) return;
                    r.*member = v;
                    SetStyleBoolAttribute(style, cls, v);
                } else if constexpr (std::is_same_v<T, WideString>) {
                    const WideString v = GetWidgetText(panel, f.widget).GetWideString();
                    if (v == r.*member) return;
                    r.*member = v;
                    SetStyleStringAttribute(style, cls, v);
                } else if constexpr (std::is_same_v<T, PMReal>) {
                    const PMReal v = GetWidgetTextValue(panel, f.widget);
                    // A tolerance, because a real that has been through a text widget may come
                    // back slightly different. Against a record of 12, a widget value of
                    // 12.000000001 is skipped and 12.5 is written.
                    if (std::abs(v - r.*member) < 1e-8) return;
                    r.*member = v;
                    SetStyleRealAttribute(style, cls, v);
                } else {
                    const UID v = GetChosenSwatch(panel, f.widget);
                    if (v == r.*member) return;
                    r.*member = v;
                    SetStyleUIDAttribute(style, cls, v);
                }
            },
            f.member);
    }
}

}  // namespace

// Gives the dialog its starting state: character styles, background box on, single mode and fixed
// size. The order matters near the end, since loading reads the chosen style and the side
// drop-down, so both must be set up before it. What the style holds then replaces these defaults
// where it is shown.
void InitializeGlyDialog(GLYPanelObserver* o, IPanelControlData* panel) {
    if (!o || !panel) return;
    DeselectWidget(panel, kBrindlemaxGlyParaStyleWidgetID, 0);
    SelectWidget(panel, kBrindlemaxGlyCharStyleWidgetID, 0);
    DeselectWidget(panel, kBrindlemaxGlyFTOnWidgetID, 0);
    SelectWidget(panel, kBrindlemaxGlyBGOnWidgetID, 0);
    ShowMode(panel, false);
    for (const auto& [family, style] : kFontGroups) {
        // The family text comes first, because the style list is filled from it.
        SetDefaultFontFamilyText(panel, family);
        FillFontStyleDropDown(panel, family, style);
    }
    ShowSizing(panel, true);
    SetupSwatchDropDown(panel, kBrindlemaxGlySwatchWidgetID, 0);
    SetDropDownIndex(panel, kBrindlemaxGlySideWidgetID, 0);
    SetupStyleDropDown(panel, kBrindlemaxGlyStyleListWidgetID, kCharacterStyles, kInvalidUID);
    LoadGlyStyleAttributes(o, panel);
    // Opened after the loading, which only reads from the style, so the writes made by later edits
    // fall inside it.
    o->fSequence.reset(CmdUtils::BeginAbortableCmdSeq());
    if (!o->fSequence) return;
    // Taken before any edit, so rolling back to it undoes everything the dialog wrote.
    o->fMark = CmdUtils::SetSequenceMark(o->fSequence);
    o->fSequence->SetName(PMString("stylegly"));
}

// Brings the cached state in line with the chosen style and then the widgets with the cache.
// Needed whenever the style or the side shown changes, since WriteGlyStyleAttributes compares
// widgets with this cache.
void LoadGlyStyleAttributes(GLYPanelObserver* o, IPanelControlData* panel) {
    if (!o || !panel) return;
    // Must come first, as StyleOf reads fStyle.
    o->fStyle = GetChosenStyleUID(panel, kBrindlemaxGlyStyleListWidgetID);
    const UIDRef style = StyleOf(o);
    o->fBGOn = GetStyleBoolAttribute(style, kBrindlemaxGlyBGOnAttrBoss);
    o->fFTOn = GetStyleBoolAttribute(style, kBrindlemaxGlyFTOnAttrBoss);
    o->fBGSide = IsBackgroundSide(panel);
    // Both records are read though at most one is shown, so neither keeps values of the style
    // chosen before.
    ReadRecord(style, true, o->fBG);
    ReadRecord(style, false, o->fFT);
    auto box = [&](WidgetID widget, bool on) {
        if (on)
            SelectWidget(panel, widget, 0);
        else
            DeselectWidget(panel, widget, 0);
    };
    // The side shown: its box follows its value, and its record shows only when it is on.
    if (o->fBGSide) {
        box(kBrindlemaxGlyBGOnWidgetID, o->fBGOn);
        // When the side is off its record is not shown and the widgets keep what they had. Turning
        // the side on later writes every value that differs: with a widget at 80 and a record at
        // 0, 80 goes into the style.
        if (o->fBGOn) ShowRecord(panel, o->fBG);
        box(kBrindlemaxGlyFTOnWidgetID, o->fFTOn);
    } else {
        box(kBrindlemaxGlyBGOnWidgetID, o->fBGOn);
        box(kBrindlemaxGlyFTOnWidgetID, o->fFTOn);
        if (o->fFTOn) ShowRecord(panel, o->fFT);
    }
}

// Writes the two on/off values first and then the record of the side shown. Having no record to
// write counts as success, so a failure means a missing argument or a failed refresh at the end.
ErrorCode WriteGlyStyleAttributes(GLYPanelObserver* o, IPanelControlData* panel) {
    if (!o || !panel) return kFailure;
    const UIDRef style = StyleOf(o);
    const std::pair<WidgetID, ClassID> boxes[] = {{kBrindlemaxGlyBGOnWidgetID, kBrindlemaxGlyBGOnAttrBoss},
                                                  {kBrindlemaxGlyFTOnWidgetID, kBrindlemaxGlyFTOnAttrBoss}};
    // Both boxes are checked whichever side is shown. Ticking the foreground box while the
    // background is shown therefore writes the foreground's on/off value, but none of its other
    // settings.
    for (const auto& [widget, cls] : boxes) {
        // A reference into the observer, so setting it below also updates the fBGOn or fFTOn that
        // is tested after the loop.
        bool16& cached = widget == kBrindlemaxGlyBGOnWidgetID ? o->fBGOn : o->fFTOn;
        const bool16 on = GetWidgetBool(panel, widget) ? 1 : 0;
        if (on == (cached ? 1 : 0)) continue;
        cached = on;
        SetStyleBoolAttribute(style, cls, on);
        RefreshStyle(style);
    }
    const bool background = IsBackgroundSide(panel);
    // The value widgets are shared by the two sides and belong to the one shown, so only that
    // side's record may be written. Writing the other would copy these values over its own.
    if (o->fBGOn && background)
        WriteRecord(panel, style, true, o->fBG);
    else if (o->fFTOn && !background)
        WriteRecord(panel, style, false, o->fFT);
    else
        return kSuccess;
    // Runs even when no field differed, and its result becomes that of the whole write.
    return RefreshStyle(style);
}

// The widgets are filled before the observer is attached to them, so the filling does not come
// back through Update as if the user had made changes.
void GLYPanelObserver::AutoAttach() {
    CDialogObserver::AutoAttach();
    IPanelControlData* panel = GetPanelControlData();
    if (!panel) return;
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    PreparePanel(view);
    InitializeGlyDialog(this, panel);
    for (const auto& [widget, protocol] : kObserved) AttachWidgetObserver(panel, this, widget, protocol);
}

// Walks the same table as AutoAttach, so each widget and protocol attached there is detached here.
// A widget to be observed is added to the table, not to these methods.
void GLYPanelObserver::AutoDetach() {
    CDialogObserver::AutoDetach();
    IPanelControlData* panel = GetPanelControlData();
    if (!panel) return;
    for (const auto& [widget, protocol] : kObserved) DetachWidgetObserver(panel, this, widget, protocol);
}

// The sequence is taken out of the member first, so a later call finds none and returns. That
// matters because more than one path in Update can end it.
void GLYPanelObserver::EndSequence(bool rollBack) {
    if (!fSequence) return;
    InterfacePtr<IAbortableCmdSeq> sequence = std::move(fSequence);
    CmdUtils::EndCommandSequence(sequence);
    // Done after the end of the sequence, with the mark set when the dialog was filled, so it
    // takes back the writes of the whole session and not just the last one.
    if (rollBack) CmdUtils::RollBackCommandSequence(sequence, fMark);
}

// Handles every observed change in the same steps: let the base class act, adjust the widgets that
// depend on the changed one, write the differences, then see whether the dialog was confirmed or
// cancelled.
void GLYPanelObserver::Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) {
    // OK and Cancel close the dialog, and with it this observer's boss; keep it for the step.
    InterfacePtr<IPMUnknown> self(this, IID_IOBSERVER);
    CDialogObserver::Update(change, subject, protocol, changedBy);
    if (change == kDialogOpenedMessage) return;
    InterfacePtr<IControlView> view(subject, IID_ICONTROLVIEW);
    IPanelControlData* panel = GetPanelControlData();
    if (!view || !panel) return;
    const WidgetID widget = view->GetWidgetID();
    // True only when a button is switched on. A switch-off matches none of the button branches and
    // goes on to the write, which is how clearing a side's box reaches the style.
    const bool on = change == kTrueStateMessage;
    if (widget == kBrindlemaxGlySideWidgetID) {
        // Picking a side changes which record is shown, not the style, so this returns before the
        // write. Edits to the other side were already written as they were made.
        LoadGlyStyleAttributes(this, panel);
        return;
    }
    if (widget == kBrindlemaxGlySingleModeWidgetID && on) {
        // Done without notifying, so clearing the partner button does not start a second Update.
        // The button just pressed is already on and needs no setting, unlike in ShowMode.
        DeselectWidget(panel, kBrindlemaxGlyABCModeWidgetID, 0);
        DisableWidget(panel, kBrindlemaxGlyABCGroupBWidgetID);
        DisableWidget(panel, kBrindlemaxGlyABCGroupAWidgetID);
    } else if (widget == kBrindlemaxGlyABCModeWidgetID && on) {
        DeselectWidget(panel, kBrindlemaxGlySingleModeWidgetID, 0);
        EnableWidget(panel, kBrindlemaxGlyABCGroupBWidgetID);
        EnableWidget(panel, kBrindlemaxGlyABCGroupAWidgetID);
    } else if (widget == kBrindlemaxGlyFixedSizeWidgetID && on) {
        DeselectWidget(panel, kBrindlemaxGlyTextSizeWidgetID, 0);
        EnableWidget(panel, kBrindlemaxGlySizeGroupWidgetID);
    } else if (widget == kBrindlemaxGlyTextSizeWidgetID && on) {
        DeselectWidget(panel, kBrindlemaxGlyFixedSizeWidgetID, 0);
        DisableWidget(panel, kBrindlemaxGlySizeGroupWidgetID);
    } else if ((widget == kBrindlemaxGlyCharStyleWidgetID || widget == kBrindlemaxGlyParaStyleWidgetID) && on) {
        const bool characters = widget == kBrindlemaxGlyCharStyleWidgetID;
        DeselectWidget(panel, characters ? kBrindlemaxGlyParaStyleWidgetID : kBrindlemaxGlyCharStyleWidgetID, 0);
        // The list now holds the other kind of style, so fStyle and both records are out of date
        // until the load below. The load has to precede the write at the end, which would
        // otherwise go to the style chosen before.
        SetupStyleDropDown(panel, kBrindlemaxGlyStyleListWidgetID, characters ? kCharacterStyles : kParagraphStyles,
                           kInvalidUID);
        LoadGlyStyleAttributes(this, panel);
    } else if (widget == kBrindlemaxGlyStyleListWidgetID) {
        LoadGlyStyleAttributes(this, panel);
    } else {
        // All remaining widgets come here. Those that are not a family, such as a size or a font
        // style, match no group and go straight to the write.
        for (const auto& [family, style] : kFontGroups) {
            if (widget != family) continue;
            // A choice is told under 0x637 as well; a typed family is the text as it stands.
            if (protocol == IID_ITEXTCONTROLDATA && change == kPopupChangedMessage) return;
            // Done only for a choice from the list, and before the styles are filled, since it may
            // change the family text that the filling reads.
            if (protocol != IID_ITEXTCONTROLDATA) NormalizeFontFamilyChoice(panel, family);
            // Also chooses the first style of the new family, so the write below stores the family
            // and its style together.
            FillFontStyleDropDown(panel, family, style);
        }
    }
    // Every edit goes into the style at once, within the open sequence. If that fails, everything
    // written since the dialog opened is rolled back and the dialog closes.
    if (WriteGlyStyleAttributes(this, panel) != kSuccess) {
        EndSequence(true);
        InterfacePtr<IDialog> dialog(this, IID_IDIALOG);
        if (dialog) dialog->Close();
        return;
    }
    // Reached only after the write above, so the last widget values are in the sequence before it
    // ends.
    if (widget == kOKButtonWidgetID && on) EndSequence(false);
    // Cancel passes through the write as well; whatever it wrote is undone here with the rest.
    if (widget == kCancelButtonWidgetID && on) EndSequence(true);
}

HOST_IMPLEMENTATION(GLYPanelObserver, kBrindlemaxGLYPanelObserverImpl);
HOST_IMPLEMENTATION(GlyDialogController, kBrindlemaxGlyDialogControllerImpl);
