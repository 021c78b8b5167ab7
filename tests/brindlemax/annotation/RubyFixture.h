#pragma once
// A document with the main plug-in linked in, the reading plug-in loaded, one
// text frame, and a view of its story's ruby as text: runs separated by "|",
// a ruby run's reading in parentheses, paragraph ends as "¶".
#include <filesystem>

#include "brindlemax/annotation/ruby/RubyWriting.h"
#include "host/alerts/CAlert.h"
#include "host/alerts/RangeProgressBar.h"
#include "host/alerts/detail/AlertLog.h"
#include "host/alerts/detail/ProgressBars.h"
#include "host/text/IRubyStrand.h"
#include "host/text/ITextModelCmds.h"
#include "lexorin/ILexorinData.h"
#include "tests/support/FramesFixture.h"

class RubyTest : public FramesTest {
protected:
    void SetUp() override {
        FramesTest::SetUp();
        AlertLog::Clear();
        ProgressBars::Clear();
        if (fWithReadings) {
            ASSERT_TRUE(fHost.LoadPlugin(std::filesystem::path(BM_PLUGIN_DIR) / "Lexorin.so"));
        }
        fData = InterfacePtr<ILexorinData>(GetExecutionContextSession());
    }
    // The story's frame, and its model and commands, with the text.
    void NewStory(const std::u16string& text) {
        fItem = Frame({0, 0, 400, 400}, text, "a");
        fModel = Model(fItem);
        fCmds = InterfacePtr<ITextModelCmds>(fModel, IID_ITEXTMODELCMDS);
    }
    std::string Ruby() const { return Ruby(fModel); }
    static std::string Ruby(ITextModel* model) {
        InterfacePtr<IRubyStrand> strand(
            static_cast<IRubyStrand*>(model->QueryStrand(kRubyStrandBoss, IID_IRUBYSTRAND)));
        InterfacePtr<ITextScanner> scanner(model, IID_ITEXTSCANNER);
        std::string out;
        for (int32_t pos = 0; pos < model->TotalLength();) {
            int32_t count = model->TotalLength() - pos;
            const bool16 ruby = strand && strand->GetRubyRun(pos, &count);
            if (count < 1) return out + "stuck";
            if (!out.empty()) out += "|";
            for (char c : model->GetText(pos, count).ToUTF8()) out += c == '\r' ? std::string("¶") : std::string(1, c);
            if (ruby)
                out +=
                    "(" + std::get<WideString>(*scanner->GetAttributeAt(kTextAttrRubyStringBoss, pos)).ToUTF8() + ")";
            pos += count;
        }
        return out;
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> out;
        for (const AlertRecord& a : AlertLog::Alerts()) out.push_back(a.message.GetUTF8String());
        return out;
    }

    bool fWithReadings = true;
    InterfacePtr<ILexorinData> fData;
    UIDRef fItem;
    InterfacePtr<ITextModel> fModel;
    InterfacePtr<ITextModelCmds> fCmds;
};
