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
// (ratio_large_over_small), the second no slower than the first
// (second_over_first_*, at most 1).
//
// BM_CopyChainInto: paragraph styles each based on the one before, 10^4 and
// 10^5 of them, made by the runner's "create-style" steps as a user makes
// them (one undo step each), and a frame whose text is in the last, copied
// into a new document that gets the whole chain. Bounds: 12 for ten times the
// chain, both to make and to copy.
//
// Each copy is a paste as the user makes it (the host's duplicate command in
// a sequence of its own, one undo step of the target, as the runner's
// "copy-into" plays it); the same work done bare (CopyPageItems and
// TextStyles::CreateStyle, outside any sequence) is printed beside it
// ("bare_").
#include <benchmark/benchmark.h>

#include <boost/json.hpp>

#include <functional>
#include <sstream>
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
#include "tools/hostrun/Step.h"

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

// The front document gets n paragraph styles, each based on the one before,
// the first setting the point size: made as a user makes them, by the
// runner's "create-style" steps (one undo step each), or bare. Then a frame
// whose text is in the last. Seconds of CPU to make the chain.
double MakeChain(IDocument* document, int32_t n, bool bare, UIDList* frame) {
    IDataBase* db = GetDataBase(document);
    GetDocumentList()->SetFrontDocument(document);
    const auto* step = hostrun::FindStep("create-style");
    std::ostringstream printed;
    UID style = kInvalidUID;
    const double start = ThreadSeconds();
    for (int32_t i = 0; i < n; ++i) {
        const std::string name = "Link " + std::to_string(i);
        if (bare) {
            style = TextStyles::CreateStyle(db, IID_IPARASTYLEGROUPMANAGER, WideString(name), kInvalidUID, style);
            if (i == 0) InterfacePtr<ITextStyle> {
                    Instantiate<ITextStyle>({db, style})
                    } -> SetAttribute(kTextAttrPointSizeBoss, 21.0);
            continue;
        }
        boost::json::object made{{"step", "create-style"}, {"kind", "paragraph"}, {"name", name}};
        if (i == 0)
            made["attributes"] = boost::json::object{{"0xF4A100", 21}};
        else
            made["based-on"] = "Link " + std::to_string(i - 1);
        hostrun::PlayStep(*step, made, printed);
    }
    const double made = ThreadSeconds() - start;
    style = TextStyles::FindStyle(db, IID_IPARASTYLEGROUPMANAGER, WideString("Link " + std::to_string(n - 1)));
    *frame = Frame(document, TextScrap{WideString(u"chain"), {{5, style, {}}}, {}});
    return made;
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
             int rounds, Rounds& a, Rounds& b) {
    IDocument* sources[] = {NewDocument(), NewDocument()};
    const UIDList items[] = {make(sources[0], small), make(sources[1], large)};
    for (int r = 0; r < rounds; ++r)
        for (int k = 0; k < 2; ++k) {
            Rounds& into = k == 0 ? a : b;
            IDocument* target = NewDocument();
            into.first.push_back(Copy(items[k], target, bare));
            into.second.push_back(Copy(items[k], target, bare));
            into.within.push_back(Copy(items[k], sources[k], bare));
            GetDocumentList()->CloseDocument(target);
        }
    for (IDocument* source : sources) GetDocumentList()->CloseDocument(source);
}

void Report(benchmark::State& state, const std::string& what, const Rounds& a, const Rounds& b) {
    const double a1 = Median(a.first), b1 = Median(b.first), a2 = Median(a.second), b2 = Median(b.second);
    state.counters[what + "first_ms_small"] = a1 * 1e3;
    state.counters[what + "first_ms_large"] = b1 * 1e3;
    state.counters[what + "second_ms_small"] = a2 * 1e3;
    state.counters[what + "second_ms_large"] = b2 * 1e3;
    state.counters[what + "within_ms_small"] = Median(a.within) * 1e3;
    state.counters[what + "within_ms_large"] = Median(b.within) * 1e3;
    state.counters[what + "second_over_first_small"] = bench::Ratio(a2, a1);
    state.counters[what + "second_over_first_large"] = bench::Ratio(b2, b1);
    state.counters[what + "ratio_large_over_small"] = bench::Ratio(b1, a1);  // bound 12
}

void BM_CopyInto(benchmark::State& state) {
    Host host;
    const bool characters = state.range(0) != 0;
    for (auto _ : state)
        for (bool bare : {false, true}) {
            Rounds a, b;
            Measure(characters ? Characters : Rectangles, 1'000, 10'000, bare, 5, a, b);
            Report(state, bare ? "bare_" : "", a, b);
        }
    state.SetLabel(characters ? "characters, 1k and 10k" : "rectangles, 1k and 10k");
}
BENCHMARK(BM_CopyInto)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

// Rounds of each length in turn: a new source whose chain is made, then
// copied into a new target.
void BM_CopyChainInto(benchmark::State& state) {
    Host host;
    for (auto _ : state)
        for (bool bare : {false, true}) {
            std::vector<double> make[2], copy[2];
            for (int r = 0; r < 3; ++r)
                for (int k = 0; k < 2; ++k) {
                    IDocument* source = NewDocument();
                    UIDList frame;
                    make[k].push_back(MakeChain(source, k == 0 ? 10'000 : 100'000, bare, &frame));
                    IDocument* target = NewDocument();
                    copy[k].push_back(Copy(frame, target, bare));
                    GetDocumentList()->CloseDocument(target);
                    GetDocumentList()->CloseDocument(source);
                }
            const std::string what = bare ? "bare_" : "";
            state.counters[what + "make_ms_10k"] = Median(make[0]) * 1e3;
            state.counters[what + "make_ms_100k"] = Median(make[1]) * 1e3;
            state.counters[what + "make_100k_over_10k"] = bench::Ratio(Median(make[1]), Median(make[0]));
            state.counters[what + "copy_ms_10k"] = Median(copy[0]) * 1e3;
            state.counters[what + "copy_ms_100k"] = Median(copy[1]) * 1e3;
            state.counters[what + "copy_100k_over_10k"] = bench::Ratio(Median(copy[1]), Median(copy[0]));  // bound 12
        }
    state.SetLabel("chains of 10k and 100k");
}
BENCHMARK(BM_CopyChainInto)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
