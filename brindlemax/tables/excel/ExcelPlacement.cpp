// Placing Excel workbooks into the selected text frame, sheet by sheet,
// through the host's import and a story merge.
#include "brindlemax/tables/excel/ExcelPlacement.h"

#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/ScriptText.h"
#include "brindlemax/common/document/DocumentHelpers.h"
#include "brindlemax/common/document/PageItemHelpers.h"
#include "brindlemax/common/document/TextFrameHelpers.h"
#include "brindlemax/tables/WorkbookFiles.h"
#include "host/alerts/CAlert.h"
#include "host/alerts/RangeProgressBar.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ErrorUtils.h"
#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"
#include "host/document/IGeometry.h"
#include "host/document/ILayerList.h"
#include "host/document/IPageItemTypeUtils.h"
#include "host/document/IPasteboardUtils.h"
#include "host/document/IPathUtils.h"
#include "host/document/ISpread.h"
#include "host/document/TransformUtils.h"
#include "host/document/Utils.h"
#include "host/links/IPlaceFile.h"
#include "host/scripting/IScriptUtils.h"
#include "host/text/ITextFrame.h"
#include "host/text/ITextModel.h"

namespace {

constexpr int32_t kLayoutSelection = 0x17F;
// Both sheet setters run their one line in this same named engine.
constexpr char16_t kExcelScriptEngine[] = u"myengine";

// Marks the text as not translatable, so the host shows or runs it as it stands instead of
// treating it as a string key. Paths, sheet names and script lines need this.
PMString Untranslated(const std::u16string& text) {
    PMString s{WideString(text)};
    s.SetTranslatable(false);
    return s;
}

// One workbook to import and, when a listing found them, its sheets.
struct Workbook {
    WideString path;
    const K2Vector<WideString>* sheets = nullptr;
};

// Places the sheets one after another into the frame's story, a paragraph
// return between two of them; the counter runs over all workbooks of a run.
// A sheet that cannot be placed is named in an alert, with the reason the
// host's import gave, and ends the run.
class SheetPlacer {
public:
    SheetPlacer(const UIDRef& rectangle, const UIDRef& story, ITextModel* model, ITextUtils* utils)
        : fRectangle(rectangle), fStory(story), fModel(model), fUtils(utils) {}

    // Stops at the first sheet that fails and returns 1, leaving the sheets placed before it in
    // the story. An empty sheet list places nothing and returns 0.
    int32_t Place(const IDFile& file, const K2Vector<WideString>& sheets, const K2Vector<int32_t>& places) {
        for (size_t n = 0; n < sheets.size(); ++n) {
            PMString reason;
            // A place above 0 selects by position, anything else by name. With sheets A, B, A and
            // places 0, 0, 3 the first two go by name and the last by index 3, since the name A
            // would not tell the two apart.
            if (PlaceSheet(file, sheets[n], n < places.size() ? places[n] : 0, reason) == 0) continue;
            std::u16string message =
                FileToWideString(file).str() + u" The sheet \"" + sheets[n].str() + u"\" could not be placed";
            if (!reason.IsEmpty()) message += u": " + reason.GetWideString().str();
            CAlert::ErrorAlert(Untranslated(message));
            return 1;
        }
        return 0;
    }

private:
    int32_t PlaceSheet(const IDFile& file, const WideString& sheet, int32_t place, PMString& reason) {
        // The import takes no sheet argument: it reads the sheet from the application's
        // preferences, so these must be set before each import. A failure here leaves the reason
        // empty, and the alert then ends without one.
        if ((place > 0 ? SetExcelImportSheetIndex(place) : SetExcelImportSheet(PMString(sheet))) != 0) return 1;
        UIDRef placed;
        if (PlaceFileInNewFrame(file, fRectangle, placed, &reason) != 0) return 1;
        // The return goes in only after the import succeeded, so a failed sheet leaves no stray
        // paragraph, and before the merge, so it stands between the two sheets. It is inserted
        // ahead of the story's last character: with a span of 10, at position 9. The first sheet
        // of the run gets none, as the count is still 0.
        if (fPlaced++ > 0 &&
            fModel->Insert(fModel->GetPrimaryStoryThreadSpan() - 1, WideString(std::u16string(u"\r"))) != kSuccess)
            return 1;
        return MergeStoryIntoStory(fUtils, placed, fStory) == kSuccess ? 0 : 1;
    }

    UIDRef fRectangle, fStory;
    // Borrowed pointers: the caller holds the references and must keep them longer than the
    // placer.
    ITextModel* fModel;
    ITextUtils* fUtils;
    int32_t fPlaced = 0;
};

// The workbooks of an import without a listing: chosen now into the chosen
// list, placed last first, each read here; an unreadable one is skipped or
// ends the run as the user answers. 1 when the user cancels the chooser or stops.
int32_t ImportChosenWorkbooks(K2Vector<WideString>& chosen, SheetPlacer& placer) {
    // Cleared before the chooser opens, because the chooser appends to the list; a cancel
    // therefore leaves it empty.
    chosen.clear();
    if (!ChooseWorkbookFiles(chosen)) return 1;
    // Files chosen as a, b, c are placed c, b, a, the same order in which the choose button stores
    // them for a listing.
    for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) {
        const IDFile file(*it);
        K2Vector<WideString> sheets;
        K2Vector<int32_t> places;
        WideString why;
        if (!ReadExcelSheetNames(file, sheets, &places, &why)) {
            std::u16string message = it->str() + u" File error, whether to continue to run the program";
            if (!why.IsEmpty()) message += u"\r" + WorkbookNotRead(*it, why);
            const int16_t answer =
                CAlert::WarningAlertWithDontShowAgain(Untranslated(message), kBrindlemaxTableImportAlertID, 1, 2,
                                                      PMString("Warning"), PMString("Run"), PMString("Break"), 1);
            if (answer == 3 || answer == 4) return 1;
            continue;
        }
        // A workbook that was read but yielded no sheets passes through here as a success, and the
        // loop goes on.
        if (placer.Place(file, sheets, places) != 0) return 1;
    }
    return 0;
}

}  // namespace

// Takes one of three ways: a listing with readable workbooks places those; no listing asks for
// files now; a listing that found nothing readable places nothing and still succeeds. Each sheet
// is imported over one temporary rectangle and merged into the selected frame's story.
int32_t ImportExcelWorkbooks(ExcelWorkbookLists& lists) {
    const UIDList selected = GetSelectedItems(kLayoutSelection);
    Utils<IPageItemTypeUtils> kinds;
    // The length test comes first, so the first item is only fetched when exactly one is selected.
    if (selected.Length() != 1 || !kinds || !kinds->IsTextFrame(selected.GetRef(0))) {
        CAlert::InformationAlert(PMString("Select a text Frame and try again"));
        return 1;
    }
    const UIDRef frame = selected.GetRef(0);
    UIDRef rectangle;
    // Gives every import the frame's bounds without touching the frame itself. It is needed until
    // the last sheet is placed.
    CreateRectangleAtBounds(rectangle, 1, GetItemBounds(frame, 0));
    Utils<ITextUtils> utils;
    const UIDRef story = GetFrameStoryRange(frame);
    // The database is tested first, so a frame without a story ends below with no model instead of
    // instantiating on an invalid reference.
    InterfacePtr<ITextModel> model{story.GetDataBase() ? Instantiate<ITextModel>(story) : nullptr};
    if (!utils || !model) return 1;
    // One placer serves the whole run, so its count carries on from workbook to workbook and the
    // first sheet of the second workbook also gets a return before it.
    SheetPlacer placer(rectangle, story, model.get(), utils.get());
    if (!lists.readable.empty()) {
        // The bar counts workbooks, not sheets. Cancelling is looked at only between workbooks, so
        // one that has been started is placed to its end or to its first failure.
        const int32_t count = int32_t(lists.readable.size());
        RangeProgressBar bar(PMString("Table"), 0, count);
        for (int32_t n = 0; n < count; ++n) {
            bar.SetPosition(n);
            if (bar.WasCancelled()) return 1;
            const K2Vector<int32_t> none;
            // The places may be shorter than the readable list, and a workbook without them has
            // all its sheets chosen by name. The sheet lists have no such fallback and must match
            // the readable list index for index.
            const auto& places = size_t(n) < lists.places.size() ? lists.places[size_t(n)] : none;
            if (placer.Place(IDFile(lists.readable[size_t(n)]), lists.sheets[size_t(n)], places) != 0) return 1;
        }
    } else if (!lists.listed) {
        if (ImportChosenWorkbooks(lists.chosen, placer) != 0) return 1;
    }
    // Removes the temporary rectangle; the code of that deletion is the result of the import.
    return DeleteItems(UIDList(rectangle));
}

int32_t SetExcelImportSheet(const PMString& sheetName) {
    InterfacePtr<IScriptUtils> scripts(GetExecutionContextSession(), IID_ISCRIPTUTILS);
    if (!scripts) return 1;
    // A double quote inside a sheet name would end the script's string early, hence the escaping.
    const std::u16string line = u"app.excelImportPreferences.sheetName = \"" +
                                EscapeForDoubleQuotedScript(sheetName.GetWideString().view()) + u"\";";
    ScriptData result;
    PMString errorText;
    // Only the error code goes back; the script's result and error text are dropped.
    return scripts->RunScriptInEngine(Untranslated(kExcelScriptEngine), Untranslated(line), ScriptListData(), result,
                                      errorText, 1, 0, kUndoModeScriptRequest, PMString());
}

int32_t SetExcelImportSheetIndex(int32_t place) {
    InterfacePtr<IScriptUtils> scripts(GetExecutionContextSession(), IID_ISCRIPTUTILS);
    if (!scripts) return 1;
    // Digits are plain ASCII, so each can be widened on its own: place 3 gives
    // "app.excelImportPreferences.sheetIndex = 3;".
    const std::string digits = std::to_string(place);
    const std::u16string line =
        u"app.excelImportPreferences.sheetIndex = " + std::u16string(digits.begin(), digits.end()) + u";";
    ScriptData result;
    PMString errorText;
    return scripts->RunScriptInEngine(Untranslated(kExcelScriptEngine), Untranslated(line), ScriptListData(), result,
                                      errorText, 1, 0, kUndoModeScriptRequest, PMString());
}

// Fills in and runs the host's import-and-place command, then finds the story of the frame it
// made. The story is written only on success, and the reason only when the command itself fails,
// so callers should pass the reason in empty.
int32_t PlaceFileInNewFrame(const IDFile& file, const UIDRef& item, UIDRef& story, PMString* reason) {
    InterfacePtr<ICommand> place{CmdUtils::CreateCommand(kImportAndPlaceCmdBoss)};
    InterfacePtr<IPlaceData> where(place.get(), IID_IPLACEDATA);
    InterfacePtr<IImportData> what(place.get(), IID_IIMPORTDATA);
    Utils<IURIUtils> uris;
    if (!place || !where || !what || !uris) return 1;
    InterfacePtr<IGeometry> geometry{item.GetDataBase() ? Instantiate<IGeometry>(item) : nullptr};
    // The command gets its corners in pasteboard coordinates, so the item's inner bounds are
    // transformed first.
    const PMRect bounds = geometry ? geometry->GetBoundingBox(InnerToPasteboardMatrix(item)) : PMRect();
    where->Set(item, bounds.GetPoint(4), bounds.GetPoint(6), 0, 1);  // top left, bottom right
    URI uri;
    if (!uris->IDFileToURI(file, uri)) return 1;
    what->Set(item.GetDataBase(), uri, 0, 1, 1, 0);
    if (CmdUtils::ProcessCommand(place) != kSuccess) {
        // Read straight after the failing command, while the global error is still the one it set.
        if (reason) *reason = ErrorUtils::PMGetGlobalErrorString();
        return 1;
    }
    // The command can succeed without making an item, so the list is tested before its first entry
    // is used.
    if (place->GetItemList().IsEmpty()) return 1;
    // Goes from the placed frame to its text column and on to the story; an import that gave no
    // text frame has no column and counts as a failure.
    InterfacePtr<IGraphicFrameData> data{Instantiate<IGraphicFrameData>(place->GetItemList().GetRef(0))};
    InterfacePtr<ITextFrameColumn> column(data ? data->QueryTextFrame() : nullptr);
    if (!column) return 1;
    story = UIDRef(place->GetItemList().GetDataBase(), column->GetStoryUID());
    return 0;
}

// The caller has to release the result, which CreateRectangleAtBounds does by holding it in an
// InterfacePtr.
IPMUnknown* QuerySpreadUnderCentre(const PMRect& bounds) {
    Utils<IPasteboardUtils> pasteboard;
    IDocument* document = GetFrontDocument();
    return pasteboard && document ? pasteboard->QuerySpreadAtPoint(document, bounds.GetPoint(8)) : nullptr;
}

ErrorCode MergeStoryIntoStory(ITextUtils* utils, const UIDRef& source, const UIDRef& target) {
    InterfacePtr<ICommand> merge(utils ? utils->QueryMergeStoryCommand(source, target, 0) : nullptr);
    if (!merge) return kFailure;
    // The source is already fixed when the command is made; the item list names only the story
    // that receives the text.
    merge->SetItemList(UIDList(target));
    return CmdUtils::ProcessCommand(merge);
}

void CreateRectangleAtBounds(UIDRef& made, int32_t layerIndex, const PMRect& bounds) {
    // Reset first, since an invalid reference is the only sign of failure the caller gets.
    made = UIDRef();
    InterfacePtr<IPMUnknown> spreadObject(QuerySpreadUnderCentre(bounds));
    InterfacePtr<ISpread> spread(spreadObject.get(), IID_ISPREAD);
    IDataBase* db = spread ? GetDataBase(spread.get()) : nullptr;
    InterfacePtr<ILayerList> layers(db ? GetFrontDocument() : nullptr, IID_ILAYERLIST);
    Utils<IPathUtils> paths;
    // The index counts from 0 and must be below the layer count. The import asks for index 1, so a
    // count of 1 is refused and 2 is enough.
    if (!layers || !paths || layerIndex < 0 || layerIndex >= layers->GetLayerCount()) return;
    // Page items hang from the spread's own layer, not from the document layer, so the one is
    // looked up from the other.
    const UID layer = spread->GetSpreadLayerFor(layers->GetNthLayerUID(layerIndex));
    if (layer == kInvalidUID) return;
    made = paths->CreateRectangle(UIDRef(db, layer), bounds, IPathUtils::kGraphicFrame, 1, PMMatrix());
}
