#include "tools/hostrun/Demo.h"

#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"
#include "lexorin/ILexorinData.h"

const char* const kDemoScript = R"({
  "steps": [
    { "step": "readings", "text": "排版工具箱：汉字的拼音、注音和笔画" }
  ]
})";

void PrintReadings(const std::string& utf8Text, std::ostream& out) {
    InterfacePtr<ILexorinData> data(GetExecutionContextSession(), kLexorinDataIID);
    WideString text(utf8Text);
    out << utf8Text << "\n";
    if (!data) {
        out << "  (the reading plug-in is not loaded)\n";
        return;
    }
    for (int32_t i = 0; i < text.Length();) {
        UTF32TextChar c = text.CodePointAt(size_t(i));
        i += c.GetValue() > 0xFFFF ? 2 : 1;
        WideString one;
        one.Append(c);
        WideString pinyin = data->GetPinyin(c);
        if (pinyin.IsEmpty()) continue;
        out << "  " << one.ToUTF8() << "  " << pinyin.ToUTF8() << "  " << data->GetZhuyin(c).ToUTF8() << "  "
            << data->GetStrokeCount(c).ToUTF8() << "\n";
    }
}
