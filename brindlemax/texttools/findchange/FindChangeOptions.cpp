/*
 * Writes the session's find-and-change options and runs the engine's commands on its search
 * context. The setters fetch the options from the session and store values for one mode; the
 * functions that change text build a command, bind it to the context and process it. Options and
 * context outlive a call, so what one caller leaves is what the next one finds. Callers therefore
 * write mode, filters, flags and strings first, and end an old search before they start somewhere
 * else.
 */
#include "brindlemax/texttools/findchange/FindChangeOptions.h"

#include "brindlemax/common/find/FindChangeHelpers.h"
#include "host/architecture/IServiceRegistry.h"
#include "host/commands/CmdUtils.h"
#include "host/core/CreateObject.h"
#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"
#include "host/document/Utils.h"
#include "host/find/IFindChangeContext.h"
#include "host/find/IFindChangeOptions.h"
#include "host/find/IFindChangeUtils.h"
#include "host/text/ITextModel.h"

namespace {

// The caller owns the returned reference and holds it in an InterfacePtr. Null when the session
// has no service registry.
IPMUnknown* QueryFindChangeObject() {
    InterfacePtr<IServiceRegistry> registry(GetExecutionContextSession(), IID_ISERVICEREGISTRY);
    return registry ? registry->QueryServiceProviderByClassID(kFindChangeService, kFindChangeObjectBoss) : nullptr;
}

// QueryInterface hands out a reference of its own, so the result outlives the object pointer
// released here; the caller must release it.
IFindChangeContext* QueryContext() {
    InterfacePtr<IPMUnknown> object(QueryFindChangeObject());
    return object ? static_cast<IFindChangeContext*>(object->QueryInterface(IID_IFINDCHANGECONTEXT)) : nullptr;
}

// A command of the class attached to the search in progress, started over the
// range of the story when none is; null when an object is missing.
ICommand* PrepareCommand(ClassID cls, ITextModel* story, const RangeData& range) {
    InterfacePtr<IFindChangeOptions> options(GetExecutionContextSession(), IID_IFINDCHANGEOPTIONS);
    InterfacePtr<IFindChangeContext> context(QueryContext());
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(cls));
    InterfacePtr<IFindChangeCmdData> data(command, IID_IFINDCHANGECMDDATA);
    if (!options || !context || !command || !data) return nullptr;
    // The command works on this context, so consecutive commands carry on the same search.
    data->SetContext(context);
    // While a search is in progress, story and range are ignored and the command continues from
    // where that search stands. A caller that wants a new range must first call
    // SetFindChangeContextState(-1).
    if (!context->IsSearchInProgress()) {
        InterfacePtr<IPMUnknown> serviceBoss(CreateObject<IPMUnknown>(kFindSearchServiceBoss, IID_IUNKNOWN));
        InterfacePtr<IFindSearchService> service(serviceBoss, IID_IFINDSEARCHSERVICE);
        Utils<IFindChangeUtils> utils;
        // The scope's flags are fixed here, five on and the sixth off, whatever
        // SetFindChangeOptionFlags wrote into the options.
        const IFindScope::Flags flags{{1, 1, 1, 1, 1, 0}};
        // Without a story there is no scope and the start fails, so a null story works only with a
        // search already in progress.
        InterfacePtr<IPMUnknown> scope(utils && story ? utils->QueryRangeScope(story, range, flags) : nullptr);
        if (!service || !scope || context->StartSearch(service, scope, options, 0) != kSuccess) return nullptr;
    }
    // Gives the reference to the caller; without forget() the smart pointer would release the
    // command on return.
    return command.forget();
}

}  // namespace

void SetFindChangeOptionFlags(int32_t mode, bool16 flag1, bool16 flag2, bool16 flag3, bool16 flag4, bool16 flag5,
                              bool16 flag6, bool16 flag7, bool16 flag8, bool16 flag9, bool16 flag10) {
    InterfacePtr<IFindChangeOptions> options(GetExecutionContextSession(), IID_IFINDCHANGEOPTIONS);
    if (!options) return;
    options->SetSearchMode(mode);
    options->SetIncludeLockedLayers(flag1, mode);
    options->SetIncludeLockedStories(flag2, mode);
    options->SetIncludeHiddenLayers(flag3, mode);
    options->SetIncludeMasterPages(flag4, mode);
    options->SetIncludeFootnotes(flag5, mode);
    options->SetIncludeHiddenText(flag6, mode);
    // Flags 9 and 10 are written before 7 and 8, so the order of the calls is not that of the
    // arguments.
    options->SetKanaSensitive(flag9, mode);
    options->SetWidthSensitive(flag10, mode);
    // In GREP mode flags 7 and 8 are dropped and these two options keep their earlier values.
    if (mode == IFindChangeOptions::kTextSearch) {
        options->SetWholeWord(flag7, mode);
        options->SetCaseSensitive(flag8, mode);
    }
}

// Meant to be called for each pair: it replaces both strings and the mode and leaves filters and
// flags as they are.
void SetFindChangeStrings(int32_t mode, const WideString& findText, const WideString& changeText) {
    InterfacePtr<IFindChangeOptions> options(GetExecutionContextSession(), IID_IFINDCHANGEOPTIONS);
    if (!options) return;
    options->SetSearchMode(mode);
    options->SetFindString(findText, mode);
    options->SetChangeString(changeText, mode);
}

void SetFindChangeStyleFilters(int32_t mode, const UIDRef& findPara, const UIDRef& findChar, const UIDRef& changePara,
                               const UIDRef& changeChar) {
    InterfacePtr<IFindChangeOptions> options(GetExecutionContextSession(), IID_IFINDCHANGEOPTIONS);
    if (!options) return;
    options->SetSearchMode(mode);
    // All four filters are written on each call, each UID with its database, since the same number
    // may name another object in another document.
    options->SetFindParaStyle(findPara.GetUID(), findPara.GetDataBase(), mode);
    options->SetFindCharStyle(findChar.GetUID(), findChar.GetDataBase(), mode);
    options->SetChangeParaStyle(changePara.GetUID(), changePara.GetDataBase(), mode);
    options->SetChangeCharStyle(changeChar.GetUID(), changeChar.GetDataBase(), mode);
}

void SetFindChangeContextState(int32_t state) {
    InterfacePtr<IFindChangeContext> context(QueryContext());
    if (context) context->SetState(state);
}

PMString GetFindChangeError() {
    InterfacePtr<IFindChangeContext> context(QueryContext());
    return context ? context->GetLastError() : PMString();
}

int32_t ChangeAllInRange(ITextModel* story, const RangeData& range, int32_t* changes) {
    // Cleared first, so a failed command reports no changes.
    if (changes) *changes = 0;
    InterfacePtr<ICommand> command(PrepareCommand(kChangeAllCmdBoss, story, range));
    if (!command || CmdUtils::ProcessCommand(command) != kSuccess) return 1;
    InterfacePtr<IFindChangeCmdData> data(command, IID_IFINDCHANGECMDDATA);
    if (changes) *changes = data ? data->GetChangeCount() : 1;
    return 0;
}

int32_t FindNextAndChange(ITextModel* story, const RangeData& range, bool16* found, UIDRef* foundStory,
                          RangeData* changed) {
    // Cleared before anything can fail, so every early return leaves the flag at "no match".
    if (found) *found = 0;
    InterfacePtr<ICommand> find(PrepareCommand(kFindNextCmdBoss, story, range));
    if (!find || CmdUtils::ProcessCommand(find) != kSuccess) return 1;
    InterfacePtr<IFindChangeCmdData> findData(find, IID_IFINDCHANGECMDDATA);
    // Three outcomes follow: a find that did not run is a failure (1), a finished find without a
    // match is a success with the flag still 0, and only a match goes on to the change.
    const int32_t status = findData ? findData->GetStatus() : kFindDidNotRun;
    if (status == kFindDidNotRun) return 1;
    if (status != kFindMatch) return 0;

    InterfacePtr<ICommand> change(CmdUtils::CreateCommand(kChangeCmdBoss));
    InterfacePtr<IFindChangeCmdData> data(change, IID_IFINDCHANGECMDDATA);
    if (!change || !data) return 1;
    // The change takes over the find command's context, so it acts on the match just found.
    // PrepareCommand is not used here because it could start a new search.
    data->SetContext(findData->GetContext());
    // When the change fails the result is 1 and the flag stays 0, although a match was found.
    if (CmdUtils::ProcessCommand(change) != kSuccess) return 1;
    int32_t start = -1, end = -1;
    // The range is read after the change was processed. The ordered run starts its next range at
    // this end: with an end of 12 in a story of 100 it goes on with 12 to 100.
    const UIDRef where = data->GetRange(start, end);
    if (foundStory) *foundStory = where;
    if (changed) *changed = RangeData(start, end);
    if (found) *found = 1;
    return 0;
}

int32_t GrepFindAllInStory(K2Vector<RangeData>& matches, const WideString& pattern, const IPMUnknown* story,
                           const UIDRef& paraStyle, const UIDRef& charStyle, bool16 flag1, bool16 flag2, bool16 flag3,
                           bool16 flag4, bool16 flag5, bool16 flag6, bool16 flag9, bool16 flag10) {
    if (!BeginGrepFind(pattern, paraStyle, charStyle)) return 1;
    // Whole word and case are given as 0, since GREP mode does not store them.
    SetFindChangeOptionFlags(IFindChangeOptions::kGrepSearch, flag1, flag2, flag3, flag4, flag5, flag6, 0, 0, flag9,
                             flag10);
    Utils<IFindChangeUtils> utils;
    // The scope gets the same six flags as the options, so both describe the same search.
    const IFindScope::Flags flags{{flag1, flag2, flag3, flag4, flag5, flag6}};
    InterfacePtr<IPMUnknown> scope(utils && story ? utils->QueryStoryScope(GetUIDRef(story), flags) : nullptr);
    return FinishFind(scope, matches);
}
