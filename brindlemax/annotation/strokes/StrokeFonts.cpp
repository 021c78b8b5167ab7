/*
 * Finds the stroke-order font for a character, sets text in it, and builds frames that show the
 * stages of writing a character. MakeStrokeOrderFrames leads the work: for each character in a
 * range that has such a font it finds the glyph's place, makes a frame there, fills it through
 * InsertStrokeStageGlyphs, then fits and resizes it. The stages are known by glyph number, so they
 * are turned back into characters before they can stand in a story, and ApplyStrokeFontAttributes
 * then gives them the font. Most steps rely on the font being installed, which FontHasGlyph tests
 * first for the callers that choose a family.
 */
#include "brindlemax/annotation/strokes/StrokeFonts.h"

#include <memory>

#include "brindlemax/annotation/strokes/StrokeOrder.h"
#include "brindlemax/common/document/DocumentHelpers.h"
#include "brindlemax/common/document/PageItemHelpers.h"
#include "host/commands/CmdUtils.h"
#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"
#include "host/document/IDocument.h"
#include "host/document/IGeometry.h"
#include "host/document/IHierarchy.h"
#include "host/document/IObjectStyles.h"
#include "host/document/ISpread.h"
#include "host/document/TransformUtils.h"
#include "host/document/Utils.h"
#include "host/fonts/IDocFontMgr.h"
#include "host/fonts/IFontMgr.h"
#include "host/text/ITextAttribute.h"
#include "host/text/ITextFrame.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextModelCmds.h"
#include "host/text/ITextRun.h"
#include "lexorin/ILexorinData.h"

namespace {

const WideString kRegular(u"Regular");

// A font name is marked as not translatable, so that the host takes it literally and does not look
// it up as a string key.
PMString Name(const WideString& s) {
    PMString p(s);
    p.SetTranslatable(false);
    return p;
}

WideString Wide(std::string_view s) { return WideString(s); }

// The font of the family and style at the identity matrix, or null.
struct FontAndInstance {
    InterfacePtr<IPMFont> font;
    InterfacePtr<IFontInstance> instance;
};
// The instance is only asked for when the font was found, so a caller that has tested the instance
// may use the font too.
FontAndInstance OpenFont(const WideString& family, const WideString& style) {
    FontAndInstance f;
    InterfacePtr<IFontMgr> fonts(GetExecutionContextSession(), IID_IFONTMGR);
    if (!fonts) return f;
    f.font.reset(fonts->QueryFont(Name(family), Name(style)));
    if (f.font) f.instance.reset(fonts->QueryFontInstance(f.font.get(), PMMatrix()));
    return f;
}

strokeorder::Box BoxOf(const PMRect& r) { return {r.Left(), r.Top(), r.Right(), r.Bottom()}; }

}  // namespace

// 0 covers a character out of range and missing stroke data alike. The range is tested first, so
// other characters never reach the data.
int32_t LookUpStrokeCount(const UTF32TextChar& c) {
    if (!strokeorder::InRange(c.GetValue())) return 0;
    InterfacePtr<ILexorinData> data(GetExecutionContextSession(), kLexorinDataIID);
    return data ? strokeorder::ParseStrokeCount(data->GetStrokeCount(c).str()) : 0;
}

bool16 FontHasGlyph(const WideString& family, const WideString& style, const UTF32TextChar& c) {
    const FontAndInstance f = OpenFont(family, style);
    // Glyph 0 is a font's missing-glyph box, so it counts as not having the character. A font that
    // is not installed gives the same answer.
    return f.instance && f.instance->GetGlyphID(c) != 0;
}

// Empty both when no family is meant for the character and when the family's Regular lacks it or
// cannot be opened, so a caller need not test the font again.
WideString GetStrokeFontFamily(const UTF32TextChar& c, bool16 song) {
    const WideString family = Wide(strokeorder::FamilyFor(c.GetValue(), song));
    return !family.IsEmpty() && FontHasGlyph(family, kRegular, c) ? family : WideString();
}

// The UID belongs to the front document's database. Text that is to carry it must therefore be in
// that document.
UID GetDocumentFontFamilyUID(const WideString& family) {
    IDocument* document = GetFrontDocument();
    IDataBase* db = document ? GetFrontDocumentDataBase() : nullptr;
    InterfacePtr<IWorkspaceStyles> workspace{db ? Instantiate<IWorkspaceStyles>(document->GetDocWorkspace()) : nullptr};
    InterfacePtr<IDocFontMgr> documentFonts(workspace, IID_IDOCFONTMGR);
    InterfacePtr<IFontMgr> fonts(GetExecutionContextSession(), IID_IFONTMGR);
    if (!documentFonts || !fonts) return kInvalidUID;
    InterfacePtr<IFontFamily> found(fonts->QueryFontFamily(Name(family)));
    if (!found) {
        // The name may be known to the font manager as a font and not as a family; the family is
        // then taken from that font.
        InterfacePtr<IPMFont> font(fonts->QueryFont(Name(family), PMString()));
        if (font) found.reset(fonts->QueryFontFamily(font->GetFamilyName()));
    }
    // No record is made for a family that is not installed.
    if (!found) return kInvalidUID;
    // The name comes from the family found, which may differ from the one asked for after the
    // fallback above.
    return documentFonts->GetFontFamilyUID(found->GetFamilyName(), 1);
}

// The family must be one of the front document's fonts, as its UID is looked up there. The range
// is in UTF-16 units.
ErrorCode ApplyStrokeFontAttributes(ITextModel* model, int32_t start, int32_t length, const WideString& family,
                                    const WideString& style, const ClassID& strand) {
    const UID uid = GetDocumentFontFamilyUID(family);
    InterfacePtr<ITextAttrUID> familyAttr(CreateObject<ITextAttrUID>(kTextAttrFontUIDBoss, IID_ITEXTATTRUID));
    InterfacePtr<ITextAttrFont> styleAttr(CreateObject<ITextAttrFont>(kTextAttrFontStyleBoss, IID_ITEXTATTRFONT));
    if (!familyAttr || !styleAttr) return kFailure;
    familyAttr->Set(uid);
    styleAttr->SetFontName(Name(style), 1);
    auto list = std::make_shared<AttributeBossList>();
    list->ApplyAttribute(familyAttr);
    list->ApplyAttribute(styleAttr);
    InterfacePtr<ITextModelCmds> cmds(model, IID_ITEXTMODELCMDS);
    if (!cmds) return kFailure;
    // All three commands are built before any is processed, so failing to build one changes
    // nothing. The clearing must run before the applying: on the same strand the reverse order
    // would wipe out the new font.
    InterfacePtr<ICommand> clearChars(cmds->QueryClearOverridesCommand(start, length, list, kCharAttrStrandBoss));
    InterfacePtr<ICommand> clearParas(cmds->QueryClearOverridesCommand(start, length, list, kParaAttrStrandBoss));
    InterfacePtr<ICommand> apply(cmds->QueryApplyCommand(start, length, list, strand));
    if (!clearChars || !clearParas || !apply) return kFailure;
    // The first command that fails ends the loop; those already processed are not undone here.
    for (ICommand* cmd : {clearChars.get(), clearParas.get(), apply.get()})
        if (CmdUtils::ProcessCommand(cmd) != kSuccess) return kFailure;
    return kSuccess;
}

ErrorCode InsertStrokeStageGlyphs(ITextModel* model, int32_t index, const UTF32TextChar& c, const WideString& family,
                                  int32_t n) {
    const FontAndInstance f = OpenFont(family, kRegular);
    Utils<IFontUtils> utils;
    if (!model || !f.instance || !utils) return kFailure;
    // The whole text is put together before the story is touched, so a stage without a character
    // leaves the story as it was.
    WideString text;
    for (int32_t glyph : strokeorder::StageTextGlyphs(f.instance->GetGlyphID(c), n)) {
        const UTF32TextChar stage = utils->GetCharacterOfGlyph(f.font.get(), glyph);
        // A stage that no character reaches would put U+0000 into the story.
        if (stage.GetValue() == 0) return kFailure;
        text.Append(stage);
    }
    // The text goes in first, since the font needs a range that exists. Three stages beyond the
    // BMP make a range of 6 units.
    if (const ErrorCode e = model->Insert(index, text); e != kSuccess) return e;
    // Stages beyond the BMP take two units each: the font goes on all of them.
    return ApplyStrokeFontAttributes(model, index, text.Length(), family, kRegular, kCharAttrStrandBoss);
}

ErrorCode InsertStrokeOrderText(ITextModel* model, const UTF32TextChar& c, bool16 song) {
    const WideString family = Wide(strokeorder::FamilyFor(c.GetValue(), song));
    // A character without a stroke font is no error: the story stays unchanged and the result is
    // success.
    if (family.IsEmpty() || !FontHasGlyph(family, kRegular, c)) return kSuccess;
    return InsertStrokeStageGlyphs(model, 0, c, family, LookUpStrokeCount(c));
}

// Works from composed text, so the story must have been composed up to t. An empty rectangle means
// that no line, run or glyph was found for it.
PMRect GetGlyphBounds(ITextModel* model, int32_t t) {
    InterfacePtr<IComposedLines> lines(
        model ? static_cast<IComposedLines*>(model->QueryStrand(kComposedLineStrandBoss, IID_ICOMPOSEDLINES))
              : nullptr);
    if (!lines) return PMRect();
    std::unique_ptr<ComposedLineIterator> it(lines->NewLineIterator(t));
    ComposedLine composed;
    if (!it || !it->Next(&composed)) return PMRect();
    InterfacePtr<ITextLine> line(it->QueryLine());
    InterfacePtr<ITextRun> run(line ? line->QueryRunAtOffset(t - composed.start) : nullptr);
    InterfacePtr<IRunGlyphs> glyphs(run, IID_IRUNGLYPHS);
    if (!glyphs) return PMRect();
    const PMMatrix m = line->GetMatrix();
    const int32_t offset = t - run->GetTextStart();
    // By character: glyph k belongs to the character at its text offset.
    PMReal left = m.GetXTranslation() + run->GetXPosition();
    // The left edge moves on by each advance before the wanted glyph. With the line at 100, the
    // run at 20 and advances of 12, the third glyph spans 144 to 156.
    for (int32_t k = 0; k < glyphs->GetGlyphCount(); ++k) {
        if (glyphs->GetTextOffset(k) == offset) {
            const PMReal bottom = m.GetYTranslation() + run->GetYPosition();
            return PMRect(left, bottom - glyphs->GetHeight(), left + glyphs->GetAdvance(k), bottom);
        }
        left += glyphs->GetAdvance(k);
    }
    // No glyph starts at this offset, as for the second half of a surrogate pair.
    return PMRect();
}

// The first frame column whose text holds the index decides. Text that lies in no frame, such as
// overset text, gives the invalid reference.
UIDRef GetSpreadOfTextIndex(ITextModel* model, int32_t index) {
    InterfacePtr<IFrameList> frames(model, IID_IFRAMELIST);
    IDataBase* db = model ? ::GetDataBase(model) : nullptr;
    for (int32_t i = 0; frames && i < frames->GetFrameCount(); ++i) {
        const UIDRef frame(db, frames->GetNthFrameUID(i));
        InterfacePtr<ITextFrameColumn> column{Instantiate<ITextFrameColumn>(frame)};
        // The end is exclusive: a column starting at 40 with a span of 10 holds 40 to 49, and 50
        // belongs to the next.
        if (!column || index < column->TextStart() || index >= column->TextStart() + column->TextSpan()) continue;
        InterfacePtr<IHierarchy> hierarchy{Instantiate<IHierarchy>(frame)};
        InterfacePtr<ISpreadSelf> spread{hierarchy ? Instantiate<ISpreadSelf>({db, hierarchy->GetSpreadUID()})
                                                   : nullptr};
        return spread ? spread->GetSpreadRef() : kInvalidUIDRef;
    }
    return kInvalidUIDRef;
}

// Measured in pasteboard coordinates, so the item's scaling and rotation count. -1 marks an item
// without geometry, which a real extent cannot be.
PMReal GetItemExtent(const UIDRef& item, bool16 height) {
    InterfacePtr<IGeometry> geometry{Instantiate<IGeometry>(item)};
    if (!geometry) return -1;
    const PMRect box = geometry->GetBoundingBox(InnerToPasteboardMatrix(item));
    return height ? box.Height() : box.Width();
}

// 0 means success, also for an empty range or when no character has a stroke font; 1 means the
// first failure, which ends the walk. Frames made until then stay in the document and in the list,
// including one that failed after it was added.
bool16 MakeStrokeOrderFrames(ITextModel* model, int32_t start, int32_t end, const PMReal& size, const PMReal& dx,
                             const PMReal& dy, bool16 song, UIDList& frames, bool16 heightOption,
                             const UIDRef& frameParaStyle, WideString* characters, std::vector<PMRect>* glyphRects) {
    if (!model || start >= end) return 0;
    for (int32_t i = start; i < end;) {
        int32_t units = 1;
        const UTF32TextChar c = model->GetCodePoint(i, &units);
        // The index moves on before the checks, so skipping a character cannot stall the loop. For
        // a surrogate pair at 4, i becomes 6 and at goes back to 4.
        i += std::max(units, 1);
        const int32_t at = i - std::max(units, 1);
        const WideString family = Wide(strokeorder::FamilyFor(c.GetValue(), song));
        if (family.IsEmpty() || !FontHasGlyph(family, kRegular, c)) continue;
        const int32_t n = LookUpStrokeCount(c);
        const UIDRef spread = GetSpreadOfTextIndex(model, at);
        const PMRect g = GetGlyphBounds(model, at);
        strokeorder::Point a;
        // Besides the box this gives the anchor point, which is kept for the resize after the
        // frame is filled.
        const strokeorder::Box first = strokeorder::FirstFrameBox(BoxOf(g), dx, dy, size, heightOption, &a);
        // Glyph rectangles are pasteboard places; the frame is made in the spread's own.
        PMMatrix toSpread;
        if (!InnerToPasteboardMatrix(spread).Invert(toSpread)) return 1;
        UIDRef frame;
        if (CreateTextFrame(spread, &frame,
                            toSpread.Transform(PMRect(first.left, first.top, first.right, first.bottom)), 0,
                            !heightOption, 0, 1) != kSuccess)
            return 1;
        // A UID list belongs to one database. A list of another is replaced, and what it held is
        // dropped.
        if (frames.GetDataBase() != frame.GetDataBase()) frames = UIDList(frame.GetDataBase());
        frames.Append(frame.GetUID());
        // Characters and rectangles are added in step with the frames. A character beyond the BMP
        // takes two units here, so the string must be walked by code point to stay in step.
        if (characters) characters->Append(c);
        if (glyphRects) glyphRects->push_back(g);
        InterfacePtr<IGraphicFrameData> data{Instantiate<IGraphicFrameData>(frame)};
        InterfacePtr<ITextFrameColumn> column(data ? data->QueryTextFrame() : nullptr);
        InterfacePtr<ITextModel> story(column ? column->QueryTextModel() : nullptr);
        if (!story) return 1;
        // The story is still empty, so the range covers just its closing paragraph mark. The style
        // goes on before the stages, and the font set with them comes after it.
        if (frameParaStyle != kInvalidUIDRef &&
            story->ApplyAttributes(RangeData(0, 1), {}, frameParaStyle.GetUID(), 1) != kSuccess)
            return 1;
        if (InsertStrokeStageGlyphs(story, 0, c, family, n) != kSuccess) return 1;
        // Fitting comes before resizing, because the resize keeps one extent of the fitted frame.
        if (FitFrameToContent(frame, 0) != kSuccess) return 1;
        const PMPoint anchor(a.x, a.y);
        // Only one side is set to the size. With size 30 and a fitted frame 12 wide and 48 high,
        // the height option gives 12 by 30, and without it the frame becomes 30 by 48.
        const ErrorCode resized = heightOption ? ResizeItem(frame, GetItemExtent(frame, 0), size, anchor)
                                               : ResizeItem(frame, size, GetItemExtent(frame, 1), anchor);
        if (resized != kSuccess) return 1;
    }
    return 0;
}
