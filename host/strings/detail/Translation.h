#pragma once
#include "host/base/HostAPI.h"
#include "host/strings/WideString.h"

// Where PMString::Translate finds translations: the module that keeps the
// user-interface locale and the plug-ins' string tables sets the lookup.
using TranslationLookup = bool (*)(const WideString& text, WideString& translation);
HOST_API void SetTranslationLookup(TranslationLookup lookup);
