#pragma once
// A document with the plug-in's objects and resources, the fixture's fonts
// installed, and what the text drawing draws for a frame, as port log lines.
#include "brindlemax/common/BrindlemaxIDs.h"
#include "host/core/ISession.h"
#include "host/document/ISwatchData.h"
#include "host/document/ISwatchList.h"
#include "host/fonts/detail/IFontInstaller.h"
#include "host/graphics/detail/PortSvg.h"
#include "host/text/detail/TextRuns.h"
#include "tests/support/FramesFixture.h"

class AdornmentsTest : public FramesTest {
protected:
    void SetUp() override {
        FramesTest::SetUp();
        InterfacePtr<IFontInstaller> fonts(GetExecutionContextSession(), IID_IFONTINSTALLER);
        for (const char* f : {"BrindleSans-Regular", "BrindleKai-Regular", "BrindleKai-Light", "BrindleSymbols-Regular",
                              "BrindleExtB-Regular"})
            fonts->InstallFont(PMString(f));
    }
    UID Swatch(const char* name) {
        InterfacePtr<ISwatchList> list{Instantiate<ISwatchList>(fDocument->GetDocWorkspace())};
        for (int32_t i = 0; i < list->GetSwatchCount(); ++i)
            if (InterfacePtr<ISwatchData> {
                    Instantiate<ISwatchData>({fDB, list->GetNthSwatchUID(i)})
                } -> GetName() == WideString(name))
                return list->GetNthSwatchUID(i);
        return kInvalidUID;
    }
    // The first run of the frame's story.
    InterfacePtr<ITextRun> FirstRun(const UIDRef& frame) {
        InterfacePtr<ITextLine> line(NewTextLine(Story(frame), ComposeStory(Story(frame)), 0));
        return InterfacePtr<ITextRun>(line ? line->QueryRun(0) : nullptr);
    }
};
