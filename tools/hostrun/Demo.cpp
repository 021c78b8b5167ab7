/*
 * Holds a ready-made script for the step runner and the code that lists the readings of a text.
 * The script is a JSON object whose steps build on one another, as later ones find page items,
 * spreads and files by the names and indexes that earlier ones set up. PrintReadings asks the
 * reading plug-in about one character at a time, and the "readings" step hands it the step's text
 * and output stream.
 */
#include "tools/hostrun/Demo.h"

#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"
#include "lexorin/ILexorinData.h"
#include "tools/hostrun/Step.h"

// The order of the steps matters. The heading takes indexes 0 to 3 and its \r index 4, so the body
// starts at 5; its 36 characters end at 41, the end index being exclusive. Each add-spread adds
// one spread at the end, hence "spread": 1 and later 2. The images, their list and merge.txt are
// written before the import that reads them. In a raw string \r, \n and \t reach the JSON parser
// as typed, and it turns them into characters.
const char* const kDemoScript = R"({
  "steps": [
    { "step": "readings", "text": "排版工具箱：汉字的拼音、注音和笔画" },
    { "step": "new-document", "name": "Demo", "width": 420, "height": 595 },
    { "step": "add-item", "kind": "rectangle", "bounds": [40, 40, 200, 140], "name": "box", "fill": "Cyan" },
    { "step": "add-item", "kind": "oval", "bounds": [220, 40, 380, 140], "name": "ring", "fill": "Yellow", "stroke": "Red", "stroke-weight": 2 },
    { "step": "add-item", "kind": "text-frame", "bounds": [40, 180, 380, 300], "name": "text" },
    { "step": "group", "items": ["box", "ring"], "name": "pair" },
    { "step": "set-text", "item": "text", "text": "汉字注音\r排版工具箱为汉字加注拼音和注音，也能把一整段的读音作为一组注在字的上面。" },
    { "step": "open-panel", "resource": "kBrindlemaxRubyPanelRsrcID" },
    { "step": "select-text", "item": "text", "start": 0, "end": 4 },
    { "step": "click", "widget": "kBrindlemaxScopeSelectionRadioWidgetID" },
    { "step": "click", "widget": "kBrindlemaxRubyMonoButtonWidgetID" },
    { "step": "select-text", "item": "text", "start": 5, "end": 41 },
    { "step": "click", "widget": "kBrindlemaxRubyGroupButtonWidgetID" },
    { "step": "print-ruby", "item": "text" },
    { "step": "add-spread", "pages": 2 },
    { "step": "add-item", "kind": "rectangle", "bounds": [100, 100, 700, 300], "spread": 1, "name": "wide", "fill": "Magenta" },
    { "step": "add-item", "kind": "text-frame", "bounds": [40, 320, 200, 360], "name": "left" },
    { "step": "add-item", "kind": "text-frame", "bounds": [220, 320, 380, 360], "name": "right" },
    { "step": "set-text", "item": "left", "text": "排版工具箱把文字从一个文本框排到下一个文本框。" },
    { "step": "set-text", "item": "right", "text": "Threaded text flows on." },
    { "step": "select", "items": ["left", "right"] },
    { "step": "action", "name": "kBrindlemaxLinkTextFramesActionID" },
    { "step": "print-text", "item": "left" },
    { "step": "add-item", "kind": "text-frame", "bounds": [40, 380, 220, 440], "name": "fit" },
    { "step": "set-text", "item": "fit", "text": "Fit TextFrame Width keeps lines; frames shrink-wrap automatically." },
    { "step": "select", "items": ["fit"] },
    { "step": "action", "name": "kBrindlemaxFitTextFrameWidthActionID" },
    { "step": "print-text", "item": "fit" },
    { "step": "select", "items": ["text"] },
    { "step": "action", "name": "kBrindlemaxAddContextMenusActionID" },
    { "step": "menus" },
    { "step": "write-image", "file": "media/red.png", "width": 80, "height": 60, "rgb": [0.8, 0.2, 0.2] },
    { "step": "write-image", "file": "media/green.png", "width": 60, "height": 80, "rgb": [0.2, 0.7, 0.3] },
    { "step": "write-image", "file": "media/blue.png", "width": 100, "height": 50, "rgb": [0.2, 0.3, 0.8] },
    { "step": "write-text", "file": "media/photos.txt", "text": "red.png\ngreen.png\nblue.png\n" },
    { "step": "write-text", "file": "merge.txt", "text": "photo\tmedia/photos.txt\n" },
    { "step": "add-item", "kind": "rectangle", "bounds": [40, 460, 140, 560], "name": "p1" },
    { "step": "add-item", "kind": "rectangle", "bounds": [160, 460, 260, 560], "name": "p2" },
    { "step": "add-item", "kind": "rectangle", "bounds": [280, 460, 380, 560], "name": "p3" },
    { "step": "select", "items": ["p1", "p2", "p3"] },
    { "step": "open-panel", "resource": "kBrindlemaxTagPanelRsrcID" },
    { "step": "type-text", "widget": "kBrindlemaxTagNameEditWidgetID", "text": "photo" },
    { "step": "click", "widget": "kBrindlemaxTagApplyButtonWidgetID" },
    { "step": "open-dialog", "resource": "kBrindlemaxDataMergeDialogRsrcID" },
    { "step": "file-answer", "files": ["merge.txt"] },
    { "step": "click", "widget": "kBrindlemaxDataMergeImportButtonWidgetID" },
    { "step": "ok" },
    { "step": "print-links" },
    { "step": "add-spread", "pages": 1 },
    { "step": "add-item", "kind": "rectangle", "bounds": [40, 40, 380, 260], "spread": 2, "name": "tiles" },
    { "step": "add-item", "kind": "oval", "bounds": [110, 320, 310, 520], "spread": 2, "name": "disc" },
    { "step": "select", "items": ["tiles"] },
    { "step": "open-dialog", "resource": "kBrindlemaxMathGlyDialogRsrcID", "type": 2, "panel": "kBrindlemaxMathGlyOpenPanelWidgetID" },
    { "step": "click", "widget": "kBrindlemaxMathGlyPenroseRhombEvenRadioWidgetID" },
    { "step": "set-value", "widget": "kBrindlemaxMathGlyPenroseEdgeWidgetID", "value": 24 },
    { "step": "set-checked", "widget": "kBrindlemaxMathGlyPenroseColourCheckWidgetID", "checked": true },
    { "step": "click", "widget": "kBrindlemaxMathGlyPenroseButtonWidgetID" },
    { "step": "select", "items": ["disc"] },
    { "step": "pick-row", "widget": "kSelectionListWidgetID", "row": 1 },
    { "step": "set-value", "widget": "kBrindlemaxMathGlyVoronoiDensityWidgetID", "value": 6 },
    { "step": "set-value", "widget": "kBrindlemaxMathGlyVoronoiCountWidgetID", "value": 60 },
    { "step": "set-checked", "widget": "kBrindlemaxMathGlyVoronoiColourCheckWidgetID", "checked": true },
    { "step": "set-checked", "widget": "kBrindlemaxMathGlyDelaunayCheckWidgetID", "checked": true },
    { "step": "click", "widget": "kBrindlemaxMathGlyVoronoiButtonWidgetID" },
    { "step": "cancel", "resource": "kBrindlemaxMathGlyDialogRsrcID" },
    { "step": "save", "file": "demo.json" },
    { "step": "svg", "file": "demo" }
  ]
})";

// The whole text is printed first, then one indented line for each character that has a pinyin. A
// character that occurs twice gets two lines.
void PrintReadings(const std::string& utf8Text, std::ostream& out) {
    InterfacePtr<ILexorinData> data(GetExecutionContextSession(), kLexorinDataIID);
    WideString text(utf8Text);
    out << utf8Text << "\n";
    // Tested only after the text has been printed, so the note about the missing plug-in stands
    // under the text it concerns.
    if (!data) {
        out << "  (the reading plug-in is not loaded)\n";
        return;
    }
    // i counts UTF-16 units and not characters, so the step forward depends on the character read
    // and cannot stand in the loop header.
    for (int32_t i = 0; i < text.Length();) {
        UTF32TextChar c = text.CodePointAt(size_t(i));
        // A code point above 0xFFFF takes two units: U+20000 moves i by 2, 字 (U+5B57) by 1. A
        // fixed step of 1 would stop on the second half of a pair and look that up as a character.
        i += c.GetValue() > 0xFFFF ? 2 : 1;
        // Rebuilt from the code point, so a character made of two units is printed whole.
        WideString one;
        one.Append(c);
        WideString pinyin = data->GetPinyin(c);
        // A character without a pinyin gets no line, even if it has a stroke count. Skipping here
        // is sound because i has already moved on; a continue above that step would loop for ever.
        if (pinyin.IsEmpty()) continue;
        out << "  " << one.ToUTF8() << "  " << pinyin.ToUTF8() << "  " << data->GetZhuyin(c).ToUTF8() << "  "
            << data->GetStrokeCount(c).ToUTF8() << "\n";
    }
}

namespace {

// PrintReadings takes a text and a stream rather than a Step, so it can also be called outside a
// script.
void Readings(hostrun::Step& step) { PrintReadings(step.Text("text"), step.out); }
// The first line of the help text shows the arguments, the rest says what the step does.
HOSTRUN_STEP("readings", Readings, R"("text": "汉字"
prints each character's pinyin, zhuyin and stroke count from the reading plug-in)");

}  // namespace
