#pragma once
#include "host/core/IPMUnknown.h"
#include "host/document/UIDRef.h"
#include "host/strings/K2Vector.h"
#include "host/strings/PMString.h"
#include "host/ui/UIIDs.h"
#include "host/ui/UITypes.h"

// Lists that a dialog keeps on a widget's boss, one per element kind; row i
// of a list tree view shows element i of each.
template <class T, uint32_t IID>
class IListData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID;
    using ValueType = T;
    virtual void Set(const K2Vector<T>& list) = 0;
    virtual const K2Vector<T>& Get() const = 0;
};

using IStringListData = IListData<PMString, 0x102B>;
using IBoolListData = IListData<bool16, 0x1021>;
using IUIDListData = IListData<UID, 0x1006>;
using IIntListData = IListData<int32_t, 0x1351A>;
using IRealListData = IListData<PMReal, 0x1026>;
