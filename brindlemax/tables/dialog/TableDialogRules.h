#pragma once
// What the table dialog does with its widgets, as data over widget IDs: how
// it initialises them, which boxes exclude each other, what turning a box on
// or off enables, the GREP presets, the style-list refreshes and the
// operation of each button.
#include <vector>

#include "host/base/IDs.h"
#include "host/ui/IPanelControlData.h"

enum class WidgetAction { kSelect, kDeselect, kEnable, kDisable };
struct WidgetEffect {
    WidgetAction action;
    WidgetID widget;
};

// The style lists of the dialog, by what they list.
enum class StyleListKind { kParagraph, kCharacter, kTable, kCell, kObject };

enum class InitOp {
    kSelect,
    kDeselect,
    kEnable,
    kDisable,
    kStyleList,    // bind or fill the list of `kind`, nothing chosen
    kFirstPreset,  // preset list to its entry 0
    kAnyText,      // ".+" into a GREP box
    kEmptyText,
    kRows,     // number box accepts 0 to 10000
    kColumns,  // 0 to 200
};
struct InitStep {
    InitOp op;
    WidgetID widget;
    StyleListKind kind = StyleListKind::kParagraph;
};

// What a box does besides itself when it is turned on (clicked) and when off
// (any other message).
struct BoxRule {
    WidgetID box;
    std::vector<WidgetEffect> on, off;
};

struct PresetRule {
    WidgetID preset, grep;
};

struct RefreshRule {
    WidgetID refresh;
    StyleListKind kind;
    std::vector<WidgetID> lists;
};

using TableOperation = int32_t (*)(IPanelControlData* panel);
struct ButtonRule {
    WidgetID button;
    TableOperation operation;
    const char* sequence;  // null: no command sequence
    bool refresh;          // views drawn again after the operation
    bool transformFirst;   // an identity transform first, inside the sequence
};

const std::vector<InitStep>& TableDialogInitSteps();
const std::vector<std::vector<WidgetID>>& TableDialogExclusiveGroups();
const std::vector<BoxRule>& TableDialogBoxRules();
const std::vector<PresetRule>& TableDialogPresets();
const std::vector<RefreshRule>& TableDialogRefreshes();
// The workbook buttons are not among them: they work on the observer's lists.
const std::vector<ButtonRule>& TableDialogButtons();
// The boxes the observer watches.
const std::vector<WidgetID>& TableDialogBoxes();
// The pattern of a preset entry; null for an entry without one.
const char16_t* PresetPattern(int32_t entry);
// The host group of a style-list kind.
PMIID StyleGroupOf(StyleListKind kind);
