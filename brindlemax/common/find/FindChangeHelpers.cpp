/*
 * Collects matches by running the host's find command again and again over a scope. The work goes
 * in a fixed order: BeginFind resets the session's options and fills them, a scope is made, and
 * FinishFind runs the search and resets the options. GrepFindAllInRange chains these steps for one
 * range of a story. The options and the search state belong to the session and are shared, so no
 * other find may come between the steps.
 */
#include "brindlemax/common/find/FindChangeHelpers.h"

#include <utility>

#include "host/architecture/IServiceRegistry.h"
#include "host/commands/CmdUtils.h"
#include "host/core/CreateObject.h"
#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"
#include "host/document/Utils.h"
#include "host/find/IFindChangeContext.h"
#include "host/find/IFindChangeOptions.h"
#include "host/find/IFindChangeUtils.h"

IPMUnknown* QueryFindChangeObject() {
    InterfacePtr<IServiceRegistry> registry(GetExecutionContextSession(), IID_ISERVICEREGISTRY);
    return registry ? registry->QueryServiceProviderByClassID(kFindChangeService, kFindChangeObjectBoss) : nullptr;
}

int32_t ResetFindChangeOptions() {
    InterfacePtr<IFindChangeOptions> options(GetExecutionContextSession(), IID_IFINDCHANGEOPTIONS);
    if (!options) return 1;
    options->Reset();
    return 0;
}

int32_t CollectFindMatches(ClassID findCommand, IPMUnknown* scope, K2Vector<RangeData>& matches) {
    InterfacePtr<IPMUnknown> findObject(QueryFindChangeObject());
    InterfacePtr<IFindChangeOptions> options(GetExecutionContextSession(), IID_IFINDCHANGEOPTIONS);
    if (!findObject || !options) return 1;
    {
        InterfacePtr<IFindChangeContext> context(findObject, IID_IFINDCHANGECONTEXT);
        if (!context) return 1;
        // StartSearch below is called only when no search is in progress. Without this, an
        // unfinished search would go on and the scope given here would be ignored.
        if (context->IsSearchInProgress()) context->SetState(-1);
    }
    bool first = true;
    RangeData last;
    for (;;) {
        // Each pass runs a new command. What links the passes is the context of the one find
        // object, which holds the search in progress.
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(findCommand));
        InterfacePtr<IFindChangeCmdData> data(command, IID_IFINDCHANGECMDDATA);
        InterfacePtr<IFindChangeContext> context(findObject, IID_IFINDCHANGECONTEXT);
        if (!command || !data || !context) return 1;
        data->SetContext(context);
        // This holds on the first pass; later passes are reached only while the search is still in
        // progress.
        if (!context->IsSearchInProgress()) {
            InterfacePtr<IPMUnknown> serviceBoss(CreateObject<IPMUnknown>(kFindSearchServiceBoss, IID_IUNKNOWN));
            InterfacePtr<IFindSearchService> service(serviceBoss, IID_IFINDSEARCHSERVICE);
            if (!service || context->StartSearch(service, scope, options, 0) != kSuccess) return 1;
        }
        if (CmdUtils::ProcessCommand(command) != kSuccess) return 1;
        const int32_t status = data->GetStatus();
        if (status == kFindDidNotRun) return 1;
        // A status that is neither a match nor a search that did not run adds nothing, and the
        // loop goes on for as long as the search does.
        if (status == kFindMatch) {
            int32_t start = -1, end = -1;
            data->GetRange(start, end);
            // Places compare by start, then by end. After 5 to 8, a report of 5 to 8 or 3 to 9
            // stops the loop with success, while 5 to 9 or 8 to 10 is added.
            RangeData found(start, end);
            // A host that reports the same place again would never end the loop.
            if (!first && std::pair(found.start, found.end) <= std::pair(last.start, last.end)) {
                context->SetState(-1);
                return 0;
            }
            matches.push_back(found);
            last = found;
            first = false;
        }
        // Tested after the match is stored, because the search may be over by the time its last
        // match is reported.
        if (!context->IsSearchInProgress()) return 0;
    }
}

InterfacePtr<IFindChangeOptions> BeginFind(int32_t mode, const WideString& findText, const UIDRef& paraStyle,
                                           const UIDRef& charStyle) {
    // The reset comes first so that no setting of an earlier search narrows this one; after the
    // setters it would wipe them.
    if (ResetFindChangeOptions() != 0) return {};
    InterfacePtr<IFindChangeOptions> options(GetExecutionContextSession(), IID_IFINDCHANGEOPTIONS);
    if (!options) return {};
    // The same mode goes to this call and to each setter below, so that the text and styles belong
    // to the kind of search that will run.
    options->SetSearchMode(mode);
    options->SetFindString(findText, mode);
    options->SetFindParaStyle(paraStyle.GetUID(), paraStyle.GetDataBase(), mode);
    options->SetFindCharStyle(charStyle.GetUID(), charStyle.GetDataBase(), mode);
    return options;
}

InterfacePtr<IFindChangeOptions> BeginGrepFind(const WideString& pattern, const UIDRef& paraStyle,
                                               const UIDRef& charStyle) {
    return BeginFind(IFindChangeOptions::kGrepSearch, pattern, paraStyle, charStyle);
}

int32_t FinishFind(IPMUnknown* scope, K2Vector<RangeData>& matches) {
    // A null scope from QueryGrepRangeScope ends here, which is why GrepFindAllInRange passes it
    // on untested.
    if (!scope) return 1;
    if (CollectFindMatches(kFindNextCmdBoss, scope, matches) != 0) return 1;
    return ResetFindChangeOptions();
}

IPMUnknown* QueryGrepRangeScope(const WideString& pattern, const IPMUnknown* story, const RangeData& range,
                                const UIDRef& paraStyle, const UIDRef& charStyle, const std::array<bool16, 8>& flags) {
    InterfacePtr<IFindChangeOptions> options = BeginGrepFind(pattern, paraStyle, charStyle);
    if (!options) return nullptr;
    constexpr int32_t kGrep = IFindChangeOptions::kGrepSearch;
    // The flags must follow BeginGrepFind, whose reset would undo them.
    options->SetIncludeLockedLayers(flags[0], kGrep);
    options->SetIncludeLockedStories(flags[1], kGrep);
    options->SetIncludeHiddenLayers(flags[2], kGrep);
    options->SetIncludeMasterPages(flags[3], kGrep);
    options->SetIncludeFootnotes(flags[4], kGrep);
    options->SetIncludeHiddenText(flags[5], kGrep);
    options->SetKanaSensitive(flags[6], kGrep);
    options->SetWidthSensitive(flags[7], kGrep);
    Utils<IFindChangeUtils> utils;
    // The first six flags say where to look, so the scope needs them too. The kana and width flags
    // concern how characters compare and stay with the options alone.
    const IFindScope::Flags scopeFlags{{flags[0], flags[1], flags[2], flags[3], flags[4], flags[5]}};
    return utils ? utils->QueryRangeScope(story, range, scopeFlags) : nullptr;
}

int32_t GrepFindAllInRange(K2Vector<RangeData>& matches, const WideString& pattern, const IPMUnknown* story,
                           const RangeData& range, const UIDRef& paraStyle, const UIDRef& charStyle, bool16 flag1,
                           bool16 flag2, bool16 flag3, bool16 flag4, bool16 flag5, bool16 flag6, bool16 flag7,
                           bool16 flag8) {
    // Making the scope also fills the session's options, which FinishFind then searches with, so
    // the two calls cannot change places.
    InterfacePtr<IPMUnknown> scope(QueryGrepRangeScope(pattern, story, range, paraStyle, charStyle,
                                                       {flag1, flag2, flag3, flag4, flag5, flag6, flag7, flag8}));
    return FinishFind(scope, matches);
}
