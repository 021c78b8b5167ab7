// A session-script step that writes numbers in the numbering formats the
// loaded plug-ins offer, as the host numbers a list with them.
#include <algorithm>
#include <string>
#include <vector>

#include "host/numbering/detail/NumberingFormats.h"
#include "tools/hostrun/Step.h"

namespace hostrun {

namespace {

// Both keys may be given; "number" then comes first. All input is checked before the first line is
// printed, so a bad value leaves no partial output.
void FormatNumbers(Step& step) {
    std::vector<int32_t> values;
    if (step.Has("number")) values.push_back(step.Int("number"));
    if (step.Has("numbers")) {
        const boost::json::value& list = step.Value("numbers");
        if (!list.is_array()) throw StepError("\"numbers\" must be a list of whole numbers");
        for (const boost::json::value& v : list.as_array()) {
            // Null for anything not held as a signed 64-bit integer, so 1.0 and "1" are refused as
            // well.
            const int64_t* n = v.if_int64();
            // The range is tested in 64 bits before narrowing; 2147483648 is refused here instead
            // of wrapping to a negative number.
            if (!n || *n < INT32_MIN || *n > INT32_MAX)
                throw StepError("\"numbers\" must be a list of whole numbers from -2147483648 to 2147483647");
            values.push_back(int32_t(*n));
        }
        // An empty list is an error even when "number" is given.
        if (list.as_array().empty()) throw StepError("\"numbers\" must list at least one number");
    }
    if (values.empty()) throw StepError("give \"number\" or \"numbers\"");
    const std::vector<PMString> offered = GetNumberingFormatNames();
    // Without "format" all the offered ones are used, in the order they were returned.
    std::vector<PMString> formats = offered;
    if (step.Has("format")) {
        const PMString asked(step.Text("format").c_str());
        // The name must equal an offered one; otherwise the error lists what could have been asked
        // for.
        if (std::find(offered.begin(), offered.end(), asked) == offered.end()) {
            std::string names;
            for (const PMString& name : offered) names += (names.empty() ? "" : ", ") + name.GetUTF8String();
            throw StepError("no plug-in offers the numbering format \"" + step.Text("format") +
                            "\" (offered: " + (names.empty() ? "none" : names) + ")");
        }
        formats = {asked};
    }
    // Lines are grouped by format: formats A and B with numbers 1 and 2 give A 1, A 2, B 1, B 2.
    for (const PMString& format : formats)
        for (int32_t n : values)
            step.out << format.GetUTF8String() << "  " << n << "  " << FormatNumber(format, n)->GetUTF8String() << "\n";
}
HOSTRUN_STEP("format-number", FormatNumbers,
             R"("format": "ostrel,1,2,3,4", "number": 1010 or "numbers": [0, 15, -2147483648]
writes each number in the numbering format, as the host numbers a list with it; without
"format", in every format the plug-ins offer, in load order: a line each, format, number and text)");

}  // namespace

}  // namespace hostrun
