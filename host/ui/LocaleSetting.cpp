/*
 * Keeps one process-wide language number and translates texts through the "strings" resource
 * entries for that language. The string code reaches the lookup through a function registered
 * during static initialisation.
 */
#include "host/ui/LocaleSetting.h"

#include <boost/json.hpp>

#include "host/strings/detail/Translation.h"
#include "host/ui/detail/ViewResources.h"

namespace {

int32_t gLanguage = kEnglishLanguageID;

// {"strings": [{"language": 33, "texts": {"Root": "根"}}]}
bool LookUp(const WideString& text, WideString& translation) {
    std::string key = text.ToUTF8();
    // The first table of the current language that holds the key as a string wins. A table without
    // it does not end the search, so several entries can share one language.
    for (const ResourceEntry& e : FindResourceEntries("strings")) {
        const boost::json::value* language = e.entry->if_contains("language");
        const boost::json::value* texts = e.entry->if_contains("texts");
        if (!language || !language->is_int64() || language->as_int64() != gLanguage) continue;
        if (!texts || !texts->is_object()) continue;
        const boost::json::value* found = texts->as_object().if_contains(key);
        if (found && found->is_string()) {
            translation = WideString(std::string_view(found->as_string()));
            return true;
        }
    }
    return false;
}

struct InstallLookup {
    InstallLookup() { SetTranslationLookup(LookUp); }
} gInstall;

}  // namespace

PMLocaleId WLocaleSetting::GetLocale() { return PMLocaleId{gLanguage}; }

void WLocaleSetting::SetUserInterfaceLanguage(int32_t language) { gLanguage = language; }
