#pragma once
// A host with the plug-in's objects linked in and its resources, one new
// document, and helpers for text frames and the selection.
#include <functional>

#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/document/CommandSequence.h"
#include "host/actions/IActionComponent.h"
#include "host/core/CreateObject.h"
#include "host/document/DocumentSignals.h"
#include "host/document/IGeometry.h"
#include "host/document/TransformUtils.h"
#include "host/selection/ISelection.h"
#include "host/ui/detail/ViewResources.h"
#include "tests/support/LinkedPlugIn.h"
#include "tests/support/TextFixture.h"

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
    // Runs the operation as the action component would, in a sequence that rolls back on failure.
    int32_t InSequence(const std::function<int32_t()>& op) { return RunInCommandSequence(op, PMString("test")); }
    PMRect Bounds(const UIDRef& item) {
        InterfacePtr<IGeometry> g{Instantiate<IGeometry>(item)};
        return g->GetBoundingBox(InnerToPasteboardMatrix(item));
    }
    // Threads b (a story's head) after a (its story's last frame).
    void Link(const UIDRef& a, const UIDRef& b) { Utils<ITextUtils>()->LinkFrames({fDB, TF(a)}, {fDB, TF(b)}, 0); }
    // Chooses the plug-in's menu action: its action component runs it.
    void RunAction(ActionID action) {
        InterfacePtr<IActionComponent> component{CreateObject<IActionComponent>(kBrindlemaxActionComponentBoss)};
        ASSERT_TRUE(component);
        component->DoAction(nullptr, action, PMPoint(), nullptr);
    }
};
