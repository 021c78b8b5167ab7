#pragma once
#include "host/base/K2Vector.h"
#include "host/core/IPMUnknown.h"
#include "host/strings/PMString.h"
#include "host/ui/UIIDs.h"
#include "host/ui/UITypes.h"

// The data behind the host's widgets. Each setter changes the value, and, when
// `notify` is set, tells the widget's subject (0x119) under the interface's own
// ID as protocol.

// A button's state (0x602); a click notifies kTrueStateMessage.
class IBooleanControlData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IBOOLEANCONTROLDATA;
    virtual void Select(bool16 invalidate = 1, bool16 notify = 1) = 0;
    virtual void Deselect(bool16 invalidate = 1, bool16 notify = 1) = 0;
    virtual bool16 IsSelected() const = 0;
};

// Check boxes and radio buttons (0x62B): selected, deselected or unknown.
class ITriStateControlData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITRISTATECONTROLDATA;
    enum TriState { kUnselected = 0, kSelected = 1, kUnknown = 2 };
    virtual void Select(bool16 invalidate = 1, bool16 notify = 1) = 0;
    virtual void Deselect(bool16 invalidate = 1, bool16 notify = 1) = 0;
    virtual void SetUnknown(bool16 invalidate = 1, bool16 notify = 1) = 0;
    virtual TriState GetState() const = 0;
    virtual bool16 IsSelected() const = 0;
    virtual bool16 IsDeselected() const = 0;
    virtual bool16 IsUnknown() const = 0;
};

// A widget's text (0x603). A translatable text is shown translated.
class ITextControlData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTCONTROLDATA;
    virtual void SetString(const PMString& text, bool16 invalidate = 1, bool16 notify = 1) = 0;
    virtual PMString GetString() const = 0;
};

// A number field (0x639) over the widget's text.
class ITextValue : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTVALUE;
    // The number the text holds; 0 for a text that is not a number.
    virtual PMReal GetTextAsValue(bool16 invalidate = 0, bool16 notify = 0) const = 0;
    virtual void SetTextFromValue(PMReal value, bool16 invalidate = 1, bool16 notify = 1) = 0;
    // Whether the text is a number, and one within the range while range
    // checking is on: what a dialog refuses on OK otherwise.
    virtual bool16 IsValueValid() const = 0;
};

// The range of a number field (0x638). While range checking is on, the
// field's number reads clamped to the range (what the user typed stays).
class ITextValueRange : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTVALUERANGE;
    virtual void SetMaximum(PMReal value) = 0;  // 10
    virtual void SetMinimum(PMReal value) = 0;  // 12
    // 3: checking on when the value pointed to is not 0.
    virtual void SetRangeChecking(const int32_t* on) = 0;
    virtual PMReal Clamp(PMReal value) const = 0;
};

// A counter (0x60E): a value clamped to a minimum and a maximum (scroll bars).
class ICounterControlData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ICOUNTERCONTROLDATA;
    virtual int32_t GetMinimum() const = 0;
    virtual int32_t GetMaximum() const = 0;
    virtual int32_t GetValue() const = 0;
    virtual void SetMinimum(int32_t value, bool16 invalidate = 1, bool16 notify = 0) = 0;
    virtual void SetMaximum(int32_t value, bool16 invalidate = 1, bool16 notify = 0) = 0;
    virtual void SetValue(int32_t value, bool16 invalidate = 1, bool16 notify = 1) = 0;
};

// The entries of a drop-down list (0x637).
class IStringListControlData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISTRINGLISTCONTROLDATA;
    virtual int32_t Length() const = 0;
    virtual PMString GetString(int32_t index) const = 0;
    virtual void AddString(const PMString& text, int32_t at = -1, bool16 invalidate = 1, bool16 notify = 0) = 0;
    virtual void Clear(bool16 invalidate = 1, bool16 notify = 0) = 0;
};

// The selection of a drop-down list (0x636). Index -1 is no selection.
class IDropDownListController : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IDROPDOWNLISTCONTROLLER;
    static constexpr int32_t kNoSelection = -1;
    // An index outside the list, or of a disabled entry, selects nothing.
    // With `notify` the drop-down's subject is told kPopupChangedMessage
    // under 0x637 and then 0x603; a style drop-down's also under 0x607.
    virtual void Select(int32_t index, bool16 invalidate = 1, bool16 notify = 1) = 0;
    virtual int32_t GetSelected() const = 0;
    // Sets an entry apart so that it cannot be chosen (style groups in style lists).
    virtual void DisableItem(int32_t index, bool16 invalidate = 1, bool16 notify = 0) = 0;
    virtual bool16 IsItemEnabled(int32_t index) const = 0;
    // Makes every entry choosable again (a list that is filled anew).
    virtual void EnableAllItems(bool16 invalidate = 1) = 0;
};
