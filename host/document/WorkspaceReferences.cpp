#include "host/document/detail/WorkspaceReferences.h"

#include "host/core/InterfacePtr.h"
#include "host/document/IDocument.h"
#include "host/document/IObjectStyles.h"
#include "host/document/ISwatchData.h"
#include "host/document/ISwatchList.h"
#include "host/document/detail/DocumentBuilder.h"

namespace {

InterfacePtr<ISwatchList> SwatchesOf(IDataBase* db) {
    InterfacePtr<IDocument> doc{Instantiate<IDocument>(GetDocumentRef(db))};
    return InterfacePtr<ISwatchList>{doc ? Instantiate<ISwatchList>(doc->GetDocWorkspace()) : nullptr};
}

}  // namespace

UID WorkspaceReferences::Bring(UID uid) {
    if (uid == kInvalidUID) return kInvalidUID;
    if (auto it = fBrought.find(uid); it != fBrought.end()) return it->second;
    UID brought = kInvalidUID;
    if (fFrom.GetClass(uid) == kSwatchBoss)
        brought = BringSwatch(uid);
    else if (fFrom.GetClass(uid) == kObjectStyleBoss)
        brought = BringObjectStyle(uid);
    fBrought[uid] = brought;
    return brought;
}

UID WorkspaceReferences::BringSwatch(UID swatch) {
    InterfacePtr<ISwatchData> data{Instantiate<ISwatchData>({&fFrom, swatch})};
    InterfacePtr<ISwatchList> list = SwatchesOf(&fInto);
    if (!data || !list) return kInvalidUID;
    if (const UID same = list->FindSwatchByName(data->GetName()); same != kInvalidUID) return same;
    const UID copy = fInto.NewUID(kSwatchBoss);
    InterfacePtr<ISwatchData> copyData{Instantiate<ISwatchData>({&fInto, copy})};
    if (!copyData) return kInvalidUID;
    copyData->Set(data->GetName(), data->GetColorSpace(), data->GetColorValues());
    list->AddSwatch(copy);
    return copy;
}

UID WorkspaceReferences::BringObjectStyle(UID style) {
    InterfacePtr<IObjectStyleAttributes> from{Instantiate<IObjectStyleAttributes>({&fFrom, style})};
    if (!from) return kInvalidUID;
    if (const UID same = FindObjectStyle(&fInto, from->GetName()); same != kInvalidUID) return same;
    const UIDRef copy = CreateObjectStyle(&fInto, from->GetName());
    InterfacePtr<IObjectStyleAttributes> into{Instantiate<IObjectStyleAttributes>(copy)};
    if (!into) return kInvalidUID;
    // The attributes in the style's order, its swatches brought along.
    for (ClassID cls : from->GetAttributeClasses()) {
        if (cls == kFillSwatchAttrBoss)
            into->SetFillSwatch(Bring(from->GetFillSwatch()));
        else if (cls == kStrokeSwatchAttrBoss)
            into->SetStrokeSwatch(Bring(from->GetStrokeSwatch()));
        else if (cls == kStrokeWeightAttrBoss)
            into->SetStrokeWeight(from->GetStrokeWeight());
    }
    return copy.GetUID();
}
