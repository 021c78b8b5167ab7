#pragma once
// The font drop-downs of the glyph dialog: a family drop-down (the installed
// families, with a text) and a style drop-down filled with its family's styles.
#include "host/ui/IPanelControlData.h"

// Shows the family of the font manager's default font.
void SetDefaultFontFamilyText(IPanelControlData* panel, WidgetID family);
// A chosen family entry that ends with a blank is replaced by the entry
// without it, when the list has one (selected without notifying).
void NormalizeFontFamilyChoice(IPanelControlData* panel, WidgetID family);
// Refills the style drop-down with the styles of the family named in the
// family drop-down's text (a name that is no family but a font's full name
// gives that font's family), in the font manager's order; the first is chosen.
void FillFontStyleDropDown(IPanelControlData* panel, WidgetID family, WidgetID style);
