/*
 * Gives the drawing tests a fresh document and reads back what a drawing left in it. Dialog tests
 * go from Open to Show and Text, while the document readers start from fDocument and fDB, which
 * the base fixture provides. Those readers turn a missing interface into an empty or invalid
 * value, so a failed lookup shows up as a failed comparison in the test. Alerts, progress bars and
 * injected command failures are static state shared between tests, hence the clearing around each
 * one.
 */
#pragma once
// A document with the plug-in linked in, the drawing dialog driven as a user
// drives it, and what the drawings leave: items, swatches, fills, groups.
#include <cstdio>
#include <string>
#include <vector>

#include "brindlemax/common/WidgetHelpers.h"
#include "host/alerts/CAlert.h"
#include "host/alerts/RangeProgressBar.h"
#include "host/alerts/detail/AlertLog.h"
#include "host/alerts/detail/ProgressBars.h"
#include "host/commands/detail/CommandFailures.h"
#include "host/document/IColorGroups.h"
#include "host/document/IGraphicStyle.h"
#include "host/document/IHierarchy.h"
#include "host/document/IPathGeometry.h"
#include "host/document/ISwatchData.h"
#include "host/document/ISwatchList.h"
#include "host/ui/detail/UIDriver.h"
#include "tests/support/DriverChecks.h"
#include "tests/support/FramesFixture.h"

class DrawingTest : public FramesTest {
protected:
    void SetUp() override {
        FramesTest::SetUp();
        AlertLog::Clear();
        ProgressBars::Clear();
    }
    // A test that stops early at an ASSERT would otherwise leave its injected failure set for the
    // next test.
    void TearDown() override { CommandFailures::Clear(); }

    IDialog* Open() {
        std::string problem;
        IDialog* d = uidriver::OpenDialog(kBrindlemaxPluginID, kBrindlemaxMathGlyDialogRsrcID, IDialog::kModeless,
                                          kBrindlemaxMathGlyOpenPanelWidgetID, &problem);
        // EXPECT does not stop the test, so a null dialog is still returned to the caller after
        // the problem text is printed.
        EXPECT_NE(d, nullptr) << problem;
        return d;
    }
    static InterfacePtr<IPanelControlData> Panel(IDialog* d) {
        return InterfacePtr<IPanelControlData>(d, IID_IPANELCONTROLDATA);
    }
    // Shows the panel (1 to 6) as a click on its row.
    static uidriver::Result Show(IDialog* d, int32_t panel) {
        // Tree rows count from 0, so panel 1 is row 0 and panel 6 is row 5.
        return uidriver::PickTreeRow(d, kSelectionListWidgetID, panel - 1);
    }
    static std::string Text(IDialog* d, WidgetID w) { return GetWidgetText(Panel(d), w).GetUTF8String(); }

    InterfacePtr<ISwatchList> Swatches() {
        return InterfacePtr<ISwatchList>{Instantiate<ISwatchList>(fDocument->GetDocWorkspace())};
    }
    std::string SwatchName(UID swatch) {
        InterfacePtr<ISwatchData> data{Instantiate<ISwatchData>({fDB, swatch})};
        return data ? data->GetName().ToUTF8() : "";
    }
    // The colour group of the name: its swatches' names in order; "-" when there is no such group.
    std::string GroupSwatches(const char* name) {
        InterfacePtr<IColorGroupList> groups{Instantiate<IColorGroupList>(fDocument->GetDocWorkspace())};
        const UID g = groups->FindGroup(WideString(name));
        InterfacePtr<IColorGroup> group{Instantiate<IColorGroup>({fDB, g})};
        if (!group) return "-";
        std::string s;
        // Each name ends in a semicolon, so an existing but empty group gives "" and stays
        // distinct from "-".
        for (int32_t i = 0; i < group->GetSwatchCount(); ++i) s += SwatchName(group->GetNthSwatchUID(i)) + ";";
        return s;
    }
    std::vector<UIDRef> Children(const UIDRef& parent) {
        InterfacePtr<IHierarchy> h{Instantiate<IHierarchy>(parent)};
        std::vector<UIDRef> out;
        for (int32_t i = 0; h && i < h->GetChildCount(); ++i) out.push_back({fDB, h->GetChildUID(i)});
        return out;
    }
    // The parent's children after the first `before`.
    std::vector<UIDRef> NewChildren(const UIDRef& parent, size_t before) {
        std::vector<UIDRef> all = Children(parent);
        // `before` must not exceed the present child count: 2 of 5 children leaves the last 3, but
        // 6 would form an invalid range.
        return std::vector<UIDRef>(all.begin() + long(before), all.end());
    }
    UID Fill(const UIDRef& item) {
        InterfacePtr<IGraphicStyle> style{Instantiate<IGraphicStyle>(item)};
        return style ? style->GetFillSwatch() : kInvalidUID;
    }
    std::vector<PMPath> Paths(const UIDRef& item) {
        InterfacePtr<IPathGeometry> g{Instantiate<IPathGeometry>(item)};
        return g ? g->GetPaths() : std::vector<PMPath>();
    }
    // Path points selected: (item, point) pairs, all on path 0; none clears the selection.
    void SelectPoints(std::vector<std::pair<UIDRef, int32_t>> points) {
        // items and components run in parallel: (a, 0), (b, 1), (a, 2) become items a, b with
        // points {0, 2} and {1}.
        PathSelectionList list;
        list.items = UIDList(fDB);
        for (const auto& [item, point] : points) {
            const int32_t at = list.items.Location(item.GetUID());
            if (at < 0) {
                list.items.Append(item.GetUID());
                list.components.push_back({{1, 0, point}});
            } else {
                list.components[size_t(at)].push_back({1, 0, point});
            }
        }
        if (list.items.IsEmpty())
            GetSelectionState()->Clear();
        else
            GetSelectionState()->SelectPathPoints(list);
    }
    // A number as typed so that it reads back exactly.
    static std::string Exact(double v) {
        char text[32];
        // 17 significant digits identify every finite double, and the longest such text, about 24
        // characters, fits the buffer.
        std::snprintf(text, sizeof text, "%.17g", v);
        return text;
    }
    std::vector<std::string> AlertTexts() {
        std::vector<std::string> out;
        for (const AlertRecord& a : AlertLog::Alerts()) out.push_back(a.message.GetUTF8String());
        return out;
    }
};
