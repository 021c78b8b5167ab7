/*
 * Helpers for tests that drive dialogs and panels: they put files and frames in place, queue
 * answers for the file dialogs, and read back what the document and the alerts hold. An answer
 * must be queued before the action that opens the file dialog. Content describes a frame's first
 * child as short text, so tests can compare it directly.
 */
#pragma once
// The text tools' dialogs and panels driven as a user would, over a document
// with text frames, named frames, graphics and files in a folder of its own.
#include <fstream>

#include "host/document/detail/DocumentBuilder.h"
#include "host/files/IFileDialogs.h"
#include "host/files/detail/FileStreamFailures.h"
#include "host/links/IGraphics.h"
#include "host/links/detail/GraphicBuilder.h"
#include "tests/support/FindChangeFixture.h"
#include "tests/support/GraphicBytes.h"

class TextToolsTest : public FindChangeTest {
protected:
    void TearDown() override {
        // Stream failures are set outside the fixture object, so they are cleared here before the
        // base cleanup and cannot reach the next test.
        FileStreamFailures::Clear();
        FindChangeTest::TearDown();
    }
    std::filesystem::path WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::filesystem::path file = fDir / name;
        // The name may include subfolders, which are created as needed. The stream is a temporary
        // that closes at the end of its statement, so the file is complete when the path is
        // returned.
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return file;
    }
    std::filesystem::path WriteFile(const std::string& name, const std::string& text) {
        return WriteFile(name, Bytes(text));
    }
    // The next file or folder dialog's answer.
    void QueueChoice(const std::filesystem::path& path) {
        InterfacePtr<IFileDialogAnswers> answers(GetExecutionContextSession(), IID_IFILEDIALOGANSWERS);
        answers->Queue({false, {path.string()}, 0});
    }
    int32_t DialogsShown() {
        InterfacePtr<IFileDialogAnswers> answers(GetExecutionContextSession(), IID_IFILEDIALOGANSWERS);
        // The count keeps earlier dialogs too, so compare it before and after an action.
        return int32_t(answers->GetShown().size());
    }
    // A text frame on a spread's content layer.
    UIDRef FrameOn(const UIDRef& spread, const PMRect& r, const std::u16string& text, const char* name = "") {
        // The rectangle is used as given, with no conversion from pasteboard coordinates. An empty
        // text inserts nothing.
        UIDRef item = CreatePageItem(GetContentLayer(spread), kTextFrameBoss, {RectanglePath(r)});
        InterfacePtr<IPageItemName> { Instantiate<IPageItemName>(item) } -> SetName(WideString(name));
        if (!text.empty()) Model(item)->DoInsert(0, TextScrap{WideString(text), {}, {}});
        return item;
    }
    UIDRef ChildOf(const UIDRef& item) {
        InterfacePtr<IHierarchy> h{Instantiate<IHierarchy>(item)};
        // An item without a hierarchy or without children gives kInvalidUIDRef.
        return h && h->GetChildCount() > 0 ? UIDRef(fDB, h->GetChildUID(0)) : kInvalidUIDRef;
    }
    // What the frame holds: "linked <file name>", "embedded", "empty".
    std::string Content(const UIDRef& frame) {
        const UIDRef child = ChildOf(frame);
        // The link is looked for first. A child that is neither linked nor embedded gives "other",
        // and a missing child gives "empty".
        if (InterfacePtr<ILinkedGraphic> link{Instantiate<ILinkedGraphic>(child)})
            return "linked " + std::filesystem::path(link->GetLinkPath().ToUTF8()).filename().string();
        if (InterfacePtr<IEmbeddedGraphic>{Instantiate<IEmbeddedGraphic>(child)}) return "embedded";
        return child.ExistsInDB() ? "other" : "empty";
    }
    std::vector<std::string> Messages() {
        std::vector<std::string> out;
        for (const AlertRecord& a : AlertLog::Alerts()) out.push_back(a.message.GetUTF8String());
        return out;
    }
};
