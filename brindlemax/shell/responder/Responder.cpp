/*
 * Answers the host's document signals. After a new or opened document it attaches the session
 * observer and gives the root paragraph style the plug-in's adornment attributes; after a save it
 * copies the used fonts beside the document; after a page item change it puts the word cloud
 * adornment on items that carry such data. The provider announces the signals and the responder
 * branches on them, so a further signal needs an entry in both. The font functions at the end also
 * serve the palette's font export.
 */
#include "brindlemax/shell/responder/Responder.h"

#include "brindlemax/common/document/DocumentHelpers.h"
#include "brindlemax/common/document/PageItemHelpers.h"
#include "brindlemax/shell/observer/GlobleObserver.h"
#include "host/architecture/IResponder.h"
#include "host/architecture/ISubject.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/commands/ICommandData.h"
#include "host/core/CreateObject.h"
#include "host/core/Factory.h"
#include "host/core/ISession.h"
#include "host/document/DocumentSignals.h"
#include "host/document/IDataBase.h"
#include "host/document/IDocument.h"
#include "host/document/IDocumentSignalData.h"
#include "host/document/IPMPersist.h"
#include "host/document/IPageItemAdornments.h"
#include "host/document/Utils.h"
#include "host/files/FileUtils.h"
#include "host/fonts/IFontMgr.h"
#include "host/text/ITextStyles.h"
#include "host/text/IUsedFontList.h"

// The size is written out and has to follow the list: too many entries do not compile, but too few
// leave zero-initialized class IDs at the end, which Respond would pass on like the others.
const std::array<ClassID, 47> kRootStyleAdornmentAttributes = {
    kBrindlemaxStrokesBGOnAttrBoss,      kBrindlemaxStrokesBGColorAttrBoss,   kBrindlemaxStrokesBGStringAttrBoss,
    kBrindlemaxStrokesBGTintAttrBoss,    kBrindlemaxTestGGAttrBoss,           kBrindlemaxGlyBGOnAttrBoss,
    kBrindlemaxGlyBGABCAttrBoss,         kBrindlemaxGlyBGString1AttrBoss,     kBrindlemaxGlyBGString2AttrBoss,
    kBrindlemaxGlyBGString3AttrBoss,     kBrindlemaxGlyBGSameSizeAttrBoss,    kBrindlemaxGlyBGFontSizeAttrBoss,
    kBrindlemaxGlyBGXScaleAttrBoss,      kBrindlemaxGlyBGYScaleAttrBoss,      kBrindlemaxGlyBGXOffsetAttrBoss,
    kBrindlemaxGlyBGYOffsetAttrBoss,     kBrindlemaxGlyBGRotationAttrBoss,    kBrindlemaxGlyBGSkewAttrBoss,
    kBrindlemaxGlyBGColorAttrBoss,       kBrindlemaxGlyBGTintAttrBoss,        kBrindlemaxGlyBGFontFamily1AttrBoss,
    kBrindlemaxGlyBGFontStyle1AttrBoss,  kBrindlemaxGlyBGFontFamily2AttrBoss, kBrindlemaxGlyBGFontStyle2AttrBoss,
    kBrindlemaxGlyBGFontFamily3AttrBoss, kBrindlemaxGlyBGFontStyle3AttrBoss,  kBrindlemaxGlyFTOnAttrBoss,
    kBrindlemaxGlyFTABCAttrBoss,         kBrindlemaxGlyFTString1AttrBoss,     kBrindlemaxGlyFTString2AttrBoss,
    kBrindlemaxGlyFTString3AttrBoss,     kBrindlemaxGlyFTSameSizeAttrBoss,    kBrindlemaxGlyFTFontSizeAttrBoss,
    kBrindlemaxGlyFTXScaleAttrBoss,      kBrindlemaxGlyFTYScaleAttrBoss,      kBrindlemaxGlyFTXOffsetAttrBoss,
    kBrindlemaxGlyFTYOffsetAttrBoss,     kBrindlemaxGlyFTRotationAttrBoss,    kBrindlemaxGlyFTSkewAttrBoss,
    kBrindlemaxGlyFTColorAttrBoss,       kBrindlemaxGlyFTTintAttrBoss,        kBrindlemaxGlyFTFontFamily1AttrBoss,
    kBrindlemaxGlyFTFontStyle1AttrBoss,  kBrindlemaxGlyFTFontFamily2AttrBoss, kBrindlemaxGlyFTFontStyle2AttrBoss,
    kBrindlemaxGlyFTFontFamily3AttrBoss, kBrindlemaxGlyFTFontStyle3AttrBoss,
};

namespace {

constexpr PMIID kDocumentCommandProtocol = IID_IDOCUMENTCOMMANDPROTOCOL;

class VLXServiceProvider : public CServiceProvider {
public:
    using CServiceProvider::CServiceProvider;
    void GetName(PMString* name) override {
        if (!name) return;
        *name = PMString("Responder Service");
        name->SetTranslatable(false);
    }
    ServiceID GetServiceID() override { return kAfterNewDocSignalResponderService; }
    // Tells the host to ask GetServiceIDs for the full list; GetServiceID alone names only the
    // first of the signals.
    bool16 HasMultipleIDs() const override { return 1; }
    void GetServiceIDs(K2Vector<ServiceID>& ids) override {
        for (ServiceID id : {kAfterNewDocSignalResponderService, kAfterOpenDocSignalResponderService,
                             kAfterSaveDocSignalResponderService, kPageItemChangedSignalResponderService})
            ids.push_back(id);
    }
};

class VLXDefaultResponder : public CResponder {
public:
    using CResponder::CResponder;
    void Respond(ISignalMgr* signalMgr) override {
        if (!signalMgr) return;
        const ServiceID signal = signalMgr->GetServiceID();
        if (signal == kAfterSaveDocSignalResponderService) {
            // Needs nothing from the signal: the function finds the saved path and the front
            // document by itself.
            CopyDocumentFonts();
        } else if (signal == kAfterNewDocSignalResponderService || signal == kAfterOpenDocSignalResponderService) {
            InterfacePtr<IObserver> observer(this, IID_IOBSERVER);
            InterfacePtr<ISubject> session(GetExecutionContextSession(), IID_ISUBJECT);
            // The session outlives single documents, and this branch runs for each one created or
            // opened. Without the test the same observer would be attached again for every further
            // document.
            if (observer && session && !session->IsAttached(observer, kDocumentCommandProtocol, IID_IOBSERVER))
                session->AttachObserver(observer, kDocumentCommandProtocol, IID_IOBSERVER);
            for (ClassID attribute : kRootStyleAdornmentAttributes)
                AddAttributeToRootStyle(attribute, signalMgr, IID_IPARASTYLEGROUPMANAGER);
        } else if (signal == kPageItemChangedSignalResponderService) {
            InterfacePtr<IPageItemSignalData> data(signalMgr, IID_IPAGEITEMSIGNALDATA);
            if (!data) return;
            const UIDRef item = data->GetPageItem();
            // The interface serves as a marker: the signal comes for page items of other sorts
            // too, and those without word cloud data end here. The pointer itself is not used
            // further.
            InterfacePtr<IPMUnknown> cloud{Instantiate<IPMUnknown>(item, kBrindlemaxWordCloudDataIID)};
            if (!cloud) return;
            // AddPageItemAdornment works on lists, so the one item is wrapped in a list of its own
            // database.
            UIDList items(item.GetDataBase());
            items.Append(item.GetUID());
            AddPageItemAdornment(items, kBrindlemaxWordCloudAdornmentBoss, kAfterEndShape);
        }
    }
};

HOST_IMPLEMENTATION(VLXServiceProvider, kBrindlemaxVLXServiceProviderImpl);
HOST_IMPLEMENTATION(VLXDefaultResponder, kBrindlemaxVLXDefaultResponderImpl);

}  // namespace

// Adds one attribute to the root style of the given style group and to the workspace's own
// defaults. Each step depends on the one before, and a missing document, workspace, group or root
// style ends the call with neither list touched. The document is looked up anew on each call, so
// the caller can loop over attributes without keeping state.
void AddAttributeToRootStyle(ClassID attribute, ISignalMgr* signalMgr, PMIID styleGroup) {
    InterfacePtr<IDocumentSignalData> data(signalMgr, IID_IDOCUMENTSIGNALDATA);
    if (!data) return;
    InterfacePtr<IDocument> document{Instantiate<IDocument>(data->GetDocument())};
    if (!document) return;
    const UIDRef workspaceRef = document->GetDocWorkspace();
    InterfacePtr<IPMUnknown> workspace{Instantiate<IPMUnknown>(workspaceRef, IID_IUNKNOWN)};
    IDataBase* db = workspaceRef.GetDataBase();
    if (!workspace || !db) return;
    // Preparing a document does not make it need saving.
    const bool wasModified = db->IsModified();
    struct KeepUnmodified {
        IDataBase* db;
        bool wasModified;
        // Doing this in a destructor covers the early returns below as well as the normal end. A
        // document that already had unsaved changes keeps its flag, so those changes are not
        // forgotten.
        ~KeepUnmodified() {
            if (!wasModified) db->SetModified(false);
        }
    } keep{db, wasModified};
    InterfacePtr<IStyleGroupManager> group(workspace, styleGroup);
    const UID root = group ? group->GetRootStyleUID() : kInvalidUID;
    if (root == kInvalidUID) return;
    InterfacePtr<ITextAttributeList> rootList{Instantiate<ITextAttributeList>(UIDRef(db, root))};
    if (!rootList) return;
    AddDefaultAttribute(attribute, rootList);
    InterfacePtr<ITextAttributeList> workspaceList(workspace, IID_ITEXTATTRIBUTELIST);
    AddDefaultAttribute(attribute, workspaceList);
}

// Appends the path of each font file behind the document's used families and styles. Entries
// already in the list stay, repeated paths are not filtered out, and a missing interface leaves
// the list as it was.
void ListUsedFontFiles(IDocument* document, K2Vector<PMString>& paths) {
    InterfacePtr<IFontMgr> fonts(GetExecutionContextSession(), IID_IFONTMGR);
    InterfacePtr<IUsedFontList> used(document, IID_IUSEDFONTLIST);
    InterfacePtr<IPMPersist> persist(document, IID_IPMPERSIST);
    if (!fonts || !used || !persist) return;
    // Brings the list up to date first, because the family count and styles below are read from
    // it.
    used->UpdateUsedFonts();
    IDataBase* db = persist->GetDataBase();
    for (int32_t f = 0; f < used->GetFamilyCount(); ++f) {
        InterfacePtr<IDocFontFamily> family{Instantiate<IDocFontFamily>(UIDRef(db, used->GetNthFamilyUID(f)))};
        if (!family) continue;
        for (const PMString& style : used->GetNthFamilyStyles(f)) {
            InterfacePtr<IPMFont> font(fonts->QueryFont(family->GetFamilyName(), style));
            if (!font) continue;
            // One font can consist of several files, and each of them is needed for a complete
            // copy.
            for (const IDFile& file : font->GetFontFileList()) paths.push_back(FileUtils::IDFileToPMString(file));
        }
    }
}

// Gives the adornment to those items that lack it, so repeated calls for the same item do not
// stack a second one. Items are first sorted out one by one, then handled by a single command.
void AddPageItemAdornment(const UIDList& items, ClassID adornment, int32_t flags) {
    IDataBase* db = items.GetDataBase();
    UIDList missing(db);
    for (UID uid : items) {
        InterfacePtr<IPageItemAdornmentList> list{Instantiate<IPageItemAdornmentList>(UIDRef(db, uid))};
        // An item that cannot hold adornments is passed over and does not count as missing one.
        if (!list) continue;
        bool found = false;
        // Looks only among the adornments listed under the given flags and stops at the first
        // match.
        for (int32_t n = 0; n < list->GetAdornmentCount(flags) && !found; ++n) {
            InterfacePtr<IPMUnknown> object(list->QueryNthAdornment(flags, n));
            InterfacePtr<IAdornmentShape> shape(object.get(), IID_IADORNMENTSHAPE);
            // One without the shape interface is not the one asked for; look on.
            found = shape && GetClass(shape.get()) == adornment;
        }
        if (!found) missing.Append(uid);
    }
    // When every item already has the adornment, no command is processed at all. This matters
    // because the page item signal can arrive again and again for the same item.
    if (!missing.IsEmpty()) {
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kAddPageItemAdornmentCmdBoss));
        InterfacePtr<IClassIDData> data(command.get(), IID_ICLASSIDDATA);
        if (command && data) {
            command->SetItemList(missing);
            data->Set(adornment);
            CmdUtils::ProcessCommand(command);
        }
    }
    // The document is the root object of the items' database. Its views are redrawn even if
    // nothing was added, since a changed item may need its existing adornment drawn anew.
    InterfacePtr<IDocument> document{db ? Instantiate<IDocument>(UIDRef(db, db->GetRootUID())) : nullptr};
    if (document) Utils<ILayoutUIUtils>()->InvalidateViews(document);
}

void CopyDocumentFonts() {
    IDFile parent;
    // A path without a parent directory leaves nowhere to put the folder, so the save goes on
    // without a font copy.
    if (!FileUtils::GetParentDirectory(FileUtils::PMStringToSysFile(SavedDocumentPath()), parent)) return;
    const IDFile folder = FileUtils::AppendPath(parent, PMString("Document fonts"));
    // Created before the fonts are listed, so the folder appears even when the document yields no
    // font files.
    if (FileUtils::CreateFolderIfNeeded(folder, 0) != kSuccess) return;
    K2Vector<PMString> paths;
    if (IDocument* front = GetFrontDocument()) ListUsedFontFiles(front, paths);
    CopyFilesInto(paths, FileUtils::SysFileToPMString(folder));
}

// Copies the files one after another into a single flat folder. The callback is optional: the font
// export passes one to move its progress bar, while CopyDocumentFonts passes none.
void CopyFilesInto(const K2Vector<PMString>& paths, const PMString& folder, const std::function<void(int32_t)>& each) {
    for (size_t i = 0; i < paths.size(); ++i) {
        // Called before the copy, with the zero-based index, so it tells which file is starting,
        // not how many are done.
        if (each) each(int32_t(i));
        const IDFile source = FileUtils::PMStringToSysFile(paths[i]);
        // Only the file name is kept, so fonts/a/X.otf and fonts/b/X.otf both lead to the target
        // X.otf.
        const IDFile target =
            FileUtils::AppendPath(FileUtils::PMStringToSysFile(folder), PMString(source.GetFileName()));
        // An older copy of the same name is replaced: the folder holds the fonts as they are now.
        FileUtils::CopyFile(source, target);
    }
}
