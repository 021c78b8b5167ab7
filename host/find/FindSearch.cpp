// The session's search in progress and the objects that reach it: the
// find-and-change object's context (0x8409), search services, scopes, the
// utilities 0x840D and the find, change and change-all commands.
#include <algorithm>
#include <functional>
#include <optional>

#include "host/architecture/IServiceRegistry.h"
#include "host/commands/Command.h"
#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/Boss.h"
#include "host/core/detail/Host.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/DocumentIDs.h"
#include "host/document/IDataBase.h"
#include "host/document/IPMPersist.h"
#include "host/find/IFindChangeOptions.h"
#include "host/find/IFindChangeUtils.h"
#include "host/find/ITextSource.h"
#include "host/find/detail/FindEngine.h"
#include "host/find/detail/FindSession.h"
#include "host/text/ITextModel.h"

namespace {

// The one search of the session.
struct SearchState {
    // What one search remembers between two find or change commands. A text or range scope sets
    // source at the start; a document scope sets document, and Current fills source one story at a
    // time. Offsets are positions in the current source's text.
    struct Search {
        InterfacePtr<ITextSource> source;   // null between the stories of a document scope
        InterfacePtr<IPMUnknown> document;  // a document scope: its stories in story-list order
        int32_t storyIndex = 0;
        int32_t scopeStart = 0, scopeEnd = 0;
        bool wholeStory = false;
        int32_t position = 0;
        int32_t emptyAt = -1;  // an empty match reported here is not reported again
        // Set by FindNextIn and used up by ChangeFoundIn, so one found match can be changed once
        // at most.
        std::optional<findengine::Match> found;
    };
    // Empty when no search is in progress. The state number below is separate: starting a search
    // leaves it as it is.
    std::optional<Search> search;
    int32_t state = 0;
    std::string lastError;
    int32_t timeLimit = 2000;
    // The last compiled find text, reused while the options stay the same.
    std::u16string finderText;
    // Together with finderText this is the key of the cached finder, so the three must be updated
    // together.
    findengine::MatchOptions finderOptions;
    std::unique_ptr<findengine::Finder> finder;
};

class IFindSearchState : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IFINDSEARCHSTATE;
    virtual SearchState& Get() = 0;
};

// Sits on the session boss, so all the context objects reach the same SearchState and none keeps a
// search of its own.
class FindSearchState : public CPMUnknown<IFindSearchState> {
public:
    using InterfaceType = IFindSearchState;
    using CPMUnknown::CPMUnknown;
    SearchState& Get() override { return fState; }

private:
    SearchState fState;
};

// Gives a plain pointer into the session's own object; the InterfacePtr here is released on
// return, and the session keeps the state alive. Null without a session or without the interface,
// which callers must test.
SearchState* SessionSearch() {
    InterfacePtr<IFindSearchState> s(GetExecutionContextSession(), IID_IFINDSEARCHSTATE);
    return s ? &s->Get() : nullptr;
}

// Drops the search and hands the status back, so callers can end and return in one statement.
// References to the Search are dead afterwards. An empty error leaves lastError alone, which keeps
// the reason CurrentFinder has already written there.
int32_t End(SearchState& s, int32_t status, std::string error = {}) {
    s.search.reset();
    if (!error.empty()) s.lastError = std::move(error);
    return status;
}

// The finder for the session's current options; null with the reason in lastError.
const findengine::Finder* CurrentFinder(SearchState& s, const FindChangeSettings*& settings) {
    InterfacePtr<IFindChangeOptions> options(GetExecutionContextSession(), IID_IFINDCHANGEOPTIONS);
    if (!options) {
        s.lastError = "The session has no find-and-change options.";
        return nullptr;
    }
    const int32_t mode = options->GetSearchMode();
    // Refers to the session's settings rather than a copy, and is read again for each operation,
    // so options changed between two finds apply to the next one.
    settings = &options->GetSettings(mode);
    findengine::MatchOptions o;
    o.grep = mode == IFindChangeOptions::kGrepSearch;
    o.caseSensitive = settings->caseSensitive;
    o.wholeWord = settings->wholeWord;
    o.kanaSensitive = settings->kanaSensitive;
    o.widthSensitive = settings->widthSensitive;
    o.timeLimit = s.timeLimit;
    // Compiling is skipped only for a finder that exists. After a failed pattern the finder is
    // null, so the next call compiles again and reports the reason again.
    if (s.finder && s.finderText == settings->findText.str() && s.finderOptions == o) return s.finder.get();
    s.finder = findengine::Finder::Make(settings->findText.view(), o, s.lastError);
    s.finderText = settings->findText.str();
    s.finderOptions = o;
    return s.finder.get();
}

// Gives an empty acceptor when neither style is set, which means no filter. Otherwise the acceptor
// holds a bare pointer to the source, so it must not be used after that source is released;
// callers build a new one for each story.
findengine::Acceptor StyleFilter(const ITextSource* source, const FindChangeSettings& settings) {
    const UID para = settings.findParaStyle.GetUID(), chr = settings.findCharStyle.GetUID();
    if (para == kInvalidUID && chr == kInvalidUID) return {};
    return [=](int32_t a, int32_t b) { return source->CarriesStyles(a, b, para, chr); };
}

// A whole story is asked for its end anew, so edits made between two finds are taken in. A range
// has a fixed end, which ChangeFoundIn moves as it replaces text.
int32_t ScopeEnd(const SearchState::Search& search) {
    return search.wholeStory ? search.source->GetSearchEnd() : search.scopeEnd;
}

// Runs the search over each segment of [from, end) of the text in turn (the
// text seen ends with the segment, so no match crosses it) until one answers
// other than kNoMatch.
using SegmentSearch = std::function<findengine::Outcome(std::u16string_view text, int32_t from, int32_t end)>;
// With segments 0 to 5 and 5 to 12, from 3 and end 10, the search runs first on the text up to 5
// over 3 to 5, then on the text up to 12 over 5 to 10. The text handed over starts at 0 in both
// cases, so match offsets need no conversion.
findengine::Outcome EachSegment(const ITextSource* source, int32_t from, int32_t end, const SegmentSearch& search) {
    std::u16string_view text = source->GetText();
    end = std::min(end, int32_t(text.size()));
    for (;;) {
        int32_t next = 0;
        // The lower bound keeps the segment from ending before the place the search starts at.
        const int32_t segmentEnd = std::max(from, source->GetSegmentEnd(from, &next));
        const findengine::Outcome outcome = search(text.substr(0, size_t(segmentEnd)), from, std::min(end, segmentEnd));
        // next stays 0 if the source names no further segment, and next <= from then stops the
        // loop; the same test prevents running on the spot.
        if (outcome != findengine::Outcome::kNoMatch || next <= from || next >= end) return outcome;
        from = next;
    }
}

// An object counts as being in an open document while its persist interface still gives a
// database.
bool InOpenDocument(const IPMUnknown* object) {
    InterfacePtr<IPMPersist> persist(object, IID_IPMPERSIST);
    return persist && persist->GetDataBase();
}

// The search in progress; a search whose text has gone (its document closed)
// ends here.
SearchState::Search* Live(SearchState& s) {
    // Between two stories source is null, so the document is tested as well; otherwise a closed
    // document would go unnoticed there.
    if (s.search && ((s.search->source && !s.search->source->IsAvailable()) ||
                     (s.search->document && !InOpenDocument(s.search->document))))
        s.search.reset();
    // Points into the optional, so it is valid only until the search is reset or replaced.
    return s.search ? &*s.search : nullptr;
}

// The text searched now: in a document scope, the story at the story index
// (stories that are not searchable are passed over); null when none is left.
ITextSource* Current(SearchState::Search& search) {
    // A story already loaded is kept, with its position. Without a document there is nothing to
    // load, and the source is returned as it is.
    if (search.source || !search.document) return search.source.get();
    InterfacePtr<IStoryList> stories(search.document, IID_ISTORYLIST);
    // The index lives in the search, so stories passed over here are not tried again on the next
    // call.
    for (; stories && search.storyIndex < stories->GetUserAccessibleStoryCount(); ++search.storyIndex) {
        InterfacePtr<ITextSource> source(
            Instantiate<ITextSource>(stories->GetNthUserAccessibleStoryUID(search.storyIndex)));
        if (!source) continue;
        // The cursor values belong to one story and must all start afresh. A leftover emptyAt of
        // 0, for example, would hide an empty match at the start of the next story.
        search.scopeStart = search.position = 0;
        search.scopeEnd = source->GetSearchEnd();
        search.wholeStory = true;
        search.emptyAt = -1;
        search.found.reset();
        search.source = std::move(source);
        return search.source.get();
    }
    return nullptr;
}

// Past the current text: true when a document scope has stories left to try.
bool Advance(SearchState::Search& search) {
    // A story or range scope has a single text, so the caller ends the search.
    if (!search.document) return false;
    // Clearing the source makes Current load a story, and raising the index makes it the next one.
    // True is returned even after the last story; Current then answers null.
    search.source.reset();
    search.found.reset();
    ++search.storyIndex;
    return true;
}

// Searches on from the stored position, story after story, until a match, an error or the end of
// the scope. The three output values are written only for a match. Once the scope is used up the
// search is gone, so a further call gives kFindDidNotRun rather than kFindNoFurtherMatch.
int32_t FindNextIn(SearchState& s, UIDRef& story, int32_t& start, int32_t& end) {
    if (!Live(s)) return kFindDidNotRun;
    SearchState::Search& search = *s.search;
    const FindChangeSettings* settings = nullptr;
    const findengine::Finder* finder = CurrentFinder(s, settings);
    if (!finder) return End(s, kFindDidNotRun);
    findengine::Match m;
    std::string error;
    for (bool matched = false; !matched;) {
        if (!Current(search)) return End(s, kFindNoFurtherMatch);
        const findengine::Acceptor accept = StyleFilter(search.source, *settings);
        switch (EachSegment(search.source, search.position, ScopeEnd(search),
                            [&](std::u16string_view text, int32_t from, int32_t end) {
                                return finder->FindNext(text, from, end, accept, m, error, search.emptyAt);
                            })) {
        case findengine::Outcome::kError: return End(s, kFindDidNotRun, error);
        case findengine::Outcome::kNoMatch:
            if (!Advance(search)) return End(s, kFindNoFurtherMatch);
            // Leaves the switch, not the loop: matched is still false, so the next story is tried.
            break;
        case findengine::Outcome::kMatch: matched = true; break;
        }
    }
    search.found = m;
    // A match from 4 to 7 puts the position at 7 and emptyAt at -1. An empty match at 4 leaves the
    // position at 4, so emptyAt becomes 4; without it the next find would report the same place
    // forever.
    search.position = m.end;
    search.emptyAt = m.start == m.end ? m.end : -1;
    story = search.source->GetStoryRef();
    start = m.start;
    end = m.end;
    return kFindMatch;
}

// Builds the replacement from the text as it was when matched, so it must be called before that
// text is edited. The offsets are those of the unedited text too.
TextReplacement ReplacementFor(const findengine::Match& m, std::u16string_view text, const FindChangeSettings& s,
                               bool grep) {
    return {m.start, m.end, findengine::ExpandChangeText(s.changeText.view(), text, m, grep),
            s.changeParaStyle.GetUID(), s.changeCharStyle.GetUID()};
}

// Replaces the match left by the last FindNextIn. Without such a match it gives kFindDidNotRun but
// keeps the search; the later failures end it. On success the output values describe the new text,
// not the one replaced.
int32_t ChangeFoundIn(SearchState& s, UIDRef& story, int32_t& start, int32_t& end) {
    if (!Live(s) || !s.search->found || !s.search->source) return kFindDidNotRun;
    SearchState::Search& search = *s.search;
    const FindChangeSettings* settings = nullptr;
    const findengine::Finder* finder = CurrentFinder(s, settings);
    // A copy, because found is reset below while m is still needed.
    const findengine::Match m = *search.found;
    std::u16string_view text = search.source->GetText();
    // The text may have become shorter since the match was found, and the stored offsets would
    // then reach past its end.
    if (!finder || m.end > int32_t(text.size())) return End(s, kFindDidNotRun);
    TextReplacement r = ReplacementFor(m, text, *settings, finder->IsGrep());
    // Replacing 4 to 7 by five characters gives a delta of 2: a range end of 10 becomes 12 and the
    // position becomes 9.
    const int32_t delta = int32_t(r.text.size()) - (m.end - m.start);
    if (search.source->Replace({r}) != kSuccess) return End(s, kFindDidNotRun, "The text could not be changed.");
    search.found.reset();
    search.scopeEnd += delta;
    // Goes on behind the inserted text, so the change text is not searched itself. Changing "a" to
    // "aa" would otherwise find its own result again and again.
    search.position = m.start + int32_t(r.text.size());
    // Replacing an empty match by nothing moves neither text nor position, so the place must be
    // remembered as in FindNextIn.
    search.emptyAt = r.text.empty() && m.start == m.end ? m.start : -1;
    story = search.source->GetStoryRef();
    start = m.start;
    end = search.position;
    return kFindMatch;
}

// Every match from the search's position to the scope's end (in a document
// scope, to the end of its last story), in one step; the search ends.
int32_t ChangeAllIn(SearchState& s, UIDRef& story, int32_t& start, int32_t& end, int32_t& count) {
    // Set before the first return, so the caller gets 0 even if nothing runs.
    count = 0;
    if (!Live(s)) return kFindDidNotRun;
    SearchState::Search& search = *s.search;
    const FindChangeSettings* settings = nullptr;
    const findengine::Finder* finder = CurrentFinder(s, settings);
    if (!finder) return End(s, kFindDidNotRun);
    do {
        if (!Current(search)) break;
        // The view serves the whole collecting pass, as the text is edited only after all matches
        // of the story are known. That is why the match offsets need no correction for earlier
        // replacements.
        std::u16string_view text = search.source->GetText();
        std::vector<TextReplacement> changes;
        std::string error;
        const findengine::Acceptor accept = StyleFilter(search.source, *settings);
        findengine::Outcome outcome = EachSegment(
            search.source, search.position, ScopeEnd(search), [&](std::u16string_view seen, int32_t from, int32_t end) {
                const findengine::Outcome o = finder->FindAll(
                    seen, from, end, accept,
                    [&](const findengine::Match& m) {
                        // Uses the full text instead of the segment's; the offsets agree because
                        // the segment's text also starts at 0.
                        changes.push_back(ReplacementFor(m, text, *settings, finder->IsGrep()));
                    },
                    error);
                // A match is turned into kNoMatch because EachSegment stops at any other answer,
                // and the remaining segments would be left out. Errors are passed on and stop it.
                return o == findengine::Outcome::kError ? o : findengine::Outcome::kNoMatch;
            });
        if (outcome == findengine::Outcome::kError) return End(s, kFindDidNotRun, error);
        // In a do-while loop this jumps to the condition, so Advance still runs and the next story
        // follows.
        if (changes.empty()) continue;
        int32_t shift = 0;
        // Replacing 2 to 4 by five characters and deleting 8 to 9 gives 3 - 1 = 2. The reported
        // range is then 2 to 11, the last old end 9 plus 2. This relies on the matches coming in
        // ascending order.
        for (const TextReplacement& r : changes) shift += int32_t(r.text.size()) - (r.end - r.start);
        if (search.source->Replace(changes) != kSuccess)
            return End(s, kFindDidNotRun, "The text could not be changed.");
        // The reported range is that of the first story changed, while count adds up the changes
        // of all stories.
        if (count == 0) {
            story = search.source->GetStoryRef();
            start = changes.front().start;
            end = changes.back().end + shift;
        }
        count += int32_t(changes.size());
    } while (Advance(search));
    return End(s, count > 0 ? kFindMatch : kFindNoFurtherMatch);
}

class FindChangeContext : public CPMUnknown<IFindChangeContext> {
public:
    using InterfaceType = IFindChangeContext;
    using CPMUnknown::CPMUnknown;

    // All arguments are checked before the state is touched, so a failed start leaves a running
    // search as it was. The service and options must be present but are not kept: the settings are
    // read from the session at each find or change.
    ErrorCode StartSearch(IPMUnknown* service, IPMUnknown* scope, IFindChangeOptions* options, int32_t) override {
        SearchState* s = SessionSearch();
        InterfacePtr<IFindSearchService> isService(service, IID_IFINDSEARCHSERVICE);
        InterfacePtr<IFindScope> isScope(scope, IID_IFINDSCOPE);
        if (!s || !isService || !isScope || !(isScope->GetSource() || isScope->GetDocument()) || !options)
            return kFailure;
        SearchState::Search search;
        // The scope's getters add no reference, so the search takes its own here and does not
        // depend on the scope object staying alive.
        search.source = InterfacePtr<ITextSource>(isScope->GetSource(), IID_ITEXTSOURCE);
        search.document = InterfacePtr<IPMUnknown>(isScope->GetDocument(), IID_IUNKNOWN);
        search.scopeStart = search.position = isScope->GetStart();
        search.scopeEnd = isScope->GetEnd();
        search.wholeStory = isScope->IsWholeStory();
        s->search = std::move(search);
        s->lastError.clear();
        return kSuccess;
    }
    // Any value is stored as given, and GetState returns it, -1 included. Only -1 touches the
    // search, and it clears the last error as well.
    void SetState(int32_t state) override {
        if (SearchState* s = SessionSearch()) {
            s->state = state;
            if (state == -1) {
                s->search.reset();
                s->lastError.clear();
            }
        }
    }
    int32_t GetState() const override {
        SearchState* s = SessionSearch();
        return s ? s->state : 0;
    }
    bool16 IsSearchInProgress() const override {
        SearchState* s = SessionSearch();
        // Asking can also end the search: Live drops it if its text or document has gone.
        return s && Live(*s);
    }
    PMString GetLastError() const override {
        SearchState* s = SessionSearch();
        PMString text(s ? s->lastError.c_str() : "");
        // The message is finished text, not a key to look up in the string tables.
        text.SetTranslatable(false);
        return text;
    }
    int32_t FindNext(UIDRef& story, int32_t& start, int32_t& end) override {
        SearchState* s = SessionSearch();
        return s ? FindNextIn(*s, story, start, end) : kFindDidNotRun;
    }
    int32_t ChangeFound(UIDRef& story, int32_t& start, int32_t& end) override {
        SearchState* s = SessionSearch();
        return s ? ChangeFoundIn(*s, story, start, end) : kFindDidNotRun;
    }
    int32_t ChangeAll(UIDRef& story, int32_t& start, int32_t& end, int32_t& count) override {
        SearchState* s = SessionSearch();
        return s ? ChangeAllIn(*s, story, start, end, count) : kFindDidNotRun;
    }
};

// Has no operations; StartSearch only requires that the object passed as service carries this
// interface.
class FindSearchService : public CPMUnknown<IFindSearchService> {
public:
    using InterfaceType = IFindSearchService;
    using CPMUnknown::CPMUnknown;
};

// Carries either a text with its range or a document, and holds a reference to it. Neither setter
// clears what the other one set, so a scope object is meant to be filled once.
class FindScope : public CPMUnknown<IFindScope> {
public:
    using InterfaceType = IFindScope;
    using CPMUnknown::CPMUnknown;
    void Set(ITextSource* source, int32_t start, int32_t end, bool wholeStory, const Flags& flags) override {
        fSource = InterfacePtr<ITextSource>(source, IID_ITEXTSOURCE);
        fStart = start;
        fEnd = end;
        fWholeStory = wholeStory;
        fFlags = flags;
    }
    ITextSource* GetSource() const override { return fSource.get(); }
    void SetDocument(IPMUnknown* document, const Flags& flags) override {
        fDocument = InterfacePtr<IPMUnknown>(document, IID_IUNKNOWN);
        fFlags = flags;
    }
    IPMUnknown* GetDocument() const override { return fDocument.get(); }
    int32_t GetStart() const override { return fStart; }
    int32_t GetEnd() const override { return fEnd; }
    bool IsWholeStory() const override { return fWholeStory; }
    Flags GetFlags() const override { return fFlags; }

private:
    InterfacePtr<ITextSource> fSource;
    InterfacePtr<IPMUnknown> fDocument;
    int32_t fStart = 0, fEnd = 0;
    bool fWholeStory = false;
    Flags fFlags;
};

// Returns a new scope boss whose reference passes to the caller, or null. If the boss lacks the
// scope interface it is released here, as nobody else would do so.
IPMUnknown* NewScope(ITextSource* source, int32_t start, int32_t end, bool wholeStory, const IFindScope::Flags& f) {
    Host* host = Host::Current();
    if (!source || !host) return nullptr;
    IPMUnknown* boss = host->Model().CreateObject(kFindScopeBoss);
    InterfacePtr<IFindScope> scope(boss, IID_IFINDSCOPE);
    if (!scope) {
        if (boss) boss->Release();
        return nullptr;
    }
    scope->Set(source, start, end, wholeStory, f);
    return boss;
}

class FindChangeUtils : public CPMUnknown<IFindChangeUtils> {
public:
    using InterfaceType = IFindChangeUtils;
    using CPMUnknown::CPMUnknown;
    IPMUnknown* QueryDocumentScope(const IPMUnknown* document, const IFindScope::Flags& flags) override {
        InterfacePtr<IStoryList> stories(document, IID_ISTORYLIST);
        Host* host = Host::Current();
        if (!stories || !host) return nullptr;
        IPMUnknown* boss = host->Model().CreateObject(kFindScopeBoss);
        InterfacePtr<IFindScope> scope(boss, IID_IFINDSCOPE);
        if (!scope) {
            if (boss) boss->Release();
            return nullptr;
        }
        // The story list interface itself is stored as the document; Current later queries the
        // list from it, and Live its database.
        scope->SetDocument(stories, flags);
        return boss;
    }
    IPMUnknown* QueryStoryScope(const UIDRef& story, const IFindScope::Flags& flags) override {
        InterfacePtr<ITextSource> source(Instantiate<ITextSource>(story));
        // The end given here is the present one; the whole-story flag makes ScopeEnd ask again
        // during the search.
        return source ? NewScope(source, 0, source->GetSearchEnd(), true, flags) : nullptr;
    }
    IPMUnknown* QueryRangeScope(const IPMUnknown* text, const RangeData& range,
                                const IFindScope::Flags& flags) override {
        InterfacePtr<ITextSource> source(text, IID_ITEXTSOURCE);
        // A reversed range is refused, while one reaching past the text is cut below: in a text of
        // length 10, 4 to 50 becomes 4 to 10.
        if (!source || range.start > range.end) return nullptr;
        const int32_t length = int32_t(source->GetText().size());
        const int32_t start = std::clamp(range.start, 0, length), end = std::clamp(range.end, 0, length);
        return NewScope(source, start, end, false, flags);
    }
};

// Carries both directions of a command: the context is set before it runs, and the result is
// written by FindChangeCmd::Do for the caller to read afterwards.
class FindChangeCmdData : public CPMUnknown<IFindChangeCmdData> {
public:
    using InterfaceType = IFindChangeCmdData;
    using CPMUnknown::CPMUnknown;
    int32_t GetStatus() const override { return fStatus; }
    UIDRef GetRange(int32_t& start, int32_t& end) const override {
        // The caller's start and end stay untouched unless the status is kFindMatch, so the status
        // must be checked before they are used.
        if (fStatus == kFindMatch) {
            start = fStart;
            end = fEnd;
        }
        return fStory;
    }
    void SetContext(IFindChangeContext* context) override {
        fContext = InterfacePtr<IFindChangeContext>(context, IID_IFINDCHANGECONTEXT);
    }
    IFindChangeContext* GetContext() const override { return fContext.get(); }
    int32_t GetChangeCount() const override { return fCount; }
    void SetResult(int32_t status, const UIDRef& story, int32_t start, int32_t end, int32_t count) override {
        fStatus = status;
        fStory = story;
        fStart = start;
        fEnd = end;
        fCount = count;
    }

private:
    InterfacePtr<IFindChangeContext> fContext;
    int32_t fStatus = kFindDidNotRun, fStart = -1, fEnd = -1, fCount = 0;
    UIDRef fStory;
};

// The three commands share their shape: run one operation of the context and
// report its status. A search that did not run is a failed command.
class FindChangeCmd : public Command {
public:
    enum Kind { kFind, kChange, kChangeAll };
    FindChangeCmd(IPMUnknown* boss, Kind kind)
        : Command(boss, kind == kFind     ? "Find"
                        : kind == kChange ? "Change"
                                          : "Change All"),
          fKind(kind) {}

protected:
    ErrorCode Do() override {
        InterfacePtr<IFindChangeCmdData> data{QueryData<IFindChangeCmdData>()};
        if (!data) return kFailure;
        IFindChangeContext* context = data->GetContext();
        UIDRef story;
        int32_t start = -1, end = -1, count = 0;
        // A command without a context counts as a search that did not run.
        int32_t status = !context           ? kFindDidNotRun
                         : fKind == kFind   ? context->FindNext(story, start, end)
                         : fKind == kChange ? context->ChangeFound(story, start, end)
                                            : context->ChangeAll(story, start, end, count);
        // Stored before the return value is chosen, so the status can be read from a failed
        // command too.
        data->SetResult(status, story, start, end, count);
        // Finding no further match is a success; only kFindDidNotRun fails the command.
        return status == kFindDidNotRun ? kFailure : kSuccess;
    }

private:
    Kind fKind;
};

// This class and the two below only fix the kind, which gives each implementation ID a class that
// is constructed from the boss alone.
class FindNextCmd : public FindChangeCmd {
public:
    explicit FindNextCmd(IPMUnknown* boss) : FindChangeCmd(boss, kFind) {}
};
class ChangeCmd : public FindChangeCmd {
public:
    explicit ChangeCmd(IPMUnknown* boss) : FindChangeCmd(boss, kChange) {}
};
class ChangeAllCmd : public FindChangeCmd {
public:
    explicit ChangeAllCmd(IPMUnknown* boss) : FindChangeCmd(boss, kChangeAll) {}
};

HOST_IMPLEMENTATION(FindSearchState, kFindSearchStateImpl);
HOST_IMPLEMENTATION(FindChangeContext, kFindChangeContextImpl);
HOST_IMPLEMENTATION(FindSearchService, kFindSearchServiceImpl);
HOST_IMPLEMENTATION(FindScope, kFindScopeImpl);
HOST_IMPLEMENTATION(FindChangeUtils, kFindChangeUtilsImpl);
HOST_IMPLEMENTATION(FindChangeCmdData, kFindChangeCmdDataImpl);
HOST_IMPLEMENTATION(FindNextCmd, kFindNextCmdImpl);
HOST_IMPLEMENTATION(ChangeCmd, kChangeCmdImpl);
HOST_IMPLEMENTATION(ChangeAllCmd, kChangeAllCmdImpl);

// Adding the state to the session boss is what makes the search one per session; without this
// entry SessionSearch gives null and the context's operations do nothing.
HostClassAddIn gSessionSearch(kSessionBoss, nullptr, {{IID_IFINDSEARCHSTATE, kFindSearchStateImpl}});
HostClassAddIn gFindObject(kFindChangeObjectBoss, "kFindChangeObjectBoss",
                           {{IID_IFINDCHANGECONTEXT, kFindChangeContextImpl}});
HostClassAddIn gSearchService(kFindSearchServiceBoss, "kFindSearchServiceBoss",
                              {{IID_IFINDSEARCHSERVICE, kFindSearchServiceImpl}});
HostClassAddIn gScope(kFindScopeBoss, "kFindScopeBoss", {{IID_IFINDSCOPE, kFindScopeImpl}});
HostClassAddIn gUtils(kUtilsBoss, nullptr, {{IID_IFINDCHANGEUTILS, kFindChangeUtilsImpl}});
// A command boss needs both interfaces, because Do fails at once if it finds no command data
// beside it.
HostClassAddIn gFindCmd(kFindNextCmdBoss, "kFindNextCmdBoss",
                        {{IID_ICOMMAND, kFindNextCmdImpl}, {IID_IFINDCHANGECMDDATA, kFindChangeCmdDataImpl}});
HostClassAddIn gChangeCmd(kChangeCmdBoss, "kChangeCmdBoss",
                          {{IID_ICOMMAND, kChangeCmdImpl}, {IID_IFINDCHANGECMDDATA, kFindChangeCmdDataImpl}});
HostClassAddIn gChangeAllCmd(kChangeAllCmdBoss, "kChangeAllCmdBoss",
                             {{IID_ICOMMAND, kChangeAllCmdImpl}, {IID_IFINDCHANGECMDDATA, kFindChangeCmdDataImpl}});
// Lets the service registry hand out the find-and-change object under kFindChangeService.
HostServiceProvider gFindObjectProvider(kFindChangeService, kFindChangeObjectBoss);

}  // namespace

// Takes effect at the next find or change, when CurrentFinder copies the limit into the match
// options. Does nothing without a session state.
void SetFindTimeLimit(int32_t steps) {
    if (SearchState* s = SessionSearch()) s->timeLimit = steps;
}
