// Stories as searchable texts: ITextSource added to the story class, over its
// text model and attribute strands. Each thread (the main text, a table
// cell) is a segment searched on its own, without its end mark, so the mark
// is hidden from the engine: it can never be matched or changed, and `\z`
// ends at the last character before it. Story and document searches cover
// every thread: the main text, the table cells and the footnotes.
#include <algorithm>
#include <optional>

#include "host/core/CPMUnknown.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/IDataBase.h"
#include "host/document/IPMPersist.h"
#include "host/document/detail/DataBase.h"
#include "host/find/ITextSource.h"
#include "host/text/ITextModel.h"

namespace {

// Whether every run of [start, end) has the style.
bool RunsCarry(const IAttributeStrand* strand, int32_t start, int32_t end, UID style) {
    if (style == kInvalidUID) return true;
    if (!strand) return false;
    bool carries = true;
    strand->VisitRuns(start, end, [&](int32_t, const AttributeRun& run) { return carries = run.style == style; });
    return carries;
}

class StoryTextSource : public CPMUnknown<ITextSource> {
public:
    using InterfaceType = ITextSource;
    using CPMUnknown::CPMUnknown;

    // The model answers copies; the copy is kept, and replaced only when the
    // text differs, so a view handed out stays valid while the text is
    // unchanged. While the database has not changed it is not read again: a
    // search asks once per match.
    std::u16string_view GetText() const override {
        InterfacePtr<ITextModel> model(this, IID_ITEXTMODEL);
        if (!model) {
            fText.clear();
            fReadAt.reset();
            return fText;
        }
        auto* db = static_cast<DataBase*>(GetDataBase(model.get()));
        if (db && fReadAt && *fReadAt == db->ChangeCount()) return fText;
        WideString now = model->GetText(0, model->TotalLength());
        if (now.str() != fText) fText = std::move(now.str());
        if (db) fReadAt = db->ChangeCount();
        return fText;
    }
    UIDRef GetStoryRef() const override { return GetUIDRef(this); }
    // Before the last thread's end mark.
    int32_t GetSearchEnd() const override {
        InterfacePtr<ITextModel> model(this, IID_ITEXTMODEL);
        return model ? std::max(0, model->TotalLength() - 1) : 0;
    }
    int32_t GetSegmentEnd(int32_t index, int32_t* next) const override {
        InterfacePtr<ITextModel> model(this, IID_ITEXTMODEL);
        int32_t start = 0, span = 0;
        if (!model || model->GetStoryThread(index, &start, &span, nullptr) < 0) {
            const int32_t end = model ? model->TotalLength() : 0;
            if (next) *next = end;
            return end;
        }
        if (next) *next = start + span;
        return std::max(start, start + span - 1);
    }
    bool IsAvailable() const override {
        InterfacePtr<IPMPersist> persist(this, IID_IPMPERSIST);
        return persist && persist->GetDataBase();
    }
    bool CarriesStyles(int32_t start, int32_t end, UID para, UID chr) const override {
        InterfacePtr<ITextModel> model(this, IID_ITEXTMODEL);
        if (!model) return false;
        const int32_t length = model->TotalLength();
        if (start == end) {
            if (length == 0) return para == kInvalidUID && chr == kInvalidUID;
            start = std::min(start, length - 1);
            end = start + 1;
        }
        InterfacePtr<IAttributeStrand> paras(
            static_cast<IAttributeStrand*>(model->QueryStrand(kParaAttrStrandBoss, IID_IPARAATTRSTRAND)));
        InterfacePtr<IAttributeStrand> chars(
            static_cast<IAttributeStrand*>(model->QueryStrand(kCharAttrStrandBoss, IID_ICHARATTRSTRAND)));
        return RunsCarry(paras.get(), start, end, para) && RunsCarry(chars.get(), start, end, chr);
    }
    // Last to first, so earlier ranges keep their places. Each change is a
    // text command; the find-and-change command that calls this rolls them
    // all back when one fails.
    ErrorCode Replace(const std::vector<TextReplacement>& changes) override {
        InterfacePtr<ITextModel> model(this, IID_ITEXTMODEL);
        if (!model) return kFailure;
        int32_t last = 0;
        for (const TextReplacement& c : changes) {
            if (c.start < last || c.end < c.start || c.end > GetSegmentEnd(c.start, nullptr)) return kFailure;
            last = c.end;
        }
        for (auto c = changes.rbegin(); c != changes.rend(); ++c)
            if (ErrorCode e = ReplaceOne(model, *c); e != kSuccess) return e;
        return kSuccess;
    }

private:
    static ErrorCode ReplaceOne(ITextModel* model, const TextReplacement& c) {
        const int32_t n = int32_t(c.text.size());
        ErrorCode e = kSuccess;
        if (c.start == c.end) {
            if (n > 0) e = model->Insert(c.start, WideString(c.text));
        } else {
            // New text takes the attributes of the first character it
            // replaces, and its ruby run where that still stands beside it
            // (inside a group ruby it stays in the group).
            TextScrap first = model->Copy(RangeData(c.start, c.start + 1));
            e = model->Delete(c.start, c.end - c.start);
            if (e == kSuccess && n > 0) {
                TextScrap scrap{WideString(c.text), first.paragraph, first.character};
                scrap.ruby = first.ruby;
                for (AttributeRuns* runs : {&scrap.paragraph, &scrap.character, &scrap.ruby})
                    if (!runs->empty()) runs->resize(1), runs->front().length = n;
                e = model->Paste(c.start, scrap);
            }
        }
        if (e != kSuccess || n == 0) return e;
        const RangeData added(c.start, c.start + n);
        if (c.paraStyle != kInvalidUID) e = model->ApplyAttributes(added, {}, c.paraStyle, 1);
        if (e == kSuccess && c.charStyle != kInvalidUID) e = model->ApplyAttributes(added, {}, c.charStyle, 0);
        return e;
    }

    mutable std::u16string fText;
    mutable std::optional<uint64_t> fReadAt;  // the database's change count when fText was read
};

HOST_IMPLEMENTATION(StoryTextSource, kStoryTextSourceImpl);
HostClassAddIn gStorySource(kTextStoryBoss, nullptr, {{IID_ITEXTSOURCE, kStoryTextSourceImpl}});

}  // namespace
