#pragma once
// The story of a new text frame on the first spread of a document: where the
// text benchmarks put the text they time.
#include "host/core/InterfacePtr.h"
#include "host/document/IDocument.h"
#include "host/document/ISpreadList.h"
#include "host/document/detail/DocumentBuilder.h"
#include "host/text/ITextFrame.h"
#include "host/text/ITextModel.h"

namespace bench {

inline InterfacePtr<ITextModel> NewFrameStory(IDocument* document) {
    IDataBase* db = GetDataBase(document);
    InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
    const UIDRef frame = CreatePageItem(GetContentLayer({db, spreads->GetNthSpreadUID(0)}), kTextFrameBoss,
                                        {RectanglePath(PMRect(0, 0, 500, 700))});
    InterfacePtr<IGraphicFrameData> data{Instantiate<IGraphicFrameData>(frame)};
    InterfacePtr<ITextFrameColumn> column(data->QueryTextFrame());
    return InterfacePtr<ITextModel>(column->QueryTextModel());
}

}  // namespace bench
