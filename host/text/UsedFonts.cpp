// Font attributes, the document's font families and its used-font list.
#include <algorithm>
#include <set>

#include "host/core/CPMUnknown.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/core/detail/ResourceDefinitions.h"
#include "host/document/CPMPersist.h"
#include "host/document/IDataBase.h"
#include "host/document/IDocument.h"
#include "host/document/detail/DocumentBuilder.h"
#include "host/fonts/IDocFontMgr.h"
#include "host/text/ITextModel.h"
#include "host/text/IUsedFontList.h"
#include "host/text/TextAttributes.h"

namespace {

// A family record's name, as the document font manager keeps it.
class DocFontFamily : public CPMUnknown<IDocFontFamily> {
public:
    using InterfaceType = IDocFontFamily;
    using CPMUnknown::CPMUnknown;
    // Looked up by the record's own UID at each call, nothing being cached here; without a persist
    // interface the name is empty.
    PMString GetFamilyName() const override {
        InterfacePtr<IPMPersist> persist(this, IID_IPMPERSIST);
        PMString s = persist ? GetDocFontFamilyName(persist->GetDataBase(), persist->GetUID()) : PMString();
        // A font name is data, not interface text, so it must not go through string translation.
        s.SetTranslatable(false);
        return s;
    }
};

// Not persistent: what the last update read.
class UsedFontList : public CPMUnknown<IUsedFontList> {
public:
    using InterfaceType = IUsedFontList;
    using CPMUnknown::CPMUnknown;
    // Rebuilds the list from the user-accessible stories. The getters below answer from this
    // snapshot, so they know nothing before the first call and miss later edits until the next
    // one.
    void UpdateUsedFonts() override {
        // Cleared before the early return, so an update that finds no story list leaves an empty
        // result, not a stale one.
        fFamilies.clear();
        InterfacePtr<IPMPersist> persist(this, IID_IPMPERSIST);
        IDataBase* db = persist ? persist->GetDataBase() : nullptr;
        InterfacePtr<IStoryList> stories{db ? Instantiate<IStoryList>(GetDocumentRef(db)) : nullptr};
        if (!stories) return;
        for (int32_t s = 0; s < stories->GetUserAccessibleStoryCount(); ++s)
            ReadStory(stories->GetNthUserAccessibleStoryUID(s));
    }
    int32_t GetFamilyCount() const override { return int32_t(fFamilies.size()); }
    // The index follows the order of first use and may name another family after an update; a
    // negative or too large one gives kInvalidUID.
    UID GetNthFamilyUID(int32_t n) const override {
        return n >= 0 && size_t(n) < fFamilies.size() ? fFamilies[size_t(n)].first : kInvalidUID;
    }
    // An entry may be an empty string: ReadStory records that where a family has no style name.
    K2Vector<PMString> GetNthFamilyStyles(int32_t n) const override {
        K2Vector<PMString> out;
        if (n < 0 || size_t(n) >= fFamilies.size()) return out;
        for (const WideString& style : fFamilies[size_t(n)].second) {
            PMString s(style);
            s.SetTranslatable(false);
            out.push_back(s);
        }
        return out;
    }

private:
    // Samples the font once per run start instead of once per character. With character runs at 0
    // and 5 and paragraph runs at 0 and 3, the set holds 0, 3 and 5, and the scanner is asked at
    // those three places.
    void ReadStory(const UIDRef& story) {
        InterfacePtr<ITextModel> model{Instantiate<ITextModel>(story)};
        InterfacePtr<ITextScanner> scanner{Instantiate<ITextScanner>(story)};
        if (!model || !scanner) return;
        // The font can change only where a run of either strand starts.
        std::set<int32_t> starts{0};
        for (ClassID strand : {kCharAttrStrandBoss, kParaAttrStrandBoss}) {
            InterfacePtr<IAttributeStrand> runs(
                static_cast<IAttributeStrand*>(model->QueryStrand(strand, IID_IATTRIBUTESTRAND)));
            if (runs)
                runs->VisitRuns(0, model->TotalLength(), [&](int32_t start, const AttributeRun&) {
                    starts.insert(start);
                    return true;
                });
        }
        for (int32_t at : starts) {
            // Index 0 is in the set from the outset, so an empty story would otherwise be read
            // past its end.
            if (at >= model->TotalLength()) continue;
            const auto family = scanner->GetAttributeAt(kTextAttrFontUIDBoss, at);
            const auto style = scanner->GetAttributeAt(kTextAttrFontStyleBoss, at);
            // Points into the local family value, as name below points into style; both locals
            // must outlive these pointers.
            const UID* uid = family ? std::get_if<UID>(&*family) : nullptr;
            if (!uid || *uid == kInvalidUID) continue;
            // A missing style still lists the family, under an empty style name.
            const WideString* name = style ? std::get_if<WideString>(&*style) : nullptr;
            Add(*uid, name ? *name : WideString());
        }
    }
    // Keeps families and styles unique and in order of first use: adding A Bold, B Regular, A
    // Bold, A Italic leaves A with Bold and Italic, then B with Regular.
    void Add(UID family, const WideString& style) {
        auto it = std::find_if(fFamilies.begin(), fFamilies.end(), [&](const auto& f) { return f.first == family; });
        // Inserting can move the vector's storage, so the iterator is taken anew from the result
        // before it is used below.
        if (it == fFamilies.end()) it = fFamilies.insert(fFamilies.end(), {family, {}});
        if (std::find(it->second.begin(), it->second.end(), style) == it->second.end()) it->second.push_back(style);
    }
    // Each family UID stands once, with at least one style, since Add puts a style in with every
    // new family.
    std::vector<std::pair<UID, std::vector<WideString>>> fFamilies;
};

HOST_IMPLEMENTATION(DocFontFamily, kDocFontFamilyImpl);
HOST_IMPLEMENTATION(UsedFontList, kUsedFontListImpl);
HostClassAddIn gFamilyClass(kDocFontFamilyBoss, nullptr, {{IID_IDOCFONTFAMILY, kDocFontFamilyImpl}});
HostClassAddIn gUsedFonts(kDocBoss, nullptr, {{IID_IUSEDFONTLIST, kUsedFontListImpl}});

}  // namespace

// Gives kInvalidUID when the database, its document or the font manager is missing; callers must
// test for it.
UID DocumentFonts::UseFamily(IDataBase* db, const PMString& family) {
    InterfacePtr<IDocument> doc{db ? Instantiate<IDocument>(GetDocumentRef(db)) : nullptr};
    InterfacePtr<IDocFontMgr> fonts{doc ? Instantiate<IDocFontMgr>(doc->GetDocWorkspace()) : nullptr};
    return fonts ? fonts->GetFontFamilyUID(family, 1) : kInvalidUID;
}

// The story and the family are both resolved before the text is touched, so either failure leaves
// the attributes as they were.
ErrorCode DocumentFonts::SetFont(const UIDRef& story, int32_t start, int32_t length, const PMString& family,
                                 const PMString& style) {
    InterfacePtr<ITextModel> model{Instantiate<ITextModel>(story)};
    if (!model) return kFailure;
    const UID uid = UseFamily(story.GetDataBase(), family);
    if (uid == kInvalidUID) return kFailure;
    // The value types matter: ReadStory finds a font only as a UID and a style only as a
    // WideString.
    TextAttrMap attrs{{kTextAttrFontUIDBoss, uid}, {kTextAttrFontStyleBoss, style.GetWideString()}};
    // The range is given by its two ends: start 10 and length 5 become 10 and 15. Neither number
    // is checked here.
    return model->ApplyAttributes(RangeData(start, start + length), attrs, kInvalidUID, 0);
}
