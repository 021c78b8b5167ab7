// A session-script step that shows a story's ruby: its ruby runs with their
// text and reading, as the story's ruby strand and the scanner give them.
#include "host/text/IRubyStrand.h"
#include "tools/hostrun/DocumentSteps.h"
#include "tools/hostrun/Step.h"

namespace hostrun {

namespace {

// Line breaks come out as the two characters \r and \n, so a run that holds one still prints on a
// single line. Quotes and backslashes inside the text pass through as they are.
std::string Quoted(const WideString& text) {
    std::string out = "\"";
    for (char c : text.ToUTF8())
        out += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
    return out + "\"";
}

void PrintRuby(Step& step) {
    InterfacePtr<ITextModel> model = NamedStory(step.Text("item"));
    InterfacePtr<IRubyStrand> strand(static_cast<IRubyStrand*>(model->QueryStrand(kRubyStrandBoss, IID_IRUBYSTRAND)));
    if (!strand) {
        step.out << "no ruby strand\n";
        return;
    }
    InterfacePtr<ITextScanner> scanner(model, IID_ITEXTSCANNER);
    for (int32_t pos = 0; pos < model->TotalLength();) {
        int32_t count = 0;
        const bool16 ruby = strand->GetRubyRun(pos, &count);
        // The next position is pos + count, so a run length below 1 would keep the loop at the
        // same place for ever; the listing ends there instead.
        if (count < 1) break;
        step.out << "[" << pos << ", " << pos + count << ") " << Quoted(model->GetText(pos, count));
        if (ruby) {
            const auto value = scanner ? scanner->GetAttributeAt(kTextAttrRubyStringBoss, pos) : std::nullopt;
            // The reading is the attribute's value at the run's first index. Without a scanner,
            // without a value, or with a value that is no text, the run prints an empty pair of
            // quotes.
            const WideString* reading = value ? std::get_if<WideString>(&*value) : nullptr;
            step.out << " ruby " << Quoted(reading ? *reading : WideString());
        }
        step.out << "\n";
        pos += count;
    }
}
HOSTRUN_STEP("print-ruby", PrintRuby, R"("item": "a"
prints the ruby runs of the frame's story: range, text and reading (runs without ruby show no reading))");

}  // namespace

}  // namespace hostrun
