// Composed runs: cut where attributes or fonts change; each run's attributes
// reported to its drawing style in ascending class order; its adornments
// drawn by priority around the marker of its text.
#include <gtest/gtest.h>

#include "host/core/CPMUnknown.h"
#include "host/core/CreateObject.h"
#include "host/core/Factory.h"
#include "host/core/ISession.h"
#include "host/fonts/detail/IFontInstaller.h"
#include "host/graphics/GraphicsData.h"
#include "host/graphics/detail/PortSvg.h"
#include "host/text/IAttrReport.h"
#include "host/text/IDrawingStyle.h"
#include "host/text/ITextAdornment.h"
#include "host/text/ITextAttribute.h"
#include "host/text/ITextStyles.h"
#include "host/text/detail/RunFonts.h"
#include "host/text/detail/TextRuns.h"
#include "tests/support/TextFixture.h"

namespace {

// Five boolean attributes whose reports log their class and, when on,
// register an adornment: the attribute class's own priority tag below.
constexpr uint32_t kFirst = 0x7E9010;
// SetUp defines no class with this ID, so an adornment registered under it can be stored by a
// drawing style but not created.
constexpr ClassID kMissingAdornment = 0x7E90FF;
constexpr ImplementationID kLogReportImpl = 0x7E9001, kTagAdornmentImpl = 0x7E9002;
// Attribute i registers adornment class kFirst + 0x10 + i, of priority kPriority[i]; attribute 2's cannot be made.
constexpr int32_t kPriority[] = {-2, 3, 0, -5, 1};

// One log shared by all LogReport objects. The static lives until the process ends, so entries
// from one test would still be there in the next if SetUp did not clear them.
std::vector<ClassID>& Reported() {
    static std::vector<ClassID> reported;
    return reported;
}

// One implementation serves all five attribute classes; an instance learns which attribute it
// stands for from GetClass(this), not from any state of its own.
class LogReport : public CPMUnknown<IAttrReport> {
public:
    using InterfaceType = IAttrReport;
    using CPMUnknown::CPMUnknown;
    bool16 IsParagraphAttribute() const override { return 0; }
    bool16 AffectsComposition() const override { return 0; }
    bool16 AffectsGlyphs() const override { return 0; }
    bool16 DrawsOutsideRun() const override { return 0; }
    int32_t GetReportOrder() const override { return 0; }
    bool16 IsUserVisible() const override { return 1; }
    bool16 IsObsolete() const override { return 0; }
    void AppendDescription(PMString*) const override {}
    // The class is logged before the checks, so a report is recorded even when the attribute is
    // off or an argument is null. Only an attribute that is on goes on to register an adornment.
    void ReportAttribute(IPMUnknown* story, IDrawingStyle* style) override {
        const ClassID cls = GetClass(this);
        Reported().push_back(cls);
        InterfacePtr<ITextAttrBoolean> on(this, IID_ITEXTATTRBOOLEAN);
        if (!story || !style || !on || !on->Get()) return;
        const uint32_t i = cls.Get() - kFirst;
        // The attribute class is the key and the adornment class the value. For 0x7E9013, i is 3
        // and the adornment is 0x7E9023; for i of 2 it is kMissingAdornment.
        style->AddTextAdornment(cls, i == 2 ? kMissingAdornment : ClassID(kFirst + 0x10 + i), nullptr);
    }
};

// Draws its priority as a glyph, so the port log shows the order.
class TagAdornment : public CPMUnknown<ITextAdornment> {
public:
    using InterfaceType = ITextAdornment;
    using CPMUnknown::CPMUnknown;
    // Reverses the numbering used by LogReport: adornment 0x7E9023 gives index 3 and priority -5.
    // The subtraction is valid only for classes from kFirst + 0x10 to kFirst + 0x14, so this
    // implementation must not be given to a class outside that range.
    int32_t GetDrawPriority() const override { return kPriority[GetClass(this).Get() - kFirst - 0x10]; }
    void ResetState() override {}
    int32_t GetInkInset() const override { return 0; }
    void Draw(GraphicsData* graphics, int32_t, ITextRun* run, PMReal, IRunGlyphs* glyphs,
              ITextAdornmentData*) override {
        // The priority goes out as the glyph ID, at position 0 0, so attribute 3's adornment
        // appears in the port log as "show-glyphs [-5] at 0 0".
        if (graphics && run && glyphs) graphics->GetGraphicsPort()->ShowGlyphs({GetDrawPriority()}, {0, 0});
    }
};

class RunsTest : public TextDocument {
protected:
    void SetUp() override {
        TextDocument::SetUp();
        // Reports left by an earlier test in the same process would break the exact comparison of
        // the log.
        Reported().clear();
        auto& model = fHost.Model();
        ASSERT_TRUE(model.RegisterFactory({0x7E9000, kLogReportImpl, ImplementationFactory<LogReport>::Create,
                                           ImplementationFactory<LogReport>::Destroy,
                                           ImplementationFactory<LogReport>::Size, nullptr, nullptr, nullptr}));
        ASSERT_TRUE(model.RegisterFactory({0x7E9000, kTagAdornmentImpl, ImplementationFactory<TagAdornment>::Create,
                                           ImplementationFactory<TagAdornment>::Destroy,
                                           ImplementationFactory<TagAdornment>::Size, nullptr, nullptr, nullptr}));
        for (uint32_t i = 0; i < 5; ++i) {
            // The class adds only the report interface; the boolean value that LogReport queries
            // for comes from the parent, kTextAttrBooleanBoss.
            ASSERT_TRUE(model.DefineClass(
                {ClassID(kFirst + i), "", {{IID_IATTRREPORT, kLogReportImpl}}, kTextAttrBooleanBoss}));
            TextAttributes::Register(ClassID(kFirst + i), false, TextAttributes::Scope::kCharacter);
            // Index 2 gets no adornment class, which matches the special case in
            // LogReport::ReportAttribute. The two must change together.
            if (i != 2) {
                ASSERT_TRUE(
                    model.DefineClass({ClassID(kFirst + 0x10 + i), "", {{IID_ITEXTADORNMENT, kTagAdornmentImpl}}}));
            }
        }
        fFonts = InterfacePtr<IFontInstaller>(GetExecutionContextSession(), IID_IFONTINSTALLER);
    }
    static ClassID A(uint32_t i) { return ClassID(kFirst + i); }

    // "[start, end) font" per run of the story.
    std::vector<std::string> Runs(const UIDRef& item) {
        std::vector<std::string> out;
        // Composes anew on each call, so attributes applied just before are reflected in the
        // result.
        StoryCompositionRef c = ComposeStory(Story(item));
        // A run stores its start and length, while the text shows an exclusive end: start 1 with
        // span 2 prints as [1, 3).
        for (const ComposedRun& r : c->runs)
            out.push_back("[" + std::to_string(r.start) + ", " + std::to_string(r.start + r.span) + ") " +
                          RunFonts::Name(r.font));
        return out;
    }

    InterfacePtr<IFontInstaller> fFonts;
};

TEST_F(RunsTest, RunsAreCutWhereAttributesOrFontsChange) {
    struct Case {
        const char* name;
        std::vector<const char*> fonts;
        std::function<void(ITextModel*)> attributes;
        std::vector<std::string> runs;
    };
    // The leading space matches the one Runs() puts between the range and the font name.
    const std::string sans = " BrindleSans-Regular", ext = " BrindleExtB-Regular", sym = " BrindleSymbols-Regular";
    // Indexes count UTF-16 units: U+20000 takes 7 and 8, so its run is [7, 9), the star is 10, and
    // "g" with the end mark makes [11, 13). The line break at 6 also ends a run, even where font
    // and attributes stay the same.
    const Case cases[] = {
        {"one font, no attributes", {"BrindleSans-Regular"}, nullptr, {"[0, 6)" + sans, "[6, 13)" + sans}},
        {"a size on two characters",
         {"BrindleSans-Regular"},
         [](ITextModel* m) {
             // A fatal assertion in a lambda returns only from the lambda, so the case still goes
             // on to compare its runs.
             ASSERT_EQ(m->ApplyAttributes({1, 3}, {{kTextAttrPointSizeBoss, 20.0}}, kInvalidUID, 0), kSuccess);
         },
         {"[0, 1)" + sans, "[1, 3)" + sans, "[3, 6)" + sans, "[6, 13)" + sans}},
        {"characters the default font lacks",
         {"BrindleSans-Regular", "BrindleExtB-Regular", "BrindleSymbols-Regular"},
         nullptr,
         {"[0, 6)" + sans, "[6, 7)" + sans, "[7, 9)" + ext, "[9, 10)" + sans, "[10, 11)" + sym, "[11, 13)" + sans}},
        {"no font installed: the default one", {}, nullptr, {"[0, 6)" + sans, "[6, 13)" + sans}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Installed fonts carry over from case to case. The last case needs an empty set, yet
        // follows one that installs three fonts.
        fFonts->SetInstalledFonts({});
        for (const char* f : c.fonts) fFonts->InstallFont(PMString(f));
        // The line breaks after "ab cd ": [0, 6) and [6, 13), the end mark included.
        UIDRef frame = Frame({0, 0, 40, 200}, u"ab cd e\U00020000f\u2605g");
        // Cases without attributes hold a null function, which must not be called.
        if (c.attributes) c.attributes(Model(frame).get());
        EXPECT_EQ(Runs(frame), c.runs);
    }
}

TEST_F(RunsTest, ReportsComeInAscendingClassOrder) {
    UIDRef frame = Frame({0, 0, 300, 100}, u"abc");
    auto m = Model(frame);
    // Set where the scanner finds them: overrides, styles, root styles, out of class order.
    const UID para = TextStyles::CreateStyle(fDB, IID_IPARASTYLEGROUPMANAGER, WideString("P"));
    const UID chars = TextStyles::CreateStyle(fDB, IID_ICHARSTYLEGROUPMANAGER, WideString("C"));
    // P supplies attribute 2 and C attribute 4. With the root style and the overrides, each
    // attribute comes from exactly one source, so each should be reported once.
    InterfacePtr<ITextAttributeList> { Instantiate<ITextAttributeList>({fDB, para}) } -> ApplyAttribute(A(2), true);
    InterfacePtr<ITextAttributeList> { Instantiate<ITextAttributeList>({fDB, chars}) } -> ApplyAttribute(A(4), true);
    InterfacePtr<IStyleGroupManager> paras(TextStyles::QueryGroupManager(fDB, IID_IPARASTYLEGROUPMANAGER));
    InterfacePtr<ITextAttributeList> {
        Instantiate<ITextAttributeList>({fDB, paras->GetRootStyleUID()})
        } -> ApplyAttribute(A(1), true);
    // The range ends at 4 to take in the end mark after "abc"; the character style and the
    // overrides below cover only the three letters.
    ASSERT_EQ(m->ApplyAttributes({0, 4}, {}, para, 1), kSuccess);
    ASSERT_EQ(m->ApplyAttributes({0, 3}, {}, chars, 0), kSuccess);
    // The overrides are given as 3 then 0, so even within this one source the given order is not
    // the expected one.
    ASSERT_EQ(m->ApplyAttributes({0, 3}, {{A(3), true}, {A(0), true}}, kInvalidUID, 0), kSuccess);
    InterfacePtr<ITextLine> line(NewTextLine(Story(frame), ComposeStory(Story(frame)), 0));
    ASSERT_TRUE(line);
    InterfacePtr<ITextRun> run(line->QueryRun(0));
    ASSERT_TRUE(run);
    // Asking the run for its drawing style is what brings in the reports checked next. The log is
    // not cleared first, so the exact match also requires that composing the story logged nothing.
    InterfacePtr<IDrawingStyle> style(run->QueryDrawingStyle());
    EXPECT_EQ(Reported(), (std::vector<ClassID>{A(0), A(1), A(2), A(3), A(4)}));
    // Made once per run object.
    InterfacePtr<IDrawingStyle>(run->QueryDrawingStyle());
    // A second round of reports would have raised the size to 10.
    EXPECT_EQ(Reported().size(), 5u);
    ClassID registered(0);
    style->GetTextAdornment(A(2), &registered);
    EXPECT_EQ(registered, kMissingAdornment);
    // The count includes attribute 2's adornment: registering does not depend on whether the class
    // can be created; that matters only when drawing.
    EXPECT_EQ(style->CountTextAdornments(), 5);
}

// Negative priorities are drawn before the text and positive ones after, each group ascending:
// attributes 3 and 0 give -5 and -2, then come the text and attributes 4 and 1 with 1 and 3. The
// empty text is the end mark, at x 22, which is 10 plus the width 12 of "ab".
TEST_F(RunsTest, AdornmentsAreDrawnByPriorityAroundTheText) {
    fFonts->InstallFont(PMString("BrindleSans-Regular"));
    UIDRef frame = Frame({10, 20, 300, 100}, u"ab");
    auto m = Model(frame);
    ASSERT_EQ(m->ApplyAttributes({0, 2}, {{A(0), true}, {A(1), true}, {A(2), true}, {A(3), true}, {A(4), true}},
                                 kInvalidUID, 0),
              kSuccess);
    // The adornment that cannot be made (attribute 2's) is passed over.
    EXPECT_EQ(Drawn(frame), (std::vector<std::string>{"show-glyphs [-5] at 0 0", "show-glyphs [-2] at 0 0",
                                                      "text \"ab\" at 10 32 size 12 width 12", "show-glyphs [1] at 0 0",
                                                      "show-glyphs [3] at 0 0", "text \"\" at 22 32 size 12 width 0"}));
    // Off: nothing registered to draw.
    ASSERT_EQ(m->ApplyAttributes({0, 2}, {{A(0), false}, {A(1), false}, {A(3), false}, {A(4), false}}, kInvalidUID, 0),
              kSuccess);
    // Attribute 2 is not among those turned off, so it stays on; its adornment still cannot be
    // created, which leaves just the two text entries.
    EXPECT_EQ(Drawn(frame), (std::vector<std::string>{"text \"ab\" at 10 32 size 12 width 12",
                                                      "text \"\" at 22 32 size 12 width 0"}));
}

TEST_F(RunsTest, RunGlyphsAreOnePerCharacterFromTheRunsFont) {
    fFonts->InstallFont(PMString("BrindleExtB-Regular"));
    fFonts->InstallFont(PMString("BrindleSans-Regular"));
    UIDRef frame = Frame({0, 0, 300, 100}, u"\U00020001\U00020002");
    InterfacePtr<ITextLine> line(NewTextLine(Story(frame), ComposeStory(Story(frame)), 0));
    InterfacePtr<ITextRun> run(line->QueryRun(0));
    InterfacePtr<IRunGlyphs> glyphs(run, IID_IRUNGLYPHS);
    // The end mark keeps the font of what it ends; the font has no glyph for it.
    ASSERT_EQ(glyphs->GetGlyphCount(), 3);
    // Two surrogate pairs and the end mark make five text units but three glyphs, so glyph and
    // text indexes differ: glyph 1 starts at text offset 2.
    EXPECT_EQ(run->GetCharCount(), 5);
    EXPECT_EQ(glyphs->GetGlyphID(1), 3);
    EXPECT_EQ(glyphs->GetTextOffset(1), 2);
    // The second glyph is moved by the first one's advance, 12 at size 12.
    EXPECT_EQ(glyphs->GetGlyphMatrix(1), PMMatrix::Translation(12, 0));
    EXPECT_EQ(glyphs->GetGlyphID(2), 0);
    // Index 3 is one past the last glyph and yields a default matrix.
    EXPECT_EQ(glyphs->GetGlyphMatrix(3), PMMatrix());
    InterfacePtr<IDrawingStyle> style(run->QueryDrawingStyle());
    EXPECT_EQ(style->GetFontName().GetUTF8String(), "BrindleExtB-Regular");
    PMMatrix fontMatrix;
    style->FillOutFontMatrix(&fontMatrix);
    EXPECT_EQ(fontMatrix, PMMatrix::Scaling(12, 12));
    InterfacePtr<ITextScanner> scanner(Model(frame), IID_ITEXTSCANNER);
    // The scanner answers for the character itself, so it gives a different font from the composed
    // run, where the end mark shares the run of the text before it. Index 5 is past the story's
    // end and gives no style.
    InterfacePtr<IDrawingStyle> at(scanner->QueryDrawingStyleAt(4));  // the end mark
    EXPECT_EQ(at->GetFontName().GetUTF8String(), "BrindleSans-Regular");
    EXPECT_FALSE(InterfacePtr<IDrawingStyle>(scanner->QueryDrawingStyleAt(5)));
}

// A plug-in asks a line for the run at a text index (or at an offset from
// the line's start) to find a character's glyph: the run that holds the
// index, at a run's first index too, in every line; none outside the line.
TEST_F(RunsTest, TheRunAtEachIndexOfALineIsTheOneThatHoldsIt) {
    for (const char* font : {"BrindleSans-Regular", "BrindleExtB-Regular", "BrindleSymbols-Regular"})
        fFonts->InstallFont(PMString(font));
    // Two lines, each cut into runs by a size and by fonts.
    UIDRef frame = Frame({0, 0, 60, 200}, u"ab cd e\U00020000f\u2605g\rhi jk\u2605l");
    ASSERT_EQ(Model(frame)->ApplyAttributes({1, 3}, {{kTextAttrPointSizeBoss, 20.0}}, kInvalidUID, 0), kSuccess);
    // The return is index 12, so 15 and 16 are the space and "j" of the second paragraph, which
    // puts a size change inside that line too.
    ASSERT_EQ(Model(frame)->ApplyAttributes({15, 17}, {{kTextAttrPointSizeBoss, 9.0}}, kInvalidUID, 0), kSuccess);
    InterfacePtr<IComposedLines> lines(
        static_cast<IComposedLines*>(Model(frame)->QueryStrand(kComposedLineStrandBoss, IID_ICOMPOSEDLINES)));
    std::unique_ptr<ComposedLineIterator> it(lines->NewLineIterator(0));
    int32_t lineCount = 0;
    ComposedLine l;
    while (it->Next(&l)) {
        SCOPED_TRACE("line " + std::to_string(lineCount++));
        InterfacePtr<ITextLine> line(it->QueryLine());
        ASSERT_TRUE(line);
        EXPECT_GE(line->GetRunCount(), 3);
        // Goes one index past the line on both sides. For a line [0, 6) it tries -1 to 6, and both
        // ends must give no run, although 6 belongs to the next line.
        for (int32_t i = l.start - 1; i <= l.start + l.span; ++i) {
            SCOPED_TRACE("index " + std::to_string(i));
            InterfacePtr<ITextRun> at(line->QueryRunAt(i));
            InterfacePtr<ITextRun> byOffset(line->QueryRunAtOffset(i - l.start));
            if (i < l.start || i >= l.start + l.span) {
                EXPECT_FALSE(at);
                EXPECT_FALSE(byOffset);
                continue;
            }
            ASSERT_TRUE(at);
            ASSERT_TRUE(byOffset);
            // Together these two checks treat a run as half-open. At index 1, where [0, 1) meets
            // [1, 3), only the second passes, since 1 is not less than 0 + 1.
            EXPECT_LE(at->GetTextStart(), i);
            EXPECT_LT(i, at->GetTextStart() + at->GetCharCount());
            // Runs are compared by start, as the two queries need not return the same object.
            EXPECT_EQ(byOffset->GetTextStart(), at->GetTextStart());
        }
    }
    // Without this count the test would pass if the iterator returned no lines at all.
    EXPECT_EQ(lineCount, 3);
}

}  // namespace
