// Spreads, their layers and their pages.
#include "host/core/CPMUnknown.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/DocumentIDs.h"
#include "host/document/IDataBase.h"
#include "host/document/ISpread.h"

namespace {

// Hands out the spread's own reference, taken from the object it sits on, so it holds nothing that
// needs storing.
class SpreadSelf : public CPMUnknown<ISpreadSelf> {
public:
    using InterfaceType = ISpreadSelf;
    using CPMUnknown::CPMUnknown;
    UIDRef GetSpreadRef() const override { return GetUIDRef(this); }
};

HOST_IMPLEMENTATION(SpreadSelf, kSpreadSelfImpl);

// The ISpread implementation queries its own object for the hierarchy, so that binding has to stay
// here: without it a spread would report no pages and no layers.
HostClassAddIn gSpread(kSpreadBoss, "kSpreadBoss",
                       {{IID_IPMPERSIST, kPMPersistImpl},
                        {IID_IHIERARCHY, kHierarchyImpl},
                        {IID_ITRANSFORM, kTransformImpl},
                        {IID_IGEOMETRY, kGeometryImpl},
                        {IID_ISPREAD, kSpreadImpl},
                        {IID_ISPREADSELF, kSpreadSelfImpl}});
// Unlike spreads and pages, a layer binds no transform. The pages layer is of this class too and
// is told apart by its ISpreadLayer data.
HostClassAddIn gSpreadLayer(kSpreadLayerBoss, "kSpreadLayerBoss",
                            {{IID_IPMPERSIST, kPMPersistImpl},
                             {IID_IHIERARCHY, kHierarchyImpl},
                             {IID_IGEOMETRY, kGeometryImpl},
                             {IID_ISPREADLAYER, kSpreadLayerImpl}});
// The path geometry gives the page its outline, which the scene walk and the SVG writer both draw.
HostClassAddIn gPage(kPageBoss, "kPageBoss",
                     {{IID_IPMPERSIST, kPMPersistImpl},
                      {IID_IHIERARCHY, kHierarchyImpl},
                      {IID_ITRANSFORM, kTransformImpl},
                      {IID_IPATHGEOMETRY, kPathGeometryImpl},
                      {IID_IGEOMETRY, kGeometryImpl}});

}  // namespace
