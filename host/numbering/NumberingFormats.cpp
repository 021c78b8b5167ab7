/*
 * Finds the numbering formats that plug-ins offer as services and puts them to use by name. Both
 * public functions run a visitor over the same walk, which makes one object per service class,
 * asks it and releases it before the next. Listing visits them all, while formatting ends the walk
 * at its first match.
 */
#include "host/numbering/detail/NumberingFormats.h"

#include <functional>

#include "host/core/InterfacePtr.h"
#include "host/core/detail/Host.h"
#include "host/core/detail/ResourceDefinitions.h"
#include "host/numbering/INumberConverter.h"

namespace {

HostResourceSymbol gNumberConverterIID("IID_INUMBERCONVERTER", IID_INUMBERCONVERTER);

constexpr const char* kNumberingService = "numbering-converter";

// Calls visit with each offered converter until it answers true.
void ForEachConverter(const std::function<bool(const INumberConverter&)>& visit) {
    Host* host = Host::Current();
    if (!host) return;
    for (ClassID id : host->ServiceClasses(kNumberingService)) {
        IPMUnknown* boss = host->Model().CreateObject(id);
        if (!boss) continue;
        bool done = false;
        {
            // The pointer's own block ends before the Release below, so the converter is let go
            // while the boss is still held.
            InterfacePtr<INumberConverter> converter(boss);
            done = converter && visit(*converter);
        }
        boss->Release();
        if (done) return;
    }
}

}  // namespace

std::vector<PMString> GetNumberingFormatNames() {
    std::vector<PMString> names;
    ForEachConverter([&](const INumberConverter& converter) {
        PMString name;
        converter.GetFormatName(name);
        names.push_back(name);
        return false;
    });
    return names;
}

std::optional<PMString> FormatNumber(const PMString& formatName, int32_t number) {
    std::optional<PMString> text;
    ForEachConverter([&](const INumberConverter& converter) {
        PMString name;
        converter.GetFormatName(name);
        // When two formats share a name, the first in service order gives the text.
        if (!(name == formatName)) return false;
        PMString out;
        converter.NumberToString(number, out);
        text = out;
        return true;
    });
    return text;
}
