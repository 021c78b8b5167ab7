// The word-cloud record's stream form and its holder on page items (and on
// the command that applies it).
#include <memory>

#include "brindlemax/common/document/DocumentHelpers.h"
#include "brindlemax/drawing/wordcloud/IWordCloudData.h"
#include "host/core/Factory.h"
#include "host/document/CPMPersist.h"
#include "host/document/IPMStream.h"
#include "host/document/StreamGeometry.h"

namespace {

// Each list: its count, then its elements; reading empties the list first.
template <class T, class F>
void TransferList(IPMStream* s, K2Vector<T>& list, size_t valuesPerElement, F element) {
    int32_t n = int32_t(list.size());
    XferCount(s, n, valuesPerElement);
    if (s->IsReading()) list.assign(size_t(n), T());
    for (T& v : list) element(v);
}

class MYWordCloudData : public CPMPersist<IWordCloudData> {
public:
    using InterfaceType = IWordCloudData;
    using CPMPersist::CPMPersist;
    void Set(const WordCloudRecord& record) override {
        PreDirty();
        WordCloudRecord& own = Record();
        own = record;
        own.Colorlist = UIDList(HomeDataBase());
        for (UID uid : record.Colorlist) own.Colorlist.Append(uid);
    }
    const WordCloudRecord& Get() const override { return Record(); }
    void ReadWrite(IPMStream* s, ImplementationID) override {
        if (s->IsReading()) {
            // An item read without a record stays small too.
            WordCloudRecord read = EmptyRecord();
            TransferWordCloudRecord(s, read);
            if (fRecord || !(read == EmptyRecord())) Record() = std::move(read);
        } else if (fRecord) {
            TransferWordCloudRecord(s, Record());
        } else {
            WordCloudRecord empty = EmptyRecord();
            TransferWordCloudRecord(s, empty);
        }
    }

private:
    IDataBase* HomeDataBase() const {
        IDataBase* own = PersistDataBase();
        return own ? own : GetFrontDocumentDataBase();
    }
    // An item's colours live in the item's document; a record that no item
    // holds (a command's) in the front document's.
    WordCloudRecord EmptyRecord() const {
        WordCloudRecord r;
        r.Colorlist = UIDList(HomeDataBase());
        return r;
    }
    // Every path item carries the interface and few hold a record: it is made
    // when first asked for, so that an item without one stays small.
    WordCloudRecord& Record() const {
        if (!fRecord) fRecord = std::make_unique<WordCloudRecord>(EmptyRecord());
        return *fRecord;
    }
    mutable std::unique_ptr<WordCloudRecord> fRecord;
};

HOST_IMPLEMENTATION(MYWordCloudData, kBrindlemaxMYWordCloudDataImpl);

}  // namespace

void TransferWordCloudRecord(IPMStream* s, WordCloudRecord& r) {
    auto string = [s](WideString& v) { s->XferString(v); };
    auto real = [s](PMReal& v) { s->XferReal(v); };
    TransferList(s, r.WordList, 1, string);
    TransferList(s, r.fontnameList, 1, string);
    TransferList(s, r.StylenameList, 1, string);
    TransferList(s, r.TintList, 1, real);
    TransferList(s, r.RotaList, 1, real);
    TransferList(s, r.SizeList, 1, real);
    TransferList(s, r.ptlist, 2, [s](PMPoint& p) { XferPoint(s, p); });
    XferUIDList(s, r.Colorlist);
    bool open = r.WordCloudOpen != 0;
    s->XferBool(open);
    r.WordCloudOpen = open;
}
