#pragma once
// The index utilities (0x1301E on the session).
#include "host/core/IPMUnknown.h"
#include "host/document/IDataBase.h"
#include "host/index/IndexIDs.h"

class IIndexUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IINDEXUTILS;
    // The topic list of the document of the database; kInvalidUIDRef when
    // it has no index.
    virtual UIDRef GetTopicListRef(IDataBase* db) const = 0;
    // The final processing of a topic list after topics were added: the list
    // is kept in sort order and grouped as it changes, so nothing is left to
    // do; each call is recorded. 1 for a reference that is no topic list.
    virtual ErrorCode ProcessTopicList(int32_t option, const UIDRef& topicList, bool16 flag) = 0;
};
