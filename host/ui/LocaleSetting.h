#pragma once
#include "host/base/HostAPI.h"
#include "host/ui/UITypes.h"

// The host's user-interface locale. Language 1 (English) is the default and
// 33 is Chinese; texts are translated through the string tables that the
// plug-ins' resources give under "strings" for each language.
class HOST_API WLocaleSetting {
public:
    static PMLocaleId GetLocale();
    static void SetUserInterfaceLanguage(int32_t language);
};

constexpr int32_t kEnglishLanguageID = 1;
constexpr int32_t kChineseLanguageID = 33;
