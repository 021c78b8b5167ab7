/*
 * Offers two Chinese number formats to the host through one template, instantiated per format
 * record, so a converter takes both its name and its conversion from the same record.
 */
#include "brindlemax/annotation/numerals/NumberingFormats.h"
#include "brindlemax/common/BrindlemaxIDs.h"
#include "host/core/CPMUnknown.h"
#include "host/core/Factory.h"
#include "host/numbering/INumberConverter.h"

namespace {

// The two Chinese numbering formats offered to the host.
template <const ChineseNumberingFormat& Format>
class ChineseConverter : public CPMUnknown<INumberConverter> {
public:
    using CPMUnknown::CPMUnknown;
    int32_t GetVersion() const override { return 1; }
    void GetFormatName(PMString& name) const override { name = PMString(std::string(Format.formatName).c_str()); }
    void NumberToString(int32_t number, PMString& text) const override {
        std::u16string numeral;
        Format.numberToText(number, numeral);
        text = PMString(WideString(std::move(numeral)));
    }
};

using ChineseNumberConverter = ChineseConverter<kChineseNumberingFormat>;
using ChineseNUMberConverter = ChineseConverter<kChineseFinancialNumberingFormat>;

}  // namespace

// The two class names differ only in letter case, so take care to keep each paired with its own
// implementation ID.
HOST_IMPLEMENTATION(ChineseNumberConverter, kBrindlemaxChineseNumberConverterImpl);
HOST_IMPLEMENTATION(ChineseNUMberConverter, kBrindlemaxChineseNUMberConverterImpl);
