#pragma once
// The session's find-and-change options (0x8401 on the session): one set per
// search mode, 0 text and 1 GREP. The numbers in the comments are the
// operations' numbers as the plug-ins name them (0 to 2: reference counting).
#include "host/base/UIDRef.h"
#include "host/core/IPMUnknown.h"
#include "host/find/FindIDs.h"
#include "host/strings/WideString.h"

struct FindChangeSettings {
    WideString findText, changeText;
    UIDRef findParaStyle, findCharStyle, changeParaStyle, changeCharStyle;  // kInvalidUIDRef: no filter
    // Scope options: kept and handed on; the host's texts have no locked or
    // hidden parts, master pages or footnotes, so they change no result yet.
    bool16 includeLockedLayers = 0;   // 22, option flag 1
    bool16 includeLockedStories = 0;  // 18, flag 2
    bool16 includeHiddenLayers = 0;   // 20, flag 3
    bool16 includeMasterPages = 0;    // 16, flag 4
    bool16 includeFootnotes = 1;      // 24, flag 5
    bool16 includeHiddenText = 1;     // 26, flag 6
    // Text mode only.
    bool16 wholeWord = 0;      // 30, flag 7
    bool16 caseSensitive = 0;  // 4, flag 8
    // Text mode only (a GREP pattern writes its own classes).
    bool16 kanaSensitive = 1;   // 6, flag 9
    bool16 widthSensitive = 1;  // 8, flag 10
    friend bool operator==(const FindChangeSettings&, const FindChangeSettings&) = default;
};

class IFindChangeOptions : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IFINDCHANGEOPTIONS;
    enum SearchMode : int32_t { kTextSearch = 0, kGrepSearch = 1 };

    // A mode other than 0 and 1 is ignored by every setter.
    virtual void SetCaseSensitive(bool16 on, int32_t mode) = 0;                   // 4
    virtual void SetKanaSensitive(bool16 on, int32_t mode) = 0;                   // 6
    virtual void SetWidthSensitive(bool16 on, int32_t mode) = 0;                  // 8
    virtual void SetSearchMode(int32_t mode) = 0;                                 // 10
    virtual void SetIncludeMasterPages(bool16 on, int32_t mode) = 0;              // 16
    virtual void SetIncludeLockedStories(bool16 on, int32_t mode) = 0;            // 18
    virtual void SetIncludeHiddenLayers(bool16 on, int32_t mode) = 0;             // 20
    virtual void SetIncludeLockedLayers(bool16 on, int32_t mode) = 0;             // 22
    virtual void SetIncludeFootnotes(bool16 on, int32_t mode) = 0;                // 24
    virtual void SetIncludeHiddenText(bool16 on, int32_t mode) = 0;               // 26
    virtual void SetWholeWord(bool16 on, int32_t mode) = 0;                       // 30
    virtual void SetFindString(const WideString& text, int32_t mode) = 0;         // 34
    virtual void SetChangeString(const WideString& text, int32_t mode) = 0;       // 36
    virtual void SetFindCharStyle(UID style, IDataBase* db, int32_t mode) = 0;    // 51
    virtual void SetFindParaStyle(UID style, IDataBase* db, int32_t mode) = 0;    // 52
    virtual void SetChangeCharStyle(UID style, IDataBase* db, int32_t mode) = 0;  // 54
    virtual void SetChangeParaStyle(UID style, IDataBase* db, int32_t mode) = 0;  // 55
    // 66: both modes back to the defaults above, empty texts, no styles, text mode.
    virtual void Reset() = 0;

    virtual int32_t GetSearchMode() const = 0;
    // The settings of mode 0 or 1 (any other value reads mode 0).
    virtual const FindChangeSettings& GetSettings(int32_t mode) const = 0;
};
