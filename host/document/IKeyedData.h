#pragma once
#include <optional>
#include <vector>

#include "host/core/IPMUnknown.h"
#include "host/document/DocumentIDs.h"

// Values of a page item stored under keys (the plug-ins' persistent-data
// keys) and saved with the document: the bytes as given.
class IKeyedData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IKEYEDDATA;
    virtual void SetData(PersistKey key, const void* data, size_t size) = 0;
    virtual std::optional<std::vector<uint8_t>> GetData(PersistKey key) const = 0;
    virtual void RemoveData(PersistKey key) = 0;
    virtual std::vector<PersistKey> GetKeys() const = 0;
};
