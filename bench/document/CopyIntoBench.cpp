// A copy into another document costs what it copies: each swatch and style
// that the copied items or text bring is found by name or path (or made)
// through the target's indexes, never by walking every one.
//
// BM_CopyInto: rectangles, or the characters of one text frame, each with a
// style and a swatch of its own (an object style and its fill; a character
// style and its colour), 10^3 and 10^4 of them. Per size: the first copy into
// a new document (every style and swatch made there), a second copy into it
// (every one found) and a copy within the source document (nothing to
// bring); CPU milliseconds, medians of rounds that take the sizes in turn.
// Bounds: the first copy of 10^4 within 12 times that of 10^3
// (ratio_10k_over_1k), the second no slower than the first
// (second_over_first_*, at most 1).
//
// BM_CopyChainInto: a frame whose text is in the last of a chain of
// paragraph styles, each based on the one before, 10^4 and 10^5 long,
// copied into a new document that gets the whole chain. Bound: 12 for ten
// times the chain.
//
// Each copy is a paste as the user makes it (the host's duplicate command in
// a sequence of its own, one undo step of the target, as the runner's
// "copy-into" plays it); the same copy made bare (CopyPageItems, outside
// any sequence) is printed beside it ("_bare").
#include <benchmark/benchmark.h>

#include <functional>
#include <string>

#include "bench/BenchTiming.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommandData.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/Host.h"
#include "host/document/IDocument.h"
#include "host/document/IDocumentList.h"
#include "host/document/IGraphicStyle.h"
#include "host/document/IObjectStyles.h"
#include "host/document/ISpreadList.h"
#include "host/document/ISwatchData.h"
#include "host/document/ISwatchList.h"
#include "host/document/detail/DocumentBuilder.h"
#include "host/text/ITextFrame.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextStyles.h"
#include "host/text/TextIDs.h"

namespace {

using ::bench::Median;
using ::bench::ThreadSeconds;

IDocument* NewDocument() { return GetDocumentList()->NewDocument(WideString("Bench"), 600, 800); }

UIDRef Layer(IDocument* document) {
    InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
    return GetContentLayer({GetDataBase(document), spreads->GetNthSpreadUID(0)});
}

// A swatch of a colour of its own.
UID NewSwatch(IDataBase* db, int32_t i) {
    const UID swatch = db->NewUID(kSwatchBoss);
    InterfacePtr<ISwatchData> {
        Instantiate<ISwatchData>({db, swatch})
        } -> Set(WideString("Colour " + std::to_string(i)), ISwatchData::kCMYK,
                 {(i % 101) / 100.0, (i / 101 % 101) / 100.0, 0.5, 0});
    InterfacePtr<IDocument> doc{Instantiate<IDocument>(GetDocumentRef(db))};
    InterfacePtr<ISwatchList> { Instantiate<ISwatchList>(doc->GetDocWorkspace()) } -> AddSwatch(swatch);
    return swatch;
}

// n rectangles, each filled with a swatch of its own by an object style of its own.
UIDList Rectangles(IDocument* document, int32_t n) {
    IDataBase* db = GetDataBase(document);
    const UIDRef layer = Layer(document);
    UIDList items(db);
    for (int32_t i = 0; i < n; ++i) {
        const double x = (i % 100) * 5, y = (i / 100 % 100) * 5;
        const UIDRef item = CreatePageItem(layer, kSplineItemBoss, {RectanglePath(PMRect(x, y, x + 4, y + 4))});
        const UID swatch = NewSwatch(db, i);
        const UIDRef style = CreateObjectStyle(db, WideString("Style " + std::to_string(i)));
        InterfacePtr<IObjectStyleAttributes> { Instantiate<IObjectStyleAttributes>(style) } -> SetFillSwatch(swatch);
        InterfacePtr<IGraphicStyle> { Instantiate<IGraphicStyle>(item) } -> SetFillSwatch(swatch);
        InterfacePtr<IAppliedObjectStyle> { Instantiate<IAppliedObjectStyle>(item) } -> SetAppliedStyle(style.GetUID());
        items.Append(item.GetUID());
    }
    return items;
}

// A text frame of the text and its runs, large enough to show all of it.
UIDList Frame(IDocument* document, TextScrap text) {
    const UIDRef frame = CreatePageItem(Layer(document), kTextFrameBoss, {RectanglePath(PMRect(0, 0, 1000, 3000))});
    InterfacePtr<ITextFrameColumn> column{
        Instantiate<ITextFrameColumn>({frame.GetDataBase(), TextFrames::GetTextFrameUID(frame)})};
    InterfacePtr<ITextModel> model{TextStories::QueryTextModel({frame.GetDataBase(), column->GetStoryUID()})};
    model->DoInsert(0, std::move(text));
    return UIDList(frame);
}

// A frame of n characters, each in a character style of its own whose colour is a swatch of its own.
UIDList Characters(IDocument* document, int32_t n) {
    IDataBase* db = GetDataBase(document);
    std::u16string letters;
    // Words of four letters, a paragraph of sixteen.
    for (int32_t i = 0; i < n; ++i) letters += i % 80 == 79 ? u'\r' : i % 5 == 4 ? u' ' : u'x';
    TextScrap text{WideString(letters), {}, {}};
    for (int32_t i = 0; i < n; ++i) {
        const UID style =
            TextStyles::CreateStyle(db, IID_ICHARSTYLEGROUPMANAGER, WideString("Style " + std::to_string(i)));
        InterfacePtr<ITextStyle> {
            Instantiate<ITextStyle>({db, style})
            } -> SetAttribute(kTextAttrFillColorBoss, NewSwatch(db, i));
        text.character.push_back({1, style, {}});
    }
    return Frame(document, std::move(text));
}

// A frame whose text is in the last of n paragraph styles, each based on the
// one before, the first setting the point size.
UIDList Chain(IDocument* document, int32_t n) {
    IDataBase* db = GetDataBase(document);
    UID style = kInvalidUID;
    for (int32_t i = 0; i < n; ++i) {
        style = TextStyles::CreateStyle(db, IID_IPARASTYLEGROUPMANAGER, WideString("Link " + std::to_string(i)),
                                        kInvalidUID, style);
        if (i == 0) InterfacePtr<ITextStyle> {
                Instantiate<ITextStyle>({db, style})
                } -> SetAttribute(kTextAttrPointSizeBoss, 21.0);
    }
    return Frame(document, TextScrap{WideString(u"chain"), {{5, style, {}}}, {}});
}

// Seconds of CPU to copy the items onto the target's first layer, the
// caches emptied first: 10^4 styles and swatches do not fit in them, 10^3
// do, and the ratio should show the work, not the cache's size.
double Copy(const UIDList& items, IDocument* target, bool bare) {
    const UIDRef layer = Layer(target);
    bench::EvictCaches();
    const double start = ThreadSeconds();
    if (bare) {
        CopyPageItems(items, layer.GetDataBase(), layer.GetUID());
        return ThreadSeconds() - start;
    }
    InterfacePtr<ICommandSequence> sequence{CmdUtils::BeginCommandSequence()};
    sequence->SetName(PMString("copy-into"));
    InterfacePtr<ICommand> copy{CmdUtils::CreateCommand(kDuplicateCmdBoss)};
    InterfacePtr<ICopyCmdData> { copy.get(), IID_ICOPYCMDDATA } -> Set(copy.get(), items, layer, 0);
    if (CmdUtils::ProcessCommand(copy) != kSuccess) return -1;
    CmdUtils::EndCommandSequence(sequence);
    return ThreadSeconds() - start;
}

struct Rounds {
    std::vector<double> first, second, within;
};

// Rounds of each size in turn: a new target for the first and second copy,
// then a copy within the source.
void Measure(const std::function<UIDList(IDocument*, int32_t)>& make, int32_t small, int32_t large, bool bare,
             int rounds, bool withinToo, Rounds& a, Rounds& b) {
    IDocument* sources[] = {NewDocument(), NewDocument()};
    const UIDList items[] = {make(sources[0], small), make(sources[1], large)};
    for (int r = 0; r < rounds; ++r)
        for (int k = 0; k < 2; ++k) {
            Rounds& into = k == 0 ? a : b;
            IDocument* target = NewDocument();
            into.first.push_back(Copy(items[k], target, bare));
            into.second.push_back(Copy(items[k], target, bare));
            if (withinToo) into.within.push_back(Copy(items[k], sources[k], bare));
            GetDocumentList()->CloseDocument(target);
        }
    for (IDocument* source : sources) GetDocumentList()->CloseDocument(source);
}

void Report(benchmark::State& state, const std::string& what, const Rounds& a, const Rounds& b, bool withinToo) {
    const double a1 = Median(a.first), b1 = Median(b.first), a2 = Median(a.second), b2 = Median(b.second);
    state.counters[what + "first_ms_small"] = a1 * 1e3;
    state.counters[what + "first_ms_large"] = b1 * 1e3;
    state.counters[what + "second_ms_small"] = a2 * 1e3;
    state.counters[what + "second_ms_large"] = b2 * 1e3;
    if (withinToo) {
        state.counters[what + "within_ms_small"] = Median(a.within) * 1e3;
        state.counters[what + "within_ms_large"] = Median(b.within) * 1e3;
        state.counters[what + "second_over_first_small"] = bench::Ratio(a2, a1);
        state.counters[what + "second_over_first_large"] = bench::Ratio(b2, b1);
    }
    state.counters[what + "ratio_large_over_small"] = bench::Ratio(b1, a1);  // bound 12
}

void BM_CopyInto(benchmark::State& state) {
    Host host;
    const bool characters = state.range(0) != 0;
    for (auto _ : state)
        for (bool bare : {false, true}) {
            Rounds a, b;
            Measure(characters ? Characters : Rectangles, 1'000, 10'000, bare, 5, true, a, b);
            Report(state, bare ? "bare_" : "", a, b, true);
        }
    state.SetLabel(characters ? "characters, 1k and 10k" : "rectangles, 1k and 10k");
}
BENCHMARK(BM_CopyInto)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

void BM_CopyChainInto(benchmark::State& state) {
    Host host;
    for (auto _ : state)
        for (bool bare : {false, true}) {
            Rounds a, b;
            Measure(Chain, 10'000, 100'000, bare, 3, false, a, b);
            Report(state, bare ? "bare_" : "", a, b, false);
        }
    state.SetLabel("chains of 10k and 100k");
}
BENCHMARK(BM_CopyChainInto)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
