#pragma once
// The word-cloud record a page item keeps: words with their fonts and styles,
// tints, rotations, sizes, positions and colours, and whether the cloud is
// drawn. The item's adornment draws the first word from it.
#include "brindlemax/common/BrindlemaxIDs.h"
#include "host/base/K2Vector.h"
#include "host/base/UIDList.h"
#include "host/core/IPMUnknown.h"
#include "host/geometry/PMTypes.h"
#include "host/strings/PMString.h"
#include "host/strings/WideString.h"

class IPMStream;

struct WordCloudRecord {
    K2Vector<WideString> WordList;
    K2Vector<WideString> fontnameList;
    K2Vector<WideString> StylenameList;
    K2Vector<PMReal> TintList;
    K2Vector<PMReal> RotaList;
    K2Vector<PMReal> SizeList;
    K2Vector<PMPoint> ptlist;
    UIDList Colorlist;
    bool16 WordCloudOpen = 0;
    friend bool operator==(const WordCloudRecord&, const WordCloudRecord&) = default;
};

// Writes the record, or reads it in place of what it held (each list emptied
// first). A count that is negative or larger than what the stream holds
// fails the stream.
void TransferWordCloudRecord(IPMStream* stream, WordCloudRecord& record);

// The text the panel's show button gives: each field's values, one line
// ("label: value" and a carriage return) each, in record order but the
// sizes before the colours and rotations, then the flag as 0 or 1.
PMString DescribeWordCloudRecord(const WordCloudRecord& record);

class IWordCloudData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = kBrindlemaxWordCloudDataIID;
    // Replaces the whole record; the colours stay on the holder's database.
    virtual void Set(const WordCloudRecord& record) = 0;
    virtual const WordCloudRecord& Get() const = 0;
};
