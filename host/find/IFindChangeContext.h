#pragma once
// The find-and-change context (0x8409 on the find-and-change object, which
// the session's service registry gives as service 0x8401 of class 0x8401).
// Every such object shows the one search of the session: at most one search
// is in progress at a time.
#include "host/base/UIDRef.h"
#include "host/core/IPMUnknown.h"
#include "host/find/FindIDs.h"
#include "host/strings/PMString.h"

class IFindChangeOptions;

// A search service (0x8404 on class 0x8425): what starts a search.
class IFindSearchService : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IFINDSEARCHSERVICE;
};

class IFindChangeContext : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IFINDCHANGECONTEXT;
    // 3: starts a search over the scope (a find scope object), replacing one in
    // progress. Fails (and starts nothing) without a service, scope or options.
    virtual ErrorCode StartSearch(IPMUnknown* service, IPMUnknown* scope, IFindChangeOptions* options,
                                  int32_t reserved) = 0;
    // 6: writes the state value; -1 ends the search in progress.
    virtual void SetState(int32_t state) = 0;
    virtual int32_t GetState() const = 0;
    // 10
    virtual bool16 IsSearchInProgress() const = 0;
    // Why the last search stopped with an error (a bad or runaway pattern); empty otherwise.
    virtual PMString GetLastError() const = 0;

    // Run by the commands 0x8402, 0x8403 and 0x8405; each gives a FindStatus.
    virtual int32_t FindNext(UIDRef& story, int32_t& start, int32_t& end) = 0;
    virtual int32_t ChangeFound(UIDRef& story, int32_t& start, int32_t& end) = 0;
    virtual int32_t ChangeAll(UIDRef& story, int32_t& start, int32_t& end, int32_t& count) = 0;
};

// The find scope made by the utilities 0x840D: a text and a range of it.
class ITextSource;
class IFindScope : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IFINDSCOPE;
    struct Flags {
        bool16 value[6] = {0, 0, 0, 0, 0, 0};
    };
    virtual void Set(ITextSource* source, int32_t start, int32_t end, bool wholeStory, const Flags& flags) = 0;
    // No reference added.
    virtual ITextSource* GetSource() const = 0;
    // A document scope: every story of the document (the boss that carries its
    // story list), in story-list order; no reference added.
    virtual void SetDocument(IPMUnknown* document, const Flags& flags) = 0;
    virtual IPMUnknown* GetDocument() const = 0;
    virtual int32_t GetStart() const = 0;
    virtual int32_t GetEnd() const = 0;
    // A whole-story scope follows the text's length as it changes.
    virtual bool IsWholeStory() const = 0;
    virtual Flags GetFlags() const = 0;
};
