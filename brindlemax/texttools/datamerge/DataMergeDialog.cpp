#include "brindlemax/texttools/datamerge/DataMergeDialog.h"

#include <algorithm>
#include <filesystem>

#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/WidgetHelpers.h"
#include "brindlemax/common/document/CommandSequence.h"
#include "brindlemax/common/document/NamedItems.h"
#include "brindlemax/common/document/PlaceFile.h"
#include "brindlemax/common/document/StoryHelpers.h"
#include "brindlemax/common/document/TextFrameHelpers.h"
#include "brindlemax/common/text/ListFile.h"
#include "brindlemax/texttools/datamerge/FindTextInStory.h"
#include "host/alerts/CAlert.h"
#include "host/alerts/RangeProgressBar.h"
#include "host/core/Factory.h"
#include "host/core/InterfacePtr.h"
#include "host/text/ITextModel.h"
#include "host/text/TextIDs.h"
#include "host/ui/IControlView.h"
#include "host/ui/IDialog.h"
#include "host/ui/UIIDs.h"

namespace {

constexpr PMIID kCharacterStyles = 0xCA0D;

const WidgetID kFitRadios[] = {kBrindlemaxDataMergeFit1RadioWidgetID, kBrindlemaxDataMergeFit2RadioWidgetID,
                               kBrindlemaxDataMergeFit3RadioWidgetID, kBrindlemaxDataMergeFit4RadioWidgetID};

// A path as the file that names it reads it: a relative one from that file's folder.
IDFile FromFolder(const IDFile& folder, const WideString& path) {
    const IDFile file(path);
    return file.IsEmpty() || file.GetPath().is_absolute() ? file : IDFile(folder.GetPath() / file.GetPath());
}

IDFile FolderOf(const IDFile& file) { return IDFile(file.GetPath().parent_path()); }

// Each (value, item) pair of the records, with the progress bar "place": the
// step returns false to end the run, with the status it set.
template <class Step>
int32_t ForEachValue(const std::vector<MergeRecord>& records, Step&& step) {
    int32_t total = 0;
    for (const MergeRecord& r : records) total += r.items.Length();
    RangeProgressBar bar(PMString("place"), 0, total, true);
    int32_t p = 0;
    for (const MergeRecord& r : records) {
        const int32_t count = std::min(int32_t(r.values.size()), r.items.Length());
        for (int32_t k = 0; k < count; ++k, ++p) {
            bar.SetPosition(p);
            if (bar.WasCancelled()) return 0;
            int32_t status = 0;
            if (!step(r, k, status)) return status;
        }
    }
    return 0;
}

}  // namespace

bool CollectMergeRecords(const K2Vector<ListFilePair>& pairs, std::vector<MergeRecord>& records) {
    bool ask = true;
    size_t values = 0, items = 0;
    for (const ListFilePair& pair : pairs) {
        MergeRecord record;
        const IDFile valueFile(pair.second);
        ReadListFile(valueFile, record.values);
        record.folder = FolderOf(valueFile);
        CollectNamedItems(PMString(pair.first), record.items);
        values += record.values.size();
        items += size_t(record.items.Length());
        records.push_back(std::move(record));
        if (ask && values != items) {
            ask = false;
            const int16_t answer = CAlert::ModalAlert(PMString(u"资源数量与对象数量不一致，是否按最小数量继续？"),
                                                      PMString("Yes"), PMString("No"), PMString(), 1, 2);
            if (answer == 2) return false;
        }
    }
    return true;
}

void MDialogObserver::AutoAttach() {
    CDialogObserver::AutoAttach();
    IPanelControlData* panel = GetPanelControlData();
    AttachWidgetObserver(panel, this, kBrindlemaxDataMergeImportButtonWidgetID, IID_IBOOLEANCONTROLDATA);
    AttachWidgetObserver(panel, this, kBrindlemaxDataMergeStyleButtonWidgetID, IID_IBOOLEANCONTROLDATA);
    for (WidgetID radio : kFitRadios) AttachWidgetObserver(panel, this, radio, IID_ITRISTATECONTROLDATA);
}

void MDialogObserver::AutoDetach() {
    CDialogObserver::AutoDetach();
    IPanelControlData* panel = GetPanelControlData();
    DetachWidgetObserver(panel, this, kBrindlemaxDataMergeImportButtonWidgetID, IID_IBOOLEANCONTROLDATA);
    DetachWidgetObserver(panel, this, kBrindlemaxDataMergeStyleButtonWidgetID, IID_IBOOLEANCONTROLDATA);
    for (WidgetID radio : kFitRadios) DetachWidgetObserver(panel, this, radio, IID_ITRISTATECONTROLDATA);
}

void MDialogObserver::Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) {
    // OK closes the dialog, and with it this observer's boss; keep it for the run.
    InterfacePtr<IPMUnknown> self(this, IID_IOBSERVER);
    CDialogObserver::Update(change, subject, protocol, changedBy);
    IPanelControlData* panel = GetPanelControlData();
    if (!panel) return;
    if (change == kDialogOpenedMessage) {
        SetWidgetText(panel, kBrindlemaxDataMergeListTextWidgetID, PMString());
        SelectWidget(panel, kBrindlemaxDataMergeFit1RadioWidgetID, 0);
        for (WidgetID radio : {kFitRadios[1], kFitRadios[2], kFitRadios[3]}) DeselectWidget(panel, radio, 0);
        SetupStyleDropDown(panel, kBrindlemaxDataMergeCharStyleListWidgetID, kCharacterStyles, kInvalidUID);
        return;
    }
    InterfacePtr<IControlView> view(subject, IID_ICONTROLVIEW);
    if (!view) return;
    const WidgetID widget = view->GetWidgetID();
    const bool clicked = change == kTrueStateMessage;
    if (widget == kBrindlemaxDataMergeImportButtonWidgetID && clicked) return LoadListFile(panel);
    for (WidgetID radio : kFitRadios)
        if (widget == radio) {
            if (clicked)
                for (WidgetID other : kFitRadios)
                    if (other != radio) DeselectWidget(panel, other, 0);
            return;
        }
    if (widget == kBrindlemaxDataMergeStyleButtonWidgetID && clicked) {
        RunInKeptCommandSequence([&] { return ApplyValueStyle(panel); }, PMString("findchange"), 1);
        if (InterfacePtr<IDialog> dialog(this, IID_IDIALOG); dialog && dialog->IsOpen()) dialog->Close();
        return;
    }
    if (widget == kOKButtonWidgetID && clicked && protocol == IID_IBOOLEANCONTROLDATA)
        RunInKeptCommandSequence([&] { return PlaceMedia(panel); }, PMString("place media"));
}

void MDialogObserver::LoadListFile(IPanelControlData* panel) {
    if (!panel || !panel->FindWidget(kBrindlemaxDataMergeListTextWidgetID)) return;
    SetWidgetText(panel, kBrindlemaxDataMergeListTextWidgetID, PMString());
    // A file that cannot be read, or is not valid text, changes nothing loaded.
    K2Vector<WideString> lines;
    IDFile list;
    if (!ChooseAndReadListFile(lines, &list)) return;
    fLines = std::move(lines);
    if (fLines.empty()) return;
    fPairs.clear();
    WideString preview;
    // A line with an empty name would address every unnamed item: it adds nothing.
    ParseListFilePairs(fLines, fPairs, preview, true);
    const IDFile folder = FolderOf(list);
    for (ListFilePair& pair : fPairs) pair.second = FromFolder(folder, pair.second).GetPathName();
    SetWidgetText(panel, kBrindlemaxDataMergeListTextWidgetID, PMString(preview));
}

int32_t MDialogObserver::ApplyValueStyle(IPanelControlData* panel) {
    const UID style = GetChosenStyleUID(panel, kBrindlemaxDataMergeCharStyleListWidgetID);
    if (fPairs.empty()) return 0;
    std::vector<MergeRecord> records;
    if (!CollectMergeRecords(fPairs, records)) return 1;
    return ForEachValue(records, [&](const MergeRecord& r, int32_t k, int32_t& status) {
        InterfacePtr<ITextModel> story{Instantiate<ITextModel>(GetFrameStoryRange(r.items.GetRef(k)))};
        if (!story) return true;
        K2Vector<RangeData> ranges;
        FindTextInStory(story.get(), r.values[size_t(k)], ranges);
        for (const RangeData& range : ranges)
            if (ApplyStyleToRange(story.get(), style, range, kCharAttrStrandBoss) != kSuccess) {
                CAlert::InformationAlert(PMString(u"应用样式出错"));
                status = 1;
                return false;
            }
        return true;
    });
}

int32_t MDialogObserver::PlaceMedia(IPanelControlData* panel) {
    int32_t option = 0;
    for (int32_t i = 1; i < 4; ++i)
        if (GetWidgetBool(panel, kFitRadios[i])) option = i;
    if (fPairs.empty()) return 0;
    std::vector<MergeRecord> records;
    if (!CollectMergeRecords(fPairs, records)) return 1;
    return ForEachValue(records, [&](const MergeRecord& r, int32_t k, int32_t& status) {
        const WideString& value = r.values[size_t(k)];
        UIDRef placed;
        if (PlaceFileInFrame(r.items.GetRef(k), FromFolder(r.folder, value), &placed, option) == 0) return true;
        WideString message(u"Wrong File: ");
        message.Append(value);
        CAlert::InformationAlert(PMString(message));
        status = 1;
        return false;
    });
}

HOST_IMPLEMENTATION(datamergeDialogController, kBrindlemaxDatamergeDialogControllerImpl);
HOST_IMPLEMENTATION(MDialogObserver, kBrindlemaxMDialogObserverImpl);
