#include "brindlemax/common/document/PageItemHelpers.h"
#include "host/core/InterfacePtr.h"
#include "host/document/IInkList.h"
#include "host/document/IRenderingObject.h"
#include "host/document/ISwatchData.h"
#include "host/document/Utils.h"
#include "host/render/IDrawingUtils.h"

void SetPortColorFromSwatch(const UIDRef& swatch, IGraphicsPort* port) {
    InterfacePtr<IRenderingObject> rendering(Instantiate<IRenderingObject>(swatch));
    InterfacePtr<IInkList> inks(Instantiate<IInkList>(swatch));
    InterfacePtr<ISwatchData> color(Instantiate<ISwatchData>(swatch));
    if (!rendering || !inks || !color) return;
    Utils<IDrawingUtils> drawing;
    if (!drawing) return;
    // A colour the utilities refuse leaves the port as it was; there is no one to tell.
    drawing->SetPortColor(port, color->GetColorSpace(), color->GetColorValues(), rendering->GetRenderingUID(),
                          inks->GetInkUIDs());
}
