// Session-script steps on master spreads and graphics: make a master spread,
// embed a graphic from a file into a frame, list the graphics.
#include "host/document/IHierarchy.h"
#include "host/document/IMasterSpread.h"
#include "host/document/IPageItemName.h"
#include "host/document/detail/DocumentBuilder.h"
#include "host/files/FileContents.h"
#include "host/links/IGraphics.h"
#include "host/links/detail/GraphicBuilder.h"
#include "tools/hostrun/DocumentSteps.h"
#include "tools/hostrun/Step.h"

namespace hostrun {

namespace {

// Graphics embedded from files are kept whole in the document: not larger than this.
constexpr size_t kLargestEmbeddedFile = size_t(64) << 20;

void AddMasterSpreadStep(Step& step) {
    IDataBase* db = FrontDataBase();
    const int32_t pages = step.Int("pages", 1, 1, 100);
    const WideString name(step.Text("name", "A-Master"));
    if (!AddMasterSpread(GetDocumentRef(db), pages, name).ExistsInDB())
        throw StepError("the document takes no master spread");
}
HOSTRUN_STEP("add-master-spread", AddMasterSpreadStep, R"("pages": 1, "name": "A-Master"
adds a master spread of that many pages; "add-item" with "master": n puts items on it)");

void EmbedGraphicStep(Step& step) {
    const UIDRef frame = NamedItem(step.Text("item"));
    const std::string kind = step.Text("kind", "");
    const ClassID cls = kind == "image" ? kImageItemBoss
                        : kind == "pdf" ? kPDFItemBoss
                        : kind == "eps" ? kEPSItemBoss
                        : kind == "wmf" ? kWMFItemBoss
                                        : ClassID(0);
    if (!kind.empty() && cls == ClassID(0))
        throw StepError("\"kind\" must be \"image\", \"pdf\", \"eps\" or \"wmf\", not \"" + kind + "\"");
    std::string bytes, error;
    if (!ReadRegularFile(OutputFile(step.Text("file")), kLargestEmbeddedFile, &bytes, &error)) throw StepError(error);
    if (!EmbedGraphic(frame, std::vector<uint8_t>(bytes.begin(), bytes.end()), cls).ExistsInDB())
        throw StepError("the item takes no graphic");
}
HOSTRUN_STEP("embed-graphic", EmbedGraphicStep, R"("item": "photo", "file": "pic.png", "kind": "image|pdf|eps|wmf"
embeds the file's bytes as a graphic into the named frame (its kind from its
signature unless given); a relative file is taken from the output folder)");

void PrintLinks(Step& step) {
    IDataBase* db = FrontDataBase();
    for (UID uid : db->GetUIDs()) {
        InterfacePtr<IHierarchy> h{Instantiate<IHierarchy>({db, uid})};
        InterfacePtr<IPageItemName> frameName{h ? Instantiate<IPageItemName>({db, h->GetParentUID()}) : nullptr};
        const std::string in = frameName && !frameName->GetName().IsEmpty()
                                   ? " in \"" + frameName->GetName().ToUTF8() + "\""
                                   : "";
        if (InterfacePtr<ILinkedGraphic> link{Instantiate<ILinkedGraphic>({db, uid})})
            step.out << "Linked " << link->GetFormat() << in << ": " << link->GetLinkPath().ToUTF8() << "\n";
        else if (InterfacePtr<IEmbeddedGraphic> embedded{Instantiate<IEmbeddedGraphic>({db, uid})})
            if (InterfacePtr<IStoredData> data{Instantiate<IStoredData>({db, embedded->GetStoredDataUID()})})
                step.out << "Embedded" << in << ": " << data->GetBytes()->size() << " bytes\n";
    }
}
HOSTRUN_STEP("print-links", PrintLinks, R"(
prints each graphic of the front document: linked with its file, or embedded with its size)");

}  // namespace

}  // namespace hostrun
