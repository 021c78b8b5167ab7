// The session's find-and-change options (0x8401).
#include "host/core/CPMUnknown.h"
#include "host/core/ISession.h"
#include "host/core/detail/ObjectModel.h"
#include "host/find/IFindChangeOptions.h"

namespace {

// Keeps two separate sets of settings, one for text and one for grep searches, and the mode in
// force. The setters of single options go through Write(), so a change to one mode's set leaves
// the other as it was, and switching the mode moves nothing between them.
class FindChangeOptions : public CPMUnknown<IFindChangeOptions> {
public:
    using InterfaceType = IFindChangeOptions;
    using CPMUnknown::CPMUnknown;

    void SetCaseSensitive(bool16 on, int32_t mode) override { Write(mode, &FindChangeSettings::caseSensitive, on); }
    void SetKanaSensitive(bool16 on, int32_t mode) override { Write(mode, &FindChangeSettings::kanaSensitive, on); }
    void SetWidthSensitive(bool16 on, int32_t mode) override { Write(mode, &FindChangeSettings::widthSensitive, on); }
    // An unknown mode is dropped without a sign and the current one stays, so fMode holds one of
    // the two known modes.
    void SetSearchMode(int32_t mode) override {
        if (mode == kTextSearch || mode == kGrepSearch) fMode = mode;
    }
    void SetIncludeMasterPages(bool16 on, int32_t mode) override {
        Write(mode, &FindChangeSettings::includeMasterPages, on);
    }
    void SetIncludeLockedStories(bool16 on, int32_t mode) override {
        Write(mode, &FindChangeSettings::includeLockedStories, on);
    }
    void SetIncludeHiddenLayers(bool16 on, int32_t mode) override {
        Write(mode, &FindChangeSettings::includeHiddenLayers, on);
    }
    void SetIncludeLockedLayers(bool16 on, int32_t mode) override {
        Write(mode, &FindChangeSettings::includeLockedLayers, on);
    }
    void SetIncludeFootnotes(bool16 on, int32_t mode) override {
        Write(mode, &FindChangeSettings::includeFootnotes, on);
    }
    void SetIncludeHiddenText(bool16 on, int32_t mode) override {
        Write(mode, &FindChangeSettings::includeHiddenText, on);
    }
    void SetWholeWord(bool16 on, int32_t mode) override { Write(mode, &FindChangeSettings::wholeWord, on); }
    void SetFindString(const WideString& text, int32_t mode) override {
        Write(mode, &FindChangeSettings::findText, text);
    }
    void SetChangeString(const WideString& text, int32_t mode) override {
        Write(mode, &FindChangeSettings::changeText, text);
    }
    // Like the other three style setters, passes the style through Ref(), since the settings hold
    // a style and its database as one UIDRef.
    void SetFindCharStyle(UID style, IDataBase* db, int32_t mode) override {
        Write(mode, &FindChangeSettings::findCharStyle, Ref(style, db));
    }
    void SetFindParaStyle(UID style, IDataBase* db, int32_t mode) override {
        Write(mode, &FindChangeSettings::findParaStyle, Ref(style, db));
    }
    void SetChangeCharStyle(UID style, IDataBase* db, int32_t mode) override {
        Write(mode, &FindChangeSettings::changeCharStyle, Ref(style, db));
    }
    void SetChangeParaStyle(UID style, IDataBase* db, int32_t mode) override {
        Write(mode, &FindChangeSettings::changeParaStyle, Ref(style, db));
    }
    // Clears the sets of both modes, not just the current one's, and returns to text search.
    void Reset() override {
        fMode = kTextSearch;
        fSettings[0] = fSettings[1] = FindChangeSettings{};
    }

    int32_t GetSearchMode() const override { return fMode; }
    // Any mode but grep reads the text set, while Write() ignores a mode it does not know. The
    // reference is to the live set, so later setters show through it.
    const FindChangeSettings& GetSettings(int32_t mode) const override {
        return fSettings[mode == kGrepSearch ? 1 : 0];
    }

private:
    // T is deduced from both the field and the value, so the two types must agree exactly.
    template <class T>
    void Write(int32_t mode, T FindChangeSettings::*field, const T& value) {
        // The mode is itself the index: the two constants must stay 0 and 1, in the order
        // GetSettings() reads them.
        if (mode == kTextSearch || mode == kGrepSearch) fSettings[mode].*field = value;
    }
    // A filter without a style is no filter, whatever the database.
    static UIDRef Ref(UID style, IDataBase* db) { return style == kInvalidUID ? kInvalidUIDRef : UIDRef(db, style); }

    int32_t fMode = kTextSearch;
    FindChangeSettings fSettings[2];
};

HOST_IMPLEMENTATION(FindChangeOptions, kFindChangeOptionsImpl);
HostClassAddIn gSessionFindOptions(kSessionBoss, nullptr, {{IID_IFINDCHANGEOPTIONS, kFindChangeOptionsImpl}});

}  // namespace
