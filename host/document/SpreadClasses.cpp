// Spreads, their layers and their pages.
#include "host/core/detail/ObjectModel.h"
#include "host/document/DocumentIDs.h"

namespace {

HostClassAddIn gSpread(kSpreadBoss, "kSpreadBoss",
                       {{IID_IPMPERSIST, kPMPersistImpl},
                        {IID_IHIERARCHY, kHierarchyImpl},
                        {IID_ITRANSFORM, kTransformImpl},
                        {IID_IGEOMETRY, kGeometryImpl},
                        {IID_ISPREAD, kSpreadImpl}});
HostClassAddIn gSpreadLayer(kSpreadLayerBoss, "kSpreadLayerBoss",
                            {{IID_IPMPERSIST, kPMPersistImpl},
                             {IID_IHIERARCHY, kHierarchyImpl},
                             {IID_IGEOMETRY, kGeometryImpl},
                             {IID_ISPREADLAYER, kSpreadLayerImpl}});
HostClassAddIn gPage(kPageBoss, "kPageBoss",
                     {{IID_IPMPERSIST, kPMPersistImpl},
                      {IID_IHIERARCHY, kHierarchyImpl},
                      {IID_ITRANSFORM, kTransformImpl},
                      {IID_IPATHGEOMETRY, kPathGeometryImpl},
                      {IID_IGEOMETRY, kGeometryImpl}});

}  // namespace
