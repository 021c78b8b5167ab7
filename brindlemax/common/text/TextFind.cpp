// A literal search of a text in a range with the host's find engine.
#include "brindlemax/common/find/FindChangeHelpers.h"
#include "brindlemax/common/text/TextRanges.h"
#include "host/document/Utils.h"
#include "host/find/IFindChangeUtils.h"
#include "host/text/ITextModel.h"

// BeginFind supplies the options for the text and styles, the flags are written into them, and
// FinishFind searches the scope built from the range. The options must be complete before
// FinishFind runs, since they are session state and not passed to it.
int32_t TextFindAllInRange(K2Vector<RangeData>& list, const WideString& findText, const ITextModel* model,
                           const RangeData& range, const UIDRef& paraStyle, const UIDRef& charStyle, bool16 flag1,
                           bool16 flag2, bool16 flag3, bool16 flag4, bool16 flag5, bool16 flag6, bool16 flag7,
                           bool16 flag8, bool16 flag9, bool16 flag10) {
    constexpr int32_t kText = IFindChangeOptions::kTextSearch;
    InterfacePtr<IFindChangeOptions> options = BeginFind(kText, findText, paraStyle, charStyle);
    if (!options) return 1;
    options->SetIncludeLockedLayers(flag1, kText);
    options->SetIncludeLockedStories(flag2, kText);
    options->SetIncludeHiddenLayers(flag3, kText);
    options->SetIncludeMasterPages(flag4, kText);
    options->SetIncludeFootnotes(flag5, kText);
    options->SetIncludeHiddenText(flag6, kText);
    options->SetWholeWord(flag7, kText);
    options->SetCaseSensitive(flag8, kText);
    options->SetKanaSensitive(flag9, kText);
    options->SetWidthSensitive(flag10, kText);

    Utils<IFindChangeUtils> utils;
    // The first six flags go both to the options above and to the scope, so the two must stay in
    // step.
    const IFindScope::Flags scopeFlags{{flag1, flag2, flag3, flag4, flag5, flag6}};
    // A null model or missing utils leaves the scope null, and FinishFind still decides the
    // result.
    InterfacePtr<IPMUnknown> scope(utils && model ? utils->QueryRangeScope(model, range, scopeFlags) : nullptr);
    return FinishFind(scope, list);
}
