/*
 * Drives a merge from an imported list: the import fills the pairs and their folder, and both runs
 * start from these. A run builds its own MergeSources, lets ReadSources report unusable files or
 * unequal counts, and hands ForEachValue a step that styles or places one value. Nothing in the
 * document is touched before that check has passed. A step ends the run by returning false with a
 * status, which becomes the result of the command sequence around it. Update ties the widgets to
 * these paths and keeps the fit radios exclusive.
 */
#include "brindlemax/texttools/datamerge/DataMergeDialog.h"

#include <algorithm>
#include <climits>

#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/WidgetHelpers.h"
#include "brindlemax/common/document/CommandSequence.h"
#include "brindlemax/common/document/PlaceFile.h"
#include "brindlemax/common/document/StoryHelpers.h"
#include "brindlemax/common/document/TextFrameHelpers.h"
#include "brindlemax/common/text/ListFile.h"
#include "brindlemax/texttools/datamerge/FindTextInStory.h"
#include "brindlemax/texttools/datamerge/MergeSources.h"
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

// Selects the kind of style offered by the dialog's style drop-down.
constexpr PMIID kCharacterStyles = 0xCA0D;

// The order matters: PlaceMedia passes on a radio's index here as the fit option, and Update takes
// the first one as the default.
const WidgetID kFitRadios[] = {kBrindlemaxDataMergeFit1RadioWidgetID, kBrindlemaxDataMergeFit2RadioWidgetID,
                               kBrindlemaxDataMergeFit3RadioWidgetID, kBrindlemaxDataMergeFit4RadioWidgetID};

// Each (value, item) pair of the list's pairs, with the progress bar "place":
// the step returns false to end the run, with the status it set.
template <class Step>
int32_t ForEachValue(const ListFilePairs& pairs, const MergeSources& sources, Step&& step) {
    // The bar's range counts items, while the loop visits the smaller of the two counts: 3 items
    // with 2 values give a range of 0 to 3 and the positions 0 and 1. Sums are kept in 64 bits and
    // capped at INT32_MAX for the bar.
    int64_t total = 0;
    for (size_t i = 0; i < pairs.size(); ++i) total += sources.Items(i).Length();
    RangeProgressBar bar(PMString("place"), 0, int32_t(std::min<int64_t>(total, INT32_MAX)), true);
    // Runs on across the pairs and is not reset with k, so the bar advances over the whole run.
    int64_t p = 0;
    for (size_t i = 0; i < pairs.size(); ++i) {
        const UIDList& items = sources.Items(i);
        // Values and items are matched by position, so the surplus of the longer side is left
        // alone: 5 values and 3 items give k = 0, 1, 2. A name without items gives no steps.
        const size_t count = std::min(sources.ValueCount(i), size_t(items.Length()));
        for (size_t k = 0; k < count; ++k, ++p) {
            bar.SetPosition(int32_t(std::min<int64_t>(p, INT32_MAX)));
            // Cancelling ends with 0, the same status as a completed run. The test stands before
            // the step, so a value is either handled whole or not begun.
            if (bar.WasCancelled()) return 0;
            int32_t status = 0;
            if (!step(i, k, status)) return status;
        }
    }
    return 0;
}

}  // namespace

// Equal counts need no question. Because the totals are compared after each pair, a shortage in
// one pair cannot be hidden by a surplus in a later one: 3 values to 2 items, then 2 to 3, asks at
// the first pair although both sides end at 5.
bool ConfirmMergeCounts(const ListFilePairs& pairs, const MergeSources& sources) {
    size_t values = 0, items = 0;
    for (size_t i = 0; i < pairs.size(); ++i) {
        values += sources.ValueCount(i);
        items += size_t(sources.Items(i).Length());
        // No is the second button, so an answer other than 2 lets the run go on.
        if (values != items)
            return CAlert::ModalAlert(PMString(u"资源数量与对象数量不一致，是否按最小数量继续？"), PMString("Yes"),
                                      PMString("No"), PMString(), 1, 2) != 2;
    }
    return true;
}

// Push buttons report through the boolean protocol and radios through the tri-state one.
// AutoDetach must name the same widgets with the same protocols, so a widget added here belongs
// there too.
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

// The opening message resets the widgets; after that the sender's widget ID decides what happens.
// A sender that is no control view is ignored.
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
    // Choosing one radio clears the other three. A message from a radio being cleared is no click,
    // so it ends here without clearing anything in turn.
    for (WidgetID radio : kFitRadios)
        if (widget == radio) {
            if (clicked)
                for (WidgetID other : kFitRadios)
                    if (other != radio) DeselectWidget(panel, other, 0);
            return;
        }
    if (widget == kBrindlemaxDataMergeStyleButtonWidgetID && clicked) {
        RunInKeptCommandSequence([&] { return ApplyValueStyle(panel); }, PMString("findchange"), 1);
        // The dialog is closed after the run, whatever its status, because ApplyValueStyle still
        // reads the chosen style from the panel.
        if (InterfacePtr<IDialog> dialog(this, IID_IDIALOG); dialog && dialog->IsOpen()) dialog->Close();
        return;
    }
    // The protocol is tested as well, so that a true-state message sent under another protocol
    // does not start a placing run.
    if (widget == kOKButtonWidgetID && clicked && protocol == IID_IBOOLEANCONTROLDATA)
        RunInKeptCommandSequence([&] { return PlaceMedia(panel); }, PMString("place media"));
}

void MDialogObserver::LoadListFile(IPanelControlData* panel) {
    if (!panel || !panel->FindWidget(kBrindlemaxDataMergeListTextWidgetID)) return;
    SetWidgetText(panel, kBrindlemaxDataMergeListTextWidgetID, PMString());
    // A file that cannot be read, is not valid text or has no line changes
    // nothing loaded. A line with an empty name would address every unnamed
    // item: it adds nothing.
    ListFilePairs pairs;
    IDFile list;
    if (ChooseAndReadListFile(
            "data-merge list", [&](std::u16string_view line) { pairs.AddLine(line, true); }, &list) !=
        ListFileRead::kRead)
        return;
    // Pairs and folder are replaced together: relative value paths in the list hold only from the
    // folder of the list that wrote them.
    fPairs = std::move(pairs);
    fListFolder = IDFile(list.GetPath().parent_path());
    SetWidgetText(panel, kBrindlemaxDataMergeListTextWidgetID, PMString(WideString(std::u16string(fPairs.Preview()))));
}

// False covers two endings, an unusable value file, reported here, and the answer No to unequal
// counts. Both callers turn it into status 1 before their first change.
bool MDialogObserver::ReadSources(MergeSources& sources) {
    PMString error;
    if (!sources.Read(error)) {
        CAlert::ErrorAlert(error);
        return false;
    }
    return ConfirmMergeCounts(fPairs, sources);
}

// Styles every occurrence of value k in the story of item k, not just the first. Without a loaded
// list there is nothing to do, which counts as success.
int32_t MDialogObserver::ApplyValueStyle(IPanelControlData* panel) {
    const UID style = GetChosenStyleUID(panel, kBrindlemaxDataMergeCharStyleListWidgetID);
    if (fPairs.empty()) return 0;
    // The sources refer to fPairs and do not copy it, so the list must stay unchanged until the
    // run is over.
    MergeSources sources(fPairs, fListFolder);
    if (!ReadSources(sources)) return 1;
    return ForEachValue(fPairs, sources, [&](size_t i, size_t k, int32_t& status) {
        const UIDList& items = sources.Items(i);
        InterfacePtr<ITextModel> story{Instantiate<ITextModel>(GetFrameStoryRange(items.GetRef(int32_t(k))))};
        // An item without a text story is passed over and the run continues with the next value.
        if (!story) return true;
        K2Vector<RangeData> ranges;
        // The ranges are collected before styling starts; a character style leaves the text itself
        // alone, so the later ranges still fit after the earlier ones were styled.
        FindTextInStory(story.get(), WideString(std::u16string(sources.Value(i, k))), ranges);
        for (const RangeData& range : ranges)
            if (ApplyStyleToRange(story.get(), style, range, kCharAttrStrandBoss) != kSuccess) {
                CAlert::InformationAlert(PMString(u"应用样式出错"));
                status = 1;
                return false;
            }
        return true;
    });
}

// The first radio is not asked, since option 0 stands when none of the others is on; with the
// third one on, the option is 2.
int32_t MDialogObserver::PlaceMedia(IPanelControlData* panel) {
    int32_t option = 0;
    for (int32_t i = 1; i < 4; ++i)
        if (GetWidgetBool(panel, kFitRadios[i])) option = i;
    if (fPairs.empty()) return 0;
    MergeSources sources(fPairs, fListFolder);
    if (!ReadSources(sources)) return 1;
    return ForEachValue(fPairs, sources, [&](size_t i, size_t k, int32_t& status) {
        const std::u16string_view value = sources.Value(i, k);
        // A relative value starts from the folder of its value file, not from that of the list:
        // with the list in /m, the value file v/photos.txt and the line a.png, the file is
        // /m/v/a.png.
        UIDRef placed;
        if (PlaceFileInFrame(sources.Items(i).GetRef(int32_t(k)), FromFolder(sources.ValueFolder(i), value), &placed,
                             option) == 0)
            return true;
        // The first file that cannot be placed ends the whole run with status 1, and the message
        // gives the value as its file writes it.
        WideString message(u"Wrong File: ");
        message.Append(WideString(std::u16string(value)));
        CAlert::InformationAlert(PMString(message));
        status = 1;
        return false;
    });
}

HOST_IMPLEMENTATION(datamergeDialogController, kBrindlemaxDatamergeDialogControllerImpl);
HOST_IMPLEMENTATION(MDialogObserver, kBrindlemaxMDialogObserverImpl);
