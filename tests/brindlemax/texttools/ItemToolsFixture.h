#pragma once
// The item tools' dialogs over rectangles on the first spread, driven as a
// user would; positions are read in pasteboard coordinates.
#include <cmath>

#include "brindlemax/common/document/PageItemHelpers.h"
#include "brindlemax/texttools/itemtools/TransformItems.h"
#include "tests/brindlemax/texttools/TextToolsFixture.h"

class ItemToolsTest : public TextToolsTest {
protected:
    void SelectWithKey(const std::vector<UIDRef>& items, const UIDRef& key) {
        UIDList list(fDB);
        for (const UIDRef& r : items) list.Append(r.GetUID());
        GetSelectionState()->SelectItems(list, key.GetUID());
    }
    static PMPoint Point(const UIDRef& item, int32_t index) { return GetItemBoundsPoint(item, index); }
    static double Rotation(const UIDRef& item) { return InnerToPasteboardMatrix(item).RotationAngle(); }
    // Clicks, texts and boxes in the order given; a text entry sets a field.
    struct Input {
        WidgetID widget;
        const char* text = nullptr;  // null: a click
        int checked = -1;            // 0 or 1: set the box or radio to that state
    };
    static ::testing::AssertionResult Enter(IDialog* d, const std::vector<Input>& inputs) {
        for (const Input& in : inputs) {
            const uidriver::Result r = in.text           ? uidriver::SetText(d, in.widget, in.text)
                                       : in.checked >= 0 ? uidriver::SetChecked(d, in.widget, in.checked == 1)
                                                         : uidriver::Click(d, in.widget);
            if (!r) return ::testing::AssertionFailure() << r.Problem();
        }
        return ::testing::AssertionSuccess();
    }
};

inline bool Near(const PMPoint& a, const PMPoint& b) {
    return std::abs(a.X() - b.X()) < 1e-6 && std::abs(a.Y() - b.Y()) < 1e-6;
}
