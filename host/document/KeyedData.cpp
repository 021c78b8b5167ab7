/*
 * Keeps blocks of bytes under integer keys and saves them with the object that holds them. The
 * methods that change fData call PreDirty first, so the old state is still in place at that
 * moment. ReadWrite serves both directions: a count, then a key and its bytes for each entry.
 */
#include <map>

#include "host/core/detail/ObjectModel.h"
#include "host/document/CPMPersist.h"
#include "host/document/IKeyedData.h"

namespace {

class KeyedData : public CPMPersist<IKeyedData> {
public:
    using InterfaceType = IKeyedData;
    using CPMPersist::CPMPersist;
    void SetData(PersistKey key, const void* data, size_t size) override {
        PreDirty();
        auto bytes = static_cast<const uint8_t*>(data);
        // The bytes are copied, so the caller keeps its buffer. A size of 0 stores an empty entry,
        // which GetData tells apart from a missing key.
        fData[key.Get()] = std::vector<uint8_t>(bytes, bytes + size);
    }
    std::optional<std::vector<uint8_t>> GetData(PersistKey key) const override {
        auto it = fData.find(key.Get());
        if (it == fData.end()) return std::nullopt;
        return it->second;
    }
    void RemoveData(PersistKey key) override {
        // An absent key returns before PreDirty, so nothing is marked as changed.
        if (!fData.count(key.Get())) return;
        PreDirty();
        fData.erase(key.Get());
    }
    std::vector<PersistKey> GetKeys() const override {
        std::vector<PersistKey> keys;
        for (const auto& [k, v] : fData) keys.push_back(k);
        return keys;
    }
    void ReadWrite(IPMStream* s, ImplementationID) override {
        int32_t n = int32_t(fData.size());
        XferCount(s, n, 2);
        if (s->IsWriting()) {
            for (auto& [k, v] : fData) {
                uint32_t key = k;
                s->XferID(key);
                s->XferBytes(v);
            }
            return;
        }
        fData.clear();
        for (int32_t i = 0; i < n && !s->Failed(); ++i) {
            uint32_t key = 0;
            std::vector<uint8_t> v;
            s->XferID(key);
            s->XferBytes(v);
            // If a key comes twice in the stream, the later bytes win.
            fData[key] = std::move(v);
        }
    }

private:
    // The map is ordered, so GetKeys and saving both go by ascending key.
    std::map<uint32_t, std::vector<uint8_t>> fData;
};

HOST_IMPLEMENTATION(KeyedData, kKeyedDataImpl);

}  // namespace
