// Composed lines and runs as objects, made from the kept composition when
// asked; a run's glyphs and drawing style are made on first use.
#include <algorithm>

#include "host/core/CPMUnknown.h"
#include "host/core/CreateObject.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/fonts/detail/FontFixture.h"
#include "host/text/IDrawingStyle.h"
#include "host/text/ITextModel.h"
#include "host/text/detail/Composition.h"
#include "host/text/detail/DrawingStyles.h"
#include "host/text/detail/RunFonts.h"
#include "host/text/detail/TextRuns.h"

namespace {

// What a run object stands for, shared by its interfaces.
class IRunData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IRUNDATA;
    UIDRef story;
    StoryCompositionRef composition;
    int32_t line = 0;
    // Index into the runs of the whole composition, not of the line; TextLine::QueryRun adds the
    // line's first run.
    size_t run = 0;

    const ComposedRun& Run() const { return composition->runs[run]; }
    struct Glyph {
        int32_t id;
        double advance, x;
        int32_t offset;
    };
    const std::vector<Glyph>& Glyphs() const {
        // A flag rather than a test for an empty vector, so that a run without text or model is
        // not looked up again at each call.
        if (!fMade) {
            fMade = true;
            InterfacePtr<ITextModel> model{Instantiate<ITextModel>(story)};
            // Without a font the glyphs get id 0, but advances don't come from it, so the
            // positions are still filled in.
            const FixtureFont* font = RunFonts().Installed(Run().font);
            const WideString text = model ? model->GetText(Run().start, Run().span) : WideString();
            double x = 0;
            for (int32_t i = 0; i < text.Length();) {
                const uint32_t c = text.CodePointAt(size_t(i));
                // In an object run the character takes the run's composed width. Offsets count
                // UTF-16 units while x sums the advances before: for A, U+1F600, B the offsets are
                // 0, 1 and 3.
                const double advance = Run().object ? Run().width : CharAdvance(c, Run().size);
                fGlyphs.push_back({font ? font->GlyphOf(c) : 0, advance, x, i});
                x += advance;
                i += c > 0xFFFF ? 2 : 1;
            }
        }
        return fGlyphs;
    }
    // Kept with the run's data so that repeated QueryDrawingStyle calls share one style and its
    // attributes are reported once.
    mutable InterfacePtr<IDrawingStyle> style;

private:
    mutable bool fMade = false;
    mutable std::vector<Glyph> fGlyphs;
};

class RunData : public CPMUnknown<IRunData> {
public:
    using InterfaceType = IRunData;
    using CPMUnknown::CPMUnknown;
};

class TextLine : public CPMUnknown<ITextLine> {
public:
    using InterfaceType = ITextLine;
    using CPMUnknown::CPMUnknown;
    ITextModel* QueryTextModel() const override { return TextStories::QueryTextModel(fStory); }
    UIDRef GetStoryRef() const override { return fStory; }
    int32_t GetTextStart() const override { return Line().start; }
    int32_t GetTextSpan() const override { return Line().span; }
    UID GetFrameUID() const override { return Line().frame; }
    PMRect GetBounds() const override { return Line().bounds; }
    PMReal GetBaseline() const override { return Line().baseline; }
    int32_t GetRunCount() const override {
        const auto [first, end] = fComposition->RunsOfLine(size_t(fLine));
        return int32_t(end - first);
    }
    ITextRun* QueryRun(int32_t n) const override;
    ITextRun* QueryRunAtOffset(int32_t offset) const override {
        return offset >= 0 ? QueryRunAt(Line().start + offset) : nullptr;
    }
    PMMatrix GetMatrix() const override { return TextFrames::GetFrameMatrix({fStory.GetDataBase(), Line().frame}); }
    ITextRun* QueryRunAt(int32_t index) const override {
        const auto [first, end] = fComposition->RunsOfLine(size_t(fLine));
        for (size_t i = first; i < end; ++i) {
            const ComposedRun& r = fComposition->runs[i];
            // Runs are half-open: one with start 10 and span 5 holds 10 to 14, and 15 falls
            // outside it. i is an index in the composition, so first is subtracted to get the
            // number within the line that QueryRun takes.
            if (index >= r.start && index < r.start + r.span) return QueryRun(int32_t(i - first));
        }
        return nullptr;
    }

    UIDRef fStory;
    StoryCompositionRef fComposition;
    int32_t fLine = 0;

private:
    const ComposedLine& Line() const { return fComposition->lines[size_t(fLine)]; }
};

class TextRun : public CPMUnknown<ITextRun> {
public:
    using InterfaceType = ITextRun;
    using CPMUnknown::CPMUnknown;
    ITextLine* QueryLine() const override { return NewTextLine(Data()->story, Data()->composition, Data()->line); }
    int32_t GetTextStart() const override { return Data()->Run().start; }
    int32_t GetCharCount() const override { return Data()->Run().span; }
    // In a vertical line the baseline is an x position and the run's x is measured along the
    // column, so the two swap.
    PMReal GetXPosition() const override { return Line().vertical ? Line().baseline : Data()->Run().x; }
    PMReal GetYPosition() const override {
        // A vertical run at x 100 with size 12 reports 112, one size further along than its start.
        return Line().vertical ? Data()->Run().x + Data()->Run().size : Line().baseline;
    }
    PMReal GetWidth() const override { return Data()->Run().width; }
    IDrawingStyle* QueryDrawingStyle() const override {
        IRunData* data = Data();
        if (!data->style) {
            const ComposedRun& r = data->Run();
            data->style.reset(NewDrawingStyle(RunFonts::Name(r.font), r.size, Line().vertical));
            ReportAttributes(data->story, r.start, data->style.get());
        }
        // The copy's reference goes to the caller; the one in the data stays, so the style
        // outlives the caller's release.
        InterfacePtr<IDrawingStyle> style = data->style;
        return style.forget();
    }

private:
    const ComposedLine& Line() const { return Data()->composition->lines[size_t(Data()->line)]; }
    // The data lives on the same boss as long as this interface does.
    IRunData* Data() const {
        // Callers use the result without a null test, so a TextRun must sit on a boss that also
        // carries IID_IRUNDATA, as kTextRunBoss does.
        InterfacePtr<IRunData> data(this, IID_IRUNDATA);
        return data.get();
    }
};

class RunGlyphs : public CPMUnknown<IRunGlyphs> {
public:
    using InterfaceType = IRunGlyphs;
    using CPMUnknown::CPMUnknown;
    int32_t GetGlyphCount() const override { return int32_t(Glyphs().size()); }
    int32_t GetGlyphID(int32_t i) const override { return In(i) ? Glyphs()[size_t(i)].id : 0; }
    PMMatrix GetGlyphMatrix(int32_t i) const override {
        // A valid index also proves the data is there, since without it the glyph count is 0; that
        // is why data is used below without a test.
        if (!In(i)) return PMMatrix();
        InterfacePtr<IRunData> data(this, IID_IRUNDATA);
        const double along = Glyphs()[size_t(i)].x;
        return data->composition->lines[size_t(data->line)].vertical ? PMMatrix::Translation(0, along)
                                                                     : PMMatrix::Translation(along, 0);
    }
    PMReal GetAdvance(int32_t i) const override { return In(i) ? Glyphs()[size_t(i)].advance : 0; }
    int32_t GetTextOffset(int32_t i) const override { return In(i) ? Glyphs()[size_t(i)].offset : 0; }
    PMReal GetHeight() const override {
        InterfacePtr<IRunData> data(this, IID_IRUNDATA);
        return data ? data->Run().size : 0;
    }

private:
    const std::vector<IRunData::Glyph>& Glyphs() const {
        // Static because the method returns a reference, which must outlive the call when there is
        // no data.
        static const std::vector<IRunData::Glyph> none;
        InterfacePtr<IRunData> data(this, IID_IRUNDATA);
        return data ? data->Glyphs() : none;
    }
    bool In(int32_t i) const { return i >= 0 && i < GetGlyphCount(); }
};

ITextRun* TextLine::QueryRun(int32_t n) const {
    if (n < 0 || n >= GetRunCount()) return nullptr;
    InterfacePtr<IRunData> data(CreateObject<IRunData>(kTextRunBoss));
    if (!data) return nullptr;
    // These four fields must be set before the ITextRun is handed out, since the run's methods
    // read them unchecked.
    data->story = fStory;
    data->composition = fComposition;
    data->line = fLine;
    // If the line's runs are 7 to 9, n = 2 gives run 9.
    data->run = fComposition->RunsOfLine(size_t(fLine)).first + size_t(n);
    return InterfacePtr<ITextRun>(data, IID_ITEXTRUN).forget();
}

HOST_IMPLEMENTATION(RunData, kRunDataImpl);
HOST_IMPLEMENTATION(TextLine, kTextLineImpl);
HOST_IMPLEMENTATION(TextRun, kTextRunImpl);
HOST_IMPLEMENTATION(RunGlyphs, kRunGlyphsImpl);
HostClassAddIn gTextLine(kTextLineBoss, "kTextLineBoss", {{IID_ITEXTLINE, kTextLineImpl}});
// The three share one boss so that the run and its glyphs reach the same IRunData through their
// own this pointer.
HostClassAddIn gTextRun(kTextRunBoss, "kTextRunBoss",
                        {{IID_ITEXTRUN, kTextRunImpl}, {IID_IRUNGLYPHS, kRunGlyphsImpl}, {IID_IRUNDATA, kRunDataImpl}});

}  // namespace

ITextLine* NewTextLine(const UIDRef& story, const StoryCompositionRef& composition, int32_t line) {
    if (!composition || line < 0 || size_t(line) >= composition->lines.size()) return nullptr;
    InterfacePtr<ITextLine> made(CreateObject<ITextLine>(kTextLineBoss));
    // fStory, fComposition and fLine belong to TextLine, not to ITextLine, so the concrete class
    // is needed to fill them.
    auto* impl = dynamic_cast<TextLine*>(made.get());
    if (!impl) return nullptr;
    impl->fStory = story;
    impl->fComposition = composition;
    impl->fLine = line;
    return made.forget();
}
