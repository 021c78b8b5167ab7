// The classes of a document's own objects: the document, its workspace,
// swatches and layers.
#include "host/core/detail/ObjectModel.h"
#include "host/document/DocumentIDs.h"

namespace {

// A file opens only if its root object has this class. Parts are stored under their implementation
// IDs, so dropping a persistent one from a list here makes files that hold it fail to open, while
// one newly added keeps its defaults when a file lacks it.
HostClassAddIn gDocBoss(kDocBoss, "kDocBoss",
                        {{IID_IPMPERSIST, kPMPersistImpl},
                         {IID_IDOCUMENT, kDocumentImpl},
                         {IID_ISPREADLIST, kSpreadListImpl},
                         {IID_IPAGELIST, kPageListImpl},
                         {IID_ILAYERLIST, kLayerListImpl}});
HostClassAddIn gWorkspace(kDocWorkspaceBoss, "kDocWorkspaceBoss",
                          {{IID_IPMPERSIST, kPMPersistImpl}, {IID_ISWATCHLIST, kSwatchListImpl}});
HostClassAddIn gSwatch(kSwatchBoss, "kSwatchBoss",
                       {{IID_IPMPERSIST, kPMPersistImpl}, {IID_ISWATCHDATA, kSwatchDataImpl}});
HostClassAddIn gDocumentLayer(kDocumentLayerBoss, "kDocumentLayerBoss",
                              {{IID_IPMPERSIST, kPMPersistImpl}, {IID_IDOCUMENTLAYER, kDocumentLayerImpl}});

}  // namespace
