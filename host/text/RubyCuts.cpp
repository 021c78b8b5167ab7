// Ruby runs that edits take apart: each part keeps its share of the reading.
#include "host/text/detail/RubyCuts.h"

#include <algorithm>

#include "host/core/InterfacePtr.h"
#include "host/text/detail/RubyStrandPart.h"

namespace {

InterfacePtr<IRubyStrand> RubyOf(const ITextModel* model) {
    return InterfacePtr<IRubyStrand>(static_cast<IRubyStrand*>(model->QueryStrand(kRubyStrandBoss, IID_IRUBYSTRAND)));
}

// Gives [from, to) the reading when it is one ruby run exactly (a part that
// joined other text, or that an edit in between changed, is left alone).
void KeepPart(ITextModel* model, int32_t from, int32_t to, const WideString& reading) {
    InterfacePtr<IRubyStrand> strand = RubyOf(model);
    int32_t count = 0, start = -1;
    if (!strand || from >= to || !strand->GetRubyRun(from, &count, &start) || start != from || from + count != to)
        return;
    InterfacePtr<IAttributeStrand> chars(
        static_cast<IAttributeStrand*>(model->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
    if (chars) chars->ApplyAttributes(from, to - from, {{kTextAttrRubyStringBoss, reading}}, kInvalidUID);
}

}  // namespace

RubyCuts::RubyCuts(const ITextModel* model, int32_t start, int32_t end) : fLength(end - start) {
    InterfacePtr<IRubyStrand> strand = RubyOf(model);
    if (!strand || end <= start) return;
    InterfacePtr<ITextScanner> scanner(model, IID_ITEXTSCANNER);
    // The runs of the range's first and last characters, when they reach outside it.
    for (const int32_t index : {start, end - 1}) {
        int32_t count = 0, runStart = index;
        if (!strand->GetRubyRun(index, &count, &runStart)) continue;
        const int32_t runEnd = index + count;
        if ((runStart >= start && runEnd <= end) || (!fRuns.empty() && fRuns.back().start == runStart - start))
            continue;
        WideString reading = RubyReadingAt(scanner, runStart);
        if (!reading.IsEmpty())
            fRuns.push_back({runStart - start, runEnd - start, reading, model->GetText(runStart, runEnd - runStart)});
    }
}

void RubyCuts::LeftBehind(ITextModel* model, int32_t at, int32_t piece) const {
    // Where the range was, as if it had left before it went in again.
    const int32_t cut = piece >= 0 && at > piece ? at - fLength : at;
    for (const Run& r : fRuns) {
        // What was before the range and after it, side by side now.
        const int32_t before = std::max(0, -r.start), after = std::max(0, r.end - fLength);
        const int32_t length = r.end - r.start;
        const int32_t first = cut - before, end = cut + after;
        // The characters kept in [from, to) of that text, as spans of the run's.
        auto kept = [&](int32_t from, int32_t to) {
            std::vector<BaseSpan> spans;
            if (std::min(to, cut) > from) spans.push_back({size_t(from - first), size_t(std::min(to, cut) - first)});
            if (to > std::max(from, cut))
                spans.push_back(
                    {size_t(length - after + std::max(from, cut) - cut), size_t(length - after + to - cut)});
            return RubyReadingPart(r.reading.view(), r.base.view(), spans);
        };
        if (piece < 0 || piece <= first || piece >= end) {
            const int32_t shift = piece >= 0 && piece <= first ? fLength : 0;
            KeepPart(model, first + shift, end + shift, kept(first, end));
            continue;
        }
        // The piece stands inside what stays: each side is a run of its own.
        if (InterfacePtr<IRubyStrandPart> part{model, IID_IRUBYSTRANDPART})
            part->SetRun(piece + fLength, end - piece, true);
        KeepPart(model, first, piece, kept(first, piece));
        KeepPart(model, piece + fLength, end + fLength, kept(piece, end));
    }
}

void RubyCuts::PutIn(ITextModel* model, int32_t at) const {
    InterfacePtr<IRubyStrand> strand = RubyOf(model);
    for (const Run& r : fRuns) {
        const int32_t from = std::max(r.start, 0), to = std::min(r.end, fLength);
        // A piece that lands beside the rest of its run (moved within the
        // story) joins it again: it is a run of its own all the same, and
        // parts what it landed in.
        int32_t count = 0, start = -1;
        if (strand && (!strand->GetRubyRun(at + from, &count, &start) || start != at + from || count != to - from)) {
            if (InterfacePtr<IRubyStrandPart> part{model, IID_IRUBYSTRANDPART})
                part->SetRun(at + from, to - from, true);
            PartRubyRunAround(model, at + from, to - from);
        }
        const BaseSpan piece{size_t(from - r.start), size_t(to - r.start)};
        KeepPart(model, at + from, at + to, RubyReadingPart(r.reading.view(), r.base.view(), {&piece, 1}));
    }
}

void PartRubyRunAround(ITextModel* model, int32_t at, int32_t n) {
    InterfacePtr<IRubyStrand> strand = RubyOf(model);
    if (!strand || at <= 0 || n <= 0 || at + n >= model->TotalLength()) return;
    int32_t leftCount = 0, leftStart = 0, rightCount = 0, rightStart = 0;
    if (!strand->GetRubyRun(at - 1, &leftCount, &leftStart) || !strand->GetRubyRun(at + n, &rightCount, &rightStart) ||
        leftStart == rightStart)
        return;
    // Pieces of one run keep its number on both sides.
    const AttributeRuns left = strand->GetRuns(at - 1, 1), right = strand->GetRuns(at + n, 1);
    if (left.empty() || right.empty() || left.front().style != right.front().style) return;
    const int32_t leftEnd = at - 1 + leftCount, rightEnd = at + n + rightCount;
    InterfacePtr<ITextScanner> scanner(model, IID_ITEXTSCANNER);
    const WideString reading = RubyReadingAt(scanner, leftStart);
    WideString base = model->GetText(leftStart, leftEnd - leftStart);
    base.Append(model->GetText(rightStart, rightEnd - rightStart));
    const BaseSpan sides[] = {{0, size_t(leftEnd - leftStart)}, {size_t(leftEnd - leftStart), size_t(base.Length())}};
    // The right side first becomes a run of its own, so that the two stay
    // apart when the text between them goes.
    if (InterfacePtr<IRubyStrandPart> part{model, IID_IRUBYSTRANDPART})
        part->SetRun(rightStart, rightEnd - rightStart, true);
    if (reading.IsEmpty()) return;
    KeepPart(model, leftStart, leftEnd, RubyReadingPart(reading.view(), base.view(), {&sides[0], 1}));
    KeepPart(model, rightStart, rightEnd, RubyReadingPart(reading.view(), base.view(), {&sides[1], 1}));
}
