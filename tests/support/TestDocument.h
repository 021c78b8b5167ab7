#pragma once
// A host with one new document and helpers to put page items on its first spread.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "host/commands/CmdUtils.h"
#include "host/commands/detail/UndoHistory.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/Host.h"
#include "host/document/IDocumentList.h"
#include "host/document/IGraphicStyle.h"
#include "host/document/IPageItemName.h"
#include "host/document/ISpreadList.h"
#include "host/document/ITransform.h"
#include "host/document/detail/DocumentBuilder.h"
#include "host/document/detail/DocumentFile.h"

class TestDocument : public ::testing::Test {
protected:
    void SetUp() override {
        fDocument = GetDocumentList()->NewDocument(WideString("Test"), 600, 800);
        fDB = GetDataBase(fDocument);
        InterfacePtr<ISpreadList> spreads(fDocument, IID_ISPREADLIST);
        fSpread = {fDB, spreads->GetNthSpreadUID(0)};
        fLayer = GetContentLayer(fSpread);
    }

    // A rectangle on the first spread's layer (or under a parent), outside any command.
    UIDRef Rect(const PMRect& r, const char* name = "", UIDRef parent = kInvalidUIDRef) {
        UIDRef item = CreatePageItem(parent == kInvalidUIDRef ? fLayer : parent, kSplineItemBoss, {RectanglePath(r)});
        InterfacePtr<IPageItemName> { Instantiate<IPageItemName>(item) } -> SetName(WideString(name));
        return item;
    }
    std::string Dump() const { return CanonicalDump(fDB); }
    // Each edit in turn, then the check, traced with the edit's name.
    using Edits = std::vector<std::pair<const char*, std::function<void()>>>;
    static void CheckAfterEach(const Edits& edits, const std::function<void()>& check) {
        for (const auto& [after, edit] : edits) {
            SCOPED_TRACE(after);
            edit();
            check();
        }
    }
    // The items grouped (outside any command), the group turned by 30 degrees and moved by (40, 5).
    UIDRef TurnedGroup(const UIDList& items) {
        const UIDRef group = GroupItems(items);
        PMMatrix turn;
        turn.Rotate(30);
        InterfacePtr<ITransform> {
            Instantiate<ITransform>(group)
            } -> SetInnerToParentMatrix(turn.Then(PMMatrix::Translation(40, 5)));
        return group;
    }

    Host fHost;
    IDocument* fDocument = nullptr;
    IDataBase* fDB = nullptr;
    UIDRef fSpread, fLayer;
};
