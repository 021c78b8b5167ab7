#pragma once
// A document with helpers for text frames and their stories.
#include "host/architecture/ISubject.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommandData.h"
#include "host/document/IHierarchy.h"
#include "host/document/Utils.h"
#include "host/graphics/detail/PortSvg.h"
#include "host/text/IFootnotes.h"
#include "host/text/IRubyStrand.h"
#include "host/text/ITextFrame.h"
#include "host/text/ITextModel.h"
#include "host/text/detail/RubyStrandPart.h"
#include "host/text/detail/TextRuns.h"
#include "tests/support/TestDocument.h"

class TextDocument : public TestDocument {
protected:
    // A text frame in the rectangle holding the text (outside any sequence).
    UIDRef Frame(const PMRect& r, const std::u16string& text = u"", const char* name = "") {
        UIDRef item = CreatePageItem(fLayer, kTextFrameBoss, {RectanglePath(r)});
        InterfacePtr<IPageItemName> { Instantiate<IPageItemName>(item) } -> SetName(WideString(name));
        if (!text.empty()) Model(item)->DoInsert(0, TextScrap{WideString(text), {}, {}});
        return item;
    }
    InterfacePtr<ITextFrameColumn> Column(const UIDRef& item) {
        return InterfacePtr<ITextFrameColumn>{Instantiate<ITextFrameColumn>({fDB, TextFrames::GetTextFrameUID(item)})};
    }
    UIDRef Story(const UIDRef& item) { return {fDB, Column(item)->GetStoryUID()}; }
    InterfacePtr<ITextModel> Model(const UIDRef& item) {
        return InterfacePtr<ITextModel>{TextStories::QueryTextModel(Story(item))};
    }
    std::u16string Text(const UIDRef& item) {
        auto m = Model(item);
        return m->GetText(0, m->TotalLength()).str();
    }
    // What the frame shows.
    std::u16string Shown(const UIDRef& item) {
        auto c = Column(item);
        return Model(item)->GetText(c->TextStart(), c->TextSpan()).str();
    }
    // What the frame's text draws, one port operation a line.
    std::vector<std::string> Drawn(const UIDRef& frame) {
        InterfacePtr<IGraphicsPort> port(NewGraphicsPort());
        DrawFrameText(frame, port);
        std::vector<std::string> out;
        for (const PortOperation& op : port->GetOperations()) out.push_back(DescribePortOperation(op));
        return out;
    }
    // Each footnote's own text (without number, separator and end mark), in order.
    std::vector<std::u16string> Notes(const UIDRef& item) {
        std::vector<std::u16string> out;
        const int32_t sep = Footnotes::Separator(fDB).Length();
        for (UID u : Footnotes::StoryFootnotes(Story(item))) {
            InterfacePtr<IFootnoteText> note{Instantiate<IFootnoteText>({fDB, u})};
            out.push_back(Model(item)->GetText(note->GetFirstIndex() + 1 + sep, note->GetLength() - sep - 2).str());
        }
        return out;
    }
    int32_t StoryCount() {
        InterfacePtr<IStoryList> list{Instantiate<IStoryList>(GetDocumentRef(fDB))};
        return list->GetUserAccessibleStoryCount();
    }
    // [start, end) of the frame's story one ruby run with the reading (its
    // story given the ruby strand first).
    void GiveRuby(const UIDRef& item, int32_t start, int32_t end, const std::u16string& reading) {
        InterfacePtr<ITextModel> model = Model(item);
        if (!InterfacePtr<IPMUnknown>(model->QueryStrand(kRubyStrandBoss, IID_IRUBYSTRAND))) {
            InterfacePtr<ICommand> add(CmdUtils::CreateCommand(kAddStrandCmdBoss));
            InterfacePtr<IUIDData>(add, IID_IUIDDATA)->Set(GetUIDRef(model));
            InterfacePtr<IClassIDData>(add, IID_ICLASSIDDATA)->Set(kRubyStrandBoss);
            ASSERT_EQ(CmdUtils::ProcessCommand(add), kSuccess);
        }
        ASSERT_EQ(model->ApplyAttributes(
                      RangeData(start, end),
                      {{kTextAttrRubyFlagBoss, true}, {kTextAttrRubyStringBoss, WideString(reading)}}, kInvalidUID, 0),
                  kSuccess);
    }
    // Each stretch of the story's ruby strand, "|" between them: its text
    // ("^" a footnote's reference or number, "¶" a paragraph end) and, when
    // it carries ruby, ":" and its reading.
    static std::string RubyReadings(ITextModel* model) {
        InterfacePtr<IRubyStrand> strand(
            static_cast<IRubyStrand*>(model->QueryStrand(kRubyStrandBoss, IID_IRUBYSTRAND)));
        std::u16string out;
        for (int32_t pos = 0, count = 1; pos < model->TotalLength(); pos += count) {
            const bool ruby = strand ? strand->GetRubyRun(pos, &count) : (count = model->TotalLength(), false);
            if (count < 1) return "stuck";
            if (pos > 0) out += u'|';
            const WideString text = model->GetText(pos, count);
            for (char16_t c : text.view())
                out += c == kTextChar_FootnoteMarker ? u'^' : c == kTextChar_CR ? u'\u00b6' : c;
            if (ruby) out += u":" + RubyReadingAt(InterfacePtr<ITextScanner>(model, IID_ITEXTSCANNER), pos).str();
        }
        return WideString(out).ToUTF8();
    }
    std::string RubyReadings(const UIDRef& item) { return RubyReadings(Model(item).get()); }
};
