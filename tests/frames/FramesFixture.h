#pragma once
// A host with the plug-in's objects linked in and its resources, one new
// document, and helpers for text frames and the selection.
#include "brindlemax/common/BrindlemaxIDs.h"
#include "host/actions/IActionComponent.h"
#include "host/core/CreateObject.h"
#include "host/document/DocumentSignals.h"
#include "host/selection/ISelection.h"
#include "host/ui/detail/ViewResources.h"
#include "tests/support/LinkedPlugIn.h"
#include "tests/text/TextFixture.h"

class FramesTest : public TextDocument {
protected:
    void SetUp() override {
        RegisterLinkedImplementations(fHost);
        std::string problem;
        ASSERT_TRUE(AddInProcessResources(BuiltBrindlemaxResources(), &problem)) << problem;
        TextDocument::SetUp();
    }
    void Select(std::initializer_list<UIDRef> items) {
        UIDList list(fDB);
        for (const UIDRef& r : items) list.Append(r.GetUID());
        GetSelectionState()->SelectItems(list);
    }
    UID TF(const UIDRef& item) { return TextFrames::GetTextFrameUID(item); }
    // Chooses the plug-in's menu action: its action component runs it.
    void RunAction(ActionID action) {
        InterfacePtr<IActionComponent> component{CreateObject<IActionComponent>(kBrindlemaxActionComponentBoss)};
        ASSERT_TRUE(component);
        component->DoAction(nullptr, action, PMPoint(), nullptr);
    }
};
