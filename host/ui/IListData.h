#pragma once
#include "host/base/K2Vector.h"
#include "host/base/UIDRef.h"
#include "host/core/IPMUnknown.h"
#include "host/strings/PMString.h"
#include "host/ui/UIIDs.h"
#include "host/ui/UITypes.h"

class IDataBase;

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

// UIDs of one database's objects: a UID alone names nothing in another
// document, so the list keeps the database it was made on.
class IUIDListData : public IListData<UID, 0x1006> {
public:
    // Null until a database is given.
    virtual IDataBase* GetDataBase() const = 0;
    virtual void SetDataBase(IDataBase* db) = 0;
};
using IIntListData = IListData<int32_t, 0x1351A>;
using IRealListData = IListData<PMReal, 0x1026>;
