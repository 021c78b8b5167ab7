/*
 * Clears local overrides at the places in the front document that use the marked styles.
 * RunClearOverRide goes through the table of ClearOverRideKinds, gathers the marks of each kind
 * whose box is on and calls that kind's function inside a command sequence. Text, table and cell
 * styles are handled story by story through ClearInStories, object styles over a list of page
 * items taken from spreads and stories. A failure or a cancelled bar comes back as 1 and makes
 * RunClearOverRide roll back and open a new sequence. The front document is looked up anew at
 * several stages, so it has to stay the same during a run.
 */
#include "brindlemax/texttools/clearoverrides/ClearOverrides.h"

#include <unordered_set>

#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/WidgetHelpers.h"
#include "brindlemax/common/document/DocumentHelpers.h"
#include "brindlemax/common/document/PageItemHelpers.h"
#include "brindlemax/common/document/StoryHelpers.h"
#include "host/alerts/RangeProgressBar.h"
#include "host/architecture/IPlainData.h"
#include "host/commands/CmdUtils.h"
#include "host/core/InterfacePtr.h"
#include "host/document/IMasterSpread.h"
#include "host/document/IObjectStyles.h"
#include "host/document/ISpread.h"
#include "host/document/ISpreadList.h"
#include "host/document/Utils.h"
#include "host/tables/ITableList.h"
#include "host/tables/ITableModel.h"
#include "host/tables/ITableStyles.h"
#include "host/text/ITextFrame.h"
#include "host/text/ITextModel.h"
#include "host/text/TextIDs.h"
#include "host/ui/IListData.h"

namespace {

// The document loop that the four text and table kinds share.
int32_t ClearInStories(const UIDList& styles, const char* title, const std::function<int32_t(ITextModel*)>& clear) {
    // A kind that is on but has no marks is a success, so it does not cause a rollback. The test
    // comes before the document is looked up and before a bar is shown.
    if (styles.IsEmpty()) return 0;
    IDocument* document = GetFrontDocument();
    InterfacePtr<IStoryList> stories(document, IID_ISTORYLIST);
    if (!document || !stories) return 1;
    RangeProgressBar bar(PMString(title), 0, stories->GetUserAccessibleStoryCount());
    for (int32_t i = 0; i < stories->GetUserAccessibleStoryCount(); ++i) {
        bar.SetPosition(i);
        // Cancelling gives the same result as a failure, so the caller also undoes what was done
        // in the stories already passed.
        if (bar.WasCancelled()) return 1;
        InterfacePtr<ITextModel> story{Instantiate<ITextModel>(stories->GetNthUserAccessibleStoryUID(i))};
        // A story that cannot be opened is passed over; only a failing clear ends the loop early.
        if (story && clear(story.get()) != 0) return 1;
    }
    return 0;
}

// The story's tables with their style data, in list order; false without a table list.
template <class F>
bool ForEachStyledTable(ITextModel* story, F visit) {
    InterfacePtr<ITableList> tables(story, IID_ITABLELIST);
    if (!tables) return false;
    IDataBase* db = GetFrontDocumentDataBase(story);
    for (int32_t t = 0; t < tables->GetModelCount(); ++t) {
        const UIDRef table(db, tables->GetNthModelUID(t));
        InterfacePtr<ITableModel> model{Instantiate<ITableModel>(table)};
        InterfacePtr<ITableStyleData> data{Instantiate<ITableStyleData>(table)};
        // A nonzero result from visit ends the walk, yet the function still returns true, which
        // says only that there was a table list. Callers therefore keep a failure in a variable
        // that their lambda captures. Tables without a model or style data are skipped.
        if (model && data && visit(table, model.get(), data.get()) != 0) return true;
    }
    return true;
}

}  // namespace

int32_t ClearParaStyleOverridesInDocument(const UIDList& styles) {
    // Paragraph and character styles share ClearTextStyleOverrides and differ only in the strand
    // whose runs are read and restyled.
    return ClearInStories(styles, "Paragraphy Style", [&](ITextModel* story) {
        return ClearTextStyleOverrides(story, styles, kParaAttrStrandBoss);
    });
}

int32_t ClearCharStyleOverridesInDocument(const UIDList& styles) {
    return ClearInStories(styles, "Char Style", [&](ITextModel* story) {
        return ClearTextStyleOverrides(story, styles, kCharAttrStrandBoss);
    });
}

int32_t ClearTableStyleOverridesInDocument(const UIDList& styles) {
    return ClearInStories(styles, "Table Style",
                          [&](ITextModel* story) { return ClearTableStyleOverrides(story, styles); });
}

int32_t ClearCellStyleOverridesInDocument(const UIDList& styles) {
    return ClearInStories(styles, "Cell Style",
                          [&](ITextModel* story) { return ClearCellStyleOverrides(story, styles); });
}

// Walks the strand run by run and applies a run's own style to it again if that style is marked.
// Other runs stay untouched. A null story or an empty list is a success, a missing strand a
// failure.
int32_t ClearTextStyleOverrides(ITextModel* story, const UIDList& styles, ClassID strand) {
    if (!story || styles.IsEmpty()) return 0;
    InterfacePtr<IAttributeStrand> runs(
        static_cast<IAttributeStrand*>(story->QueryStrand(strand, IID_IATTRIBUTESTRAND)));
    if (!runs) return 1;
    const int32_t length = story->TotalLength();
    // GetStyleUID gives the style at s and the run length from there, which is the step to the
    // next run. In a story of 10 characters with runs of 4 and 6, s is 0, then 4, and the loop
    // ends at 10; the ranges are 0 to 4 and 4 to 10.
    for (int32_t s = 0; s < length;) {
        int32_t r = 0;
        const UID style = runs->GetStyleUID(s, &r);
        // A run length below 1 would leave s in place or move it back, and the loop would not end.
        if (r < 1) break;
        if (styles.Contains(style) && ApplyStyleToRange(story, style, RangeData(s, s + r), strand) != kSuccess)
            return 1;
        s += r;
    }
    return 0;
}

// Sends one command for each table whose table style is marked, over the table's total area. The
// walk stops at the first command that cannot be made or fails.
int32_t ClearTableStyleOverrides(ITextModel* story, const UIDList& styles) {
    if (!story || styles.IsEmpty()) return 0;
    int32_t result = 0;
    const bool listed = ForEachStyledTable(story, [&](const UIDRef& table, ITableModel* model, ITableStyleData* data) {
        if (!styles.Contains(data->GetTableStyle())) return 0;
        InterfacePtr<ICommand> cmd{CmdUtils::CreateCommand(kClearTableOverridesCmdBoss)};
        InterfacePtr<ITableAreaData> area(cmd, IID_ITABLEAREADATA);
        // The assignment does two things: it records the failure for the return below, and as a
        // nonzero value it stops ForEachStyledTable.
        if (!cmd || !area) return result = 1;
        cmd->SetItemList(UIDList(table));
        area->Set(model->GetTotalArea());
        // The comparison becomes 0 or 1 and is both stored and returned, so a success lets the
        // walk go on.
        return result = CmdUtils::ProcessCommand(cmd) != kSuccess;
    });
    // A story without a table list is a failure, whereas one whose list is empty gives 0.
    return listed ? result : 1;
}

int32_t ClearCellStyleOverrides(ITextModel* story, const UIDList& styles) {
    if (!story || styles.IsEmpty()) return 0;
    int32_t result = 0;
    const bool listed = ForEachStyledTable(story, [&](const UIDRef& table, ITableModel* model, ITableStyleData* data) {
        // A merged cell is met once for each of its addresses: it is styled once.
        std::unordered_set<uint64_t> handled;
        for (CellIterator it = model->begin(); it != model->end(); ++it) {
            GridArea area;
            // Besides the style, the call fills in the area of the cell, which serves both as its
            // identity and as the range of the command.
            const UID style = data->GetCellStyle(*it, &area);
            // Packs the top row into the upper 32 bits and the left column into the lower 32. Row
            // 2, column 3 gives 0x200000003, and each address of a merged cell starting there
            // gives the same key. Going through uint32_t keeps the sign of a column from spreading
            // into the row half.
            const uint64_t key = uint64_t(uint32_t(area.topRow)) << 32 | uint32_t(area.leftCol);
            // The style is tested first, so only cells with a marked style enter the set. insert
            // reports false for a key already there, which passes over the further addresses of a
            // merged cell.
            if (!styles.Contains(style) || !handled.insert(key).second) continue;
            InterfacePtr<ICommand> cmd{CmdUtils::CreateCommand(kApplyCellStyleCmdBoss)};
            InterfacePtr<IBoolData> clear(cmd, IID_IBOOLDATA);
            InterfacePtr<ITableAreaData> cells(cmd, IID_ITABLEAREADATA);
            InterfacePtr<IUIDData> styleData(cmd, IID_IUIDDATA);
            if (!cmd || !clear || !cells || !styleData) return result = 1;
            cmd->SetItemList(UIDList(table));
            clear->Set(1);
            cells->Set(area);
            styleData->Set({table.GetDataBase(), style});
            if (CmdUtils::ProcessCommand(cmd) != kSuccess) return result = 1;
        }
        return 0;
    });
    return listed ? result : 1;
}

PMString StyleDisplayName(UID style) {
    IDataBase* db = GetFrontDocumentDataBase();
    InterfacePtr<IStyleHierarchy> node{db && style != kInvalidUID ? Instantiate<IStyleHierarchy>({db, style})
                                                                  : nullptr};
    // FillStyleTree relies on the empty result to leave out rows for groups.
    if (!node || node->GetKind() != IStyleHierarchy::kStyle) return PMString();
    PMString name(node->GetName());
    name.Translate();
    const UID parent = node->GetParentUID();
    // A style directly under the root has no group and keeps its bare name. For one deeper down, a
    // name "Body" with the full path P is shown as "Body(P)", which tells apart styles of the same
    // name in different groups.
    if (parent != kInvalidUID && parent != node->GetRootUID()) {
        PMString path(node->GetFullPath());
        path.Translate();
        name.Append(PMString("("));
        name.Append(path);
        name.Append(PMString(")"));
    }
    return name;
}

// Appends without emptying the list first, so the caller passes a fresh one for each kind. A
// missing panel, tree or list leaves it as it is.
void CollectCheckedStyles(IPanelControlData* panel, WidgetID tree, UIDList& styles) {
    IControlView* view = panel ? panel->FindWidget(tree) : nullptr;
    InterfacePtr<IBoolListData> marks(view, IID_IBOOLLISTDATA);
    InterfacePtr<IUIDListData> uids(view, IID_IUIDLISTDATA);
    if (!marks || !uids) return;
    // Row i is the same style in both lists, and the shorter list sets the end. Marks 0, 1, 1
    // beside styles A, B, C append B and C.
    for (size_t i = 0; i < marks->Get().size() && i < uids->Get().size(); ++i)
        if (marks->Get()[i]) styles.Append(uids->Get()[i]);
}

const std::vector<ClearOverRideKind>& ClearOverRideKinds() {
    // Built once at the first call and then shared. The order here is the run order, and so
    // decides which earlier kinds share a sequence with one that fails.
    static const std::vector<ClearOverRideKind> kinds = {
        {kBrindlemaxClearOverRideParaStyleCheckWidgetID, kBrindlemaxClearOverRideParaStyleTreeWidgetID,
         IID_IPARASTYLEGROUPMANAGER, "Paragraphy Style", ClearParaStyleOverridesInDocument},
        {kBrindlemaxClearOverRideCharStyleCheckWidgetID, kBrindlemaxClearOverRideCharStyleTreeWidgetID,
         IID_ICHARSTYLEGROUPMANAGER, "Char Style", ClearCharStyleOverridesInDocument},
        {kBrindlemaxClearOverRideTableStyleCheckWidgetID, kBrindlemaxClearOverRideTableStyleTreeWidgetID,
         IID_ITABLESTYLEGROUPMANAGER, "Table Style", ClearTableStyleOverridesInDocument},
        {kBrindlemaxClearOverRideCellStyleCheckWidgetID, kBrindlemaxClearOverRideCellStyleTreeWidgetID,
         IID_ICELLSTYLEGROUPMANAGER, "Cell Style", ClearCellStyleOverridesInDocument},
        {kBrindlemaxClearOverRideObjectStyleCheckWidgetID, kBrindlemaxClearOverRideObjectStyleTreeWidgetID,
         IID_IOBJECTSTYLEGROUPMANAGER, "Object Style", ClearObjectStyleOverrides},
    };
    return kinds;
}

namespace {

// An open command sequence with the mark to which it can be rolled back.
struct Sequence {
    InterfacePtr<IAbortableCmdSeq> sequence;
    SequenceMark mark;
};

Sequence BeginSequence() {
    Sequence s{InterfacePtr<IAbortableCmdSeq>{CmdUtils::BeginAbortableCmdSeq()}, {}};
    // If no sequence can be opened, the pointer stays null and the mark is a default one; callers
    // have to test the pointer before going on.
    if (!s.sequence) return s;
    // The mark is set before any kind has run, so a rollback to it covers all the kinds cleared in
    // this sequence.
    s.mark = CmdUtils::SetSequenceMark(s.sequence);
    s.sequence->SetName(PMString("clear override"));
    ApplyIdentityTransform();
    return s;
}

}  // namespace

void RunClearOverRide(IPanelControlData* panel) {
    Sequence s = BeginSequence();
    if (!s.sequence) return;
    for (const ClearOverRideKind& kind : ClearOverRideKinds()) {
        if (!GetWidgetBool(panel, kind.check)) continue;
        UIDList styles(GetFrontDocumentDataBase());
        CollectCheckedStyles(panel, kind.tree, styles);
        // Kinds that succeed one after another stay in the same sequence. If paragraph styles
        // succeed and character styles fail, both are rolled back, and table, cell and object
        // styles go on in the next one.
        if (kind.clear(styles) == 0) continue;
        CmdUtils::EndCommandSequence(s.sequence);
        CmdUtils::RollBackCommandSequence(s.sequence, s.mark);
        // The kinds still to come need an open sequence and a mark of their own. If none can be
        // opened, the run ends here.
        s = BeginSequence();
        if (!s.sequence) return;
    }
    CmdUtils::EndCommandSequence(s.sequence);
}

// Gathers the page items first and restyles them afterwards, so the gathering does not run over
// items while commands change them. Unlike the story kinds it has no early exit for an empty list:
// the items are then walked without a match.
int32_t ClearObjectStyleOverrides(const UIDList& styles) {
    IDocument* document = GetFrontDocument();
    InterfacePtr<IWorkspaceStyles> workspace{document ? Instantiate<IWorkspaceStyles>(document->GetDocWorkspace())
                                                      : nullptr};
    if (!document || !workspace) return 1;
    InterfacePtr<IMasterSpreadList> masters(document, IID_IMASTERSPREADLIST);
    InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
    if (!masters || !spreads) return 1;
    IDataBase* db = GetDataBase(document);
    UIDList items(db);
    auto addSpread = [&](UID uid) {
        InterfacePtr<ISpread> spread{Instantiate<ISpread>({db, uid})};
        // A spread that cannot be opened fails the loop condition at once and adds nothing.
        for (int32_t p = 0; spread && p < spread->GetNumPages(); ++p) spread->GetItemsOnPage(p, &items, 0, 1, 1);
    };
    for (int32_t i = 0; i < masters->GetMasterSpreadCount(); ++i) addSpread(masters->GetNthMasterSpreadUID(i));
    for (int32_t i = 0; i < spreads->GetSpreadCount(); ++i) addSpread(spreads->GetNthSpreadUID(i));
    // Anchored and inline items are reached through the text of the stories, as an addition to the
    // items found on the pages.
    CollectStoryOwnedItems(items);
    UIDList all(db);
    // Object styles are read item by item below, so the loop runs over the flattened list rather
    // than over the groups as collected.
    FlattenGroups(items, all);
    RangeProgressBar bar(PMString("Object Style"), 0, all.Length());
    for (int32_t i = 0; i < all.Length(); ++i) {
        bar.SetPosition(i);
        if (bar.WasCancelled()) return 1;
        InterfacePtr<IAppliedObjectStyle> applied{Instantiate<IAppliedObjectStyle>(all.GetRef(i))};
        if (!applied || !styles.Contains(applied->GetAppliedStyle())) continue;
        // The item gets the style it already has, in a command of its own, so a failure is noticed
        // at the first item concerned.
        if (ApplyObjectStyle(UIDList(all.GetRef(i)), applied->GetAppliedStyle()) != kSuccess) return 1;
    }
    return 0;
}

void CollectStoryOwnedItems(UIDList& items) {
    IDocument* document = GetFrontDocument();
    InterfacePtr<IStoryList> stories(document, IID_ISTORYLIST);
    Utils<ITextUtils> utils;
    if (!document || !stories || !utils) return;
    for (int32_t i = 0; i < stories->GetUserAccessibleStoryCount(); ++i) {
        InterfacePtr<ITextModel> story{Instantiate<ITextModel>(stories->GetNthUserAccessibleStoryUID(i))};
        if (!story) continue;
        OwnedItemList owned;
        // The range from 0 to the total length takes in the whole story.
        utils->GetOwnedItems(story.get(), 0, story->TotalLength(), owned, 0);
        for (const OwnedItemRecord& r : owned) items.Append(r.uid);
    }
}
