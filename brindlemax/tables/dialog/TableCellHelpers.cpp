/*
 * Finds text and changes rows and columns in tables by asking the host for an interface on a
 * table's UIDRef at each call, so nothing is kept between calls. A GREP search builds a scope,
 * runs the find command over it until a match with text turns up, then resets the find options.
 * Cell lookups go from a text index to the thread's owner and from there to the table's cells.
 * Changes of row kind compare the wanted rows with the table's present ranges first, and reach the
 * host's command only when something would change.
 */
#include "brindlemax/tables/dialog/TableCellHelpers.h"

#include <algorithm>

#include "brindlemax/common/find/FindChangeHelpers.h"
#include "host/commands/CmdUtils.h"
#include "host/core/CreateObject.h"
#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"
#include "host/document/IDataBase.h"
#include "host/find/IFindChangeContext.h"
#include "host/find/IFindChangeUtils.h"
#include "host/tables/ITableCommands.h"
#include "host/tables/ITableModel.h"
#include "host/tables/ITableTextContainer.h"

namespace {

InterfacePtr<ITableModel> TableOf(const UIDRef& table) {
    return InterfacePtr<ITableModel>{Instantiate<ITableModel>(table)};
}

// The union of two runs of rows that touch or overlap.
RowRange Union(const RowRange& a, const RowRange& b) {
    // An empty run counts for nothing, whatever its start, so it can't stretch the result. Runs
    // with a gap between them would come back with the gap filled: {0,1} and {3,1} give {0,4}. The
    // callers only compare the result with one of the inputs, to learn whether the other lies
    // inside it.
    if (a.count == 0) return b;
    if (b.count == 0) return a;
    const int32_t start = std::min(a.start, b.start);
    return {start, std::max(a.start + a.count, b.start + b.count) - start};
}

}  // namespace

// On failure `found` keeps its -1 range, because it is written only where a match ends the loop
// with result 0.
int32_t FindFirstMatch(ClassID findCommand, IPMUnknown* scope, RangeData& found) {
    found = RangeData(-1, -1);
    InterfacePtr<IFindChangeOptions> options(GetExecutionContextSession(), IID_IFINDCHANGEOPTIONS);
    InterfacePtr<IPMUnknown> findObject(QueryFindChangeObject());
    InterfacePtr<IFindChangeContext> context(findObject, IID_IFINDCHANGECONTEXT);
    if (!options || !context) return 1;
    // A search left running in the shared context would be continued over its old scope, since
    // StartSearch is called only when none is in progress.
    if (context->IsSearchInProgress()) context->SetState(-1);
    int32_t result = 0;
    for (;;) {
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(findCommand));
        InterfacePtr<IFindChangeCmdData> data(command, IID_IFINDCHANGECMDDATA);
        if (!command || !data) {
            result = 1;
            break;
        }
        data->SetContext(context);
        // True on the first pass only: every later pass is reached with the search still in
        // progress, so one call starts one search.
        if (!context->IsSearchInProgress()) {
            InterfacePtr<IFindSearchService> service(CreateObject<IFindSearchService>(kFindSearchServiceBoss));
            if (!service || context->StartSearch(service, scope, options, 0) != kSuccess) {
                result = 1;
                break;
            }
        }
        if (CmdUtils::ProcessCommand(command) != kSuccess) {
            result = 1;
            break;
        }
        const int32_t status = data->GetStatus();
        if (status == kFindMatch) {
            int32_t start = -1, end = -1;
            data->GetRange(start, end);
            // An empty match ("x*", "$") finds nothing; the search goes on past it.
            if (end > start) {
                found = RangeData(start, end);
                break;
            }
            if (!context->IsSearchInProgress()) break;
            continue;
        }
        if (status == kFindDidNotRun) {
            result = 1;
            break;
        }
        // The search has ended without a match; this is no error, and the caller sees it by the -1
        // range with result 0.
        if (!context->IsSearchInProgress()) break;
    }
    // Each call searches its own range only.
    if (context->IsSearchInProgress()) context->SetState(-1);
    return result;
}

int32_t GrepFindFirstInRange(RangeData& found, const WideString& pattern, const IPMUnknown* story,
                             const RangeData& range, const UIDRef& paraStyle, const UIDRef& charStyle, bool16 flag1,
                             bool16 flag2, bool16 flag3, bool16 flag4, bool16 flag5, bool16 flag6, bool16 flag7,
                             bool16 flag8) {
    found = RangeData(-1, -1);
    InterfacePtr<IPMUnknown> scope(QueryGrepRangeScope(pattern, story, range, paraStyle, charStyle,
                                                       {flag1, flag2, flag3, flag4, flag5, flag6, flag7, flag8}));
    if (!scope || FindFirstMatch(kFindNextCmdBoss, scope, found) != 0) return 1;
    return ResetFindChangeOptions();
}

WideString GetCellText(const ITableTextContainer* cells, const ITextModel* story, const GridArea& area) {
    int32_t start = -1;
    const int32_t length = cells ? cells->GetCellTextRange(area, &start) : 0;
    // The length counts the cell's end mark, so 1 means an empty cell. A cell holding "Total" has
    // length 6, and 5 units are read.
    if (!story || length <= 1 || start < 0) return WideString();
    // Surrogate pairs stay whole: the text is UTF-16 as the story holds it.
    return story->GetText(start, length - 1);
}

GridAddress GetCellAddressAtTextIndex(const ITextModel* story, int32_t index) {
    UID owner = kInvalidUID;
    if (!story || story->GetStoryThread(index, nullptr, nullptr, &owner) < 0) return GridAddress();
    const UIDRef table(GetDataBase(story), owner);
    InterfacePtr<ITableModel> model(TableOf(table));
    InterfacePtr<ITableTextContainer> cells{Instantiate<ITableTextContainer>(table)};
    if (!model || !cells) return GridAddress();
    // The cells' texts follow each other in cell order: the last cell that
    // starts at or before the index is the only one that can hold it.
    int32_t low = 0, high = model->GetCellCount();
    // Keeps the sought cell in [low, high). With cells starting at 0, 4, 9 and 15 and index 10,
    // mid 2 moves low to 2, mid 3 moves high to 3, and cell 2 is left.
    while (high - low > 1) {
        const int32_t mid = low + (high - low) / 2;
        if (cells->GetCellTextStart(model->GetNthCellID(mid)) <= index)
            low = mid;
        else
            high = mid;
    }
    const GridAddress at = model->GetGridAddress(model->GetNthCellID(low));
    int32_t start = -1;
    const int32_t length = cells->GetCellTextRange(model->GetCellArea(at), &start);
    // The search always ends on some cell, so the index must still be checked against that cell's
    // own range; the end is exclusive.
    return start >= 0 && start <= index && index < start + length ? at : GridAddress();
}

RangeData GetTableTextRange(const UIDRef& table, UIDRef* story) {
    InterfacePtr<ITableTextContainer> cells{Instantiate<ITableTextContainer>(table)};
    int32_t start = -1, length = 0;
    if (!cells || !cells->GetTextRange(&start, &length)) return RangeData(-1, -1);
    // `story` is written only when the table has both a text range and a model; otherwise the
    // caller's value stays as it was.
    if (story) {
        InterfacePtr<ITableModel> model(TableOf(table));
        if (model) *story = model->GetStoryRef();
    }
    return RangeData(start, start + length);
}

int32_t DeleteTableColumns(const UIDRef& table, const ColRange& columns) {
    InterfacePtr<ITableCommands> commands{Instantiate<ITableCommands>(table)};
    return commands ? commands->DeleteColumns(columns) : 1;
}

int32_t MakeHeaderRows(const UIDRef& table, const RowRange& rows) {
    InterfacePtr<ITableModel> model(TableOf(table));
    InterfacePtr<ITableCommands> commands{Instantiate<ITableCommands>(table)};
    if (!model || !commands) return 1;
    const RowRange header = model->GetHeaderRows(), body = model->GetBodyRows();
    // With header {0,1} and body {1,9}, rows {0,3} go to the command, while rows {0,10} reach the
    // body's end at 10 and change nothing.
    if (Union(header, rows) == header || rows.start + rows.count >= body.start + body.count) return 0;
    return commands->MakeHeaderRows(rows);
}

int32_t MakeFooterRows(const UIDRef& table, const RowRange& rows) {
    InterfacePtr<ITableModel> model(TableOf(table));
    InterfacePtr<ITableCommands> commands{Instantiate<ITableCommands>(table)};
    if (!model || !commands) return 1;
    const RowRange footer = model->GetFooterRows(), body = model->GetBodyRows();
    // The mirror of the header test: with body {1,9}, rows {8,2} may become footers, but rows
    // starting at 1 would leave no body row.
    if (Union(footer, rows) == footer || rows.start <= body.start) return 0;
    return commands->MakeFooterRows(rows);
}

int32_t MakeBodyRows(const UIDRef& table, const RowRange& rows) {
    InterfacePtr<ITableModel> model(TableOf(table));
    InterfacePtr<ITableCommands> commands{Instantiate<ITableCommands>(table)};
    if (!model || !commands) return 1;
    const RowRange all = model->GetTotalRows(), body = model->GetBodyRows();
    // Rows beyond the table are cut off before the command sees them: in a table of 10 rows, {8,5}
    // becomes {8,2}. A range wholly outside leaves end <= start and counts as success.
    const int32_t start = std::max(rows.start, all.start);
    const int32_t end = std::min(rows.start + rows.count, all.start + all.count);
    if (end <= start) return 0;
    const RowRange clipped{start, end - start};
    if (Union(clipped, body) == body) return 0;
    return commands->MakeBodyRows(clipped);
}
