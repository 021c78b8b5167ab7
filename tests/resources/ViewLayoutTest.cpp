// Every view of both plug-ins laid out as a user sees it: each widget lies
// inside its parent (its frame counted from the parent's top-left corner)
// and over none of its siblings, and each panel of a selectable dialog lies
// inside the dialog's switcher, clear of the panel list beside it.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <functional>
#include <map>

#include "host/core/CreateObject.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/Host.h"
#include "host/core/detail/ResourceDefinitions.h"
#include "host/ui/IDialog.h"
#include "host/ui/UIIDs.h"

namespace json = boost::json;

namespace {

struct Frame {
    double left = 0, top = 0, right = 0, bottom = 0;
};

// The array holds left, top, right and bottom, in that order, and needs all four. A widget without
// a frame gets an empty one at the corner, so any child of it that has a size is reported as
// outside.
Frame FrameOf(const json::object& widget) {
    const json::value* f = widget.if_contains("frame");
    if (!f) return {};
    const json::array& a = f->as_array();
    return {a[0].to_number<double>(), a[1].to_number<double>(), a[2].to_number<double>(), a[3].to_number<double>()};
}
// Inside a parent of that frame, counted from its top-left corner.
bool Inside(const Frame& child, const Frame& parent) {
    // The parent's position drops out and just its width and height count. A parent at [100, 100,
    // 300, 200] allows right up to 200 and bottom up to 100, both included.
    return child.left >= 0 && child.top >= 0 && child.right <= parent.right - parent.left &&
           child.bottom <= parent.bottom - parent.top;
}
// Both frames must be counted from the same corner, as those of siblings are. The comparisons are
// strict, so frames that share an edge do not overlap: one ending at 100 and one starting at 100
// are clear of each other.
bool Overlap(const Frame& a, const Frame& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Compares frames in two ways: down a view's own widget tree, and for panels that are views of
// their own but appear inside a switcher. Refers to the plug-in's symbols, so the plug-in must
// outlive it.
class LayoutCheck {
public:
    explicit LayoutCheck(const PluginResources& plugin) : fSymbols(plugin.symbols) {}

    // "view widget: what is wrong" for each widget outside its parent or over a sibling.
    std::vector<std::string> Problems(const json::array& views) const {
        std::vector<std::string> out;
        // The top widget has no parent here, so its own position is not checked; its size bounds
        // its children.
        for (const json::value& v : views)
            Walk(v.at("widget").as_object(), Name(v.at("id").to_number<uint32_t>(), "RsrcID"), out);
        return out;
    }
    // The same for panels shown in a switcher of that frame, beside its own widgets.
    std::vector<std::string> PanelProblems(const json::object& switcher, const json::array& panels) const {
        // Panel frames count from the switcher's corner, like those of the switcher's children, so
        // the two can be compared directly. Panels are not compared with one another, since they
        // share the same area, and their contents are left to Problems.
        std::vector<std::string> out;
        const Frame area = FrameOf(switcher);
        for (const json::value& p : panels) {
            const json::object& panel = p.at("widget").as_object();
            const std::string what = Name(p.at("id").to_number<uint32_t>(), "RsrcID");
            if (!Inside(FrameOf(panel), area)) out.push_back(what + ": outside its switcher");
            if (const json::value* children = switcher.if_contains("children"))
                for (const json::value& c : children->as_array())
                    if (Overlap(FrameOf(panel), FrameOf(c.as_object())))
                        out.push_back(what + ": over " + WidgetName(c.as_object()));
        }
        return out;
    }

private:
    std::string Name(uint32_t value, const char* space) const { return IDName(value, space, fSymbols); }
    std::string WidgetName(const json::object& w) const {
        return w.contains("id") ? Name(w.at("id").to_number<uint32_t>(), "WidgetID") : "a widget without ID";
    }
    void Walk(const json::object& parent, const std::string& view, std::vector<std::string>& out) const {
        const json::value* children = parent.if_contains("children");
        if (!children) return;
        const json::array& kids = children->as_array();
        for (size_t i = 0; i < kids.size(); ++i) {
            const json::object& c = kids[i].as_object();
            const std::string what = view + " " + WidgetName(c);
            if (!Inside(FrameOf(c), FrameOf(parent))) out.push_back(what + ": outside its parent");
            // Looking just at earlier siblings compares each pair once, so an overlap gives one
            // problem, named after the later widget.
            for (size_t j = 0; j < i; ++j)
                if (Overlap(FrameOf(c), FrameOf(kids[j].as_object())))
                    out.push_back(what + ": over " + WidgetName(kids[j].as_object()));
            // The child becomes the parent, so the next level counts from its corner. In a group
            // at [10, 50, 190, 90], 180 by 40, a child with bottom 41 is one too low.
            Walk(c, view, out);
        }
    }

    const IDSymbols& fSymbols;
};

json::array Views(const std::string& text) { return json::parse(text).as_array(); }

TEST(ViewLayout, TheCheckFindsWidgetsOutsideTheirParentOrOverASibling) {
    const PluginResources plugin;
    // The parent stands away from the origin so that mixed-up coordinates show: [110, 110, 150,
    // 130] would fit in the parent's coordinates, but counted from its corner the bottom 130
    // exceeds the height of 100.
    auto view = [](const std::string& kids) {
        return Views(R"([{"id": 1, "widget": {"class": 1, "frame": [100, 100, 300, 200], "children": [)" + kids +
                     "]}}]");
    };
    struct Case {
        const char* what;
        json::array views;
        size_t problems;
    };
    const Case cases[] = {
        {"side by side, touching", view(R"({"frame": [0, 0, 100, 20]}, {"frame": [100, 0, 200, 20]})"), 0},
        {"to the parent's edge", view(R"({"frame": [0, 0, 200, 100]})"), 0},
        {"one past the parent's bottom", view(R"({"frame": [0, 90, 200, 101]})"), 1},
        {"left of the parent", view(R"({"frame": [-1, 0, 10, 10]})"), 1},
        {"in the parent's coordinates, not its own", view(R"({"frame": [110, 110, 150, 130]})"), 1},
        {"over a sibling", view(R"({"frame": [0, 0, 100, 20]}, {"frame": [50, 19, 150, 39]})"), 1},
        {"a group's child from the group's corner",
         view(R"({"frame": [10, 50, 190, 90], "children": [{"frame": [0, 0, 180, 40]}]})"), 0},
        {"a group's child beyond the group",
         view(R"({"frame": [10, 50, 190, 90], "children": [{"frame": [0, 20, 180, 41]}]})"), 1},
    };
    for (const Case& c : cases) EXPECT_EQ(LayoutCheck(plugin).Problems(c.views).size(), c.problems) << c.what;

    const json::object switcher =
        json::parse(R"({"frame": [0, 0, 610, 460], "children": [{"frame": [10, 10, 150, 450]}]})").as_object();
    const struct {
        const char* frame;
        // The list beside the panels ends at 150: a panel starting at 160 is clear of it, one
        // starting at 149 covers it by one. The bottom 461 is one past the switcher's height of
        // 460.
        size_t problems;
    } panels[] = {{"[160, 0, 600, 460]", 0}, {"[160, 0, 600, 461]", 1}, {"[149, 0, 600, 100]", 1}};
    for (const auto& p : panels)
        EXPECT_EQ(
            LayoutCheck(plugin)
                .PanelProblems(switcher, Views(R"([{"id": 2, "widget": {"frame": )" + std::string(p.frame) + "}}]"))
                .size(),
            p.problems)
            << p.frame;
}

PluginResources Resources(const char* name) {
    return ReadPluginResources(std::string(BM_PLUGIN_DIR) + "/" + name + ".rsrc");
}

TEST(ViewLayout, EveryViewOfBothPlugInsLaysItsWidgetsOutInsideTheirParents) {
    size_t views = 0;
    for (const char* name : {"Brindlemax", "Lexorin"}) {
        const PluginResources plugin = Resources(name);
        auto found = plugin.sections.find("views");
        if (found == plugin.sections.end()) continue;
        views += found->second.size();
        for (const std::string& problem : LayoutCheck(plugin).Problems(found->second)) ADD_FAILURE() << problem;
    }
    EXPECT_GT(views, 50u);
}

// The panels a selectable dialog's creator orders, each in the switcher of the dialog's view.
TEST(ViewLayout, EveryPanelOfASelectableDialogLiesInItsSwitcher) {
    const PluginResources plugin = Resources("Brindlemax");
    Host host;
    // Loaded because the creators made below are the plug-in's own classes; the resources alone
    // give just their IDs.
    ASSERT_TRUE(host.LoadPlugin(std::string(BM_PLUGIN_DIR) + "/Brindlemax.so")) << host.Problems().front();
    // The pointers lead into the plug-in's sections, which stay unchanged until the test ends.
    std::map<uint32_t, const json::object*> views;
    for (const json::value& v : plugin.sections.at("views"))
        views[v.at("id").to_number<uint32_t>()] = &v.at("widget").as_object();
    std::map<uint32_t, ClassID> parents;
    for (const BossClassDefinition& c : plugin.classes) parents[c.id.Get()] = c.parent;
    // The dialog's widget whose class is a switcher.
    std::function<const json::object*(const json::object&)> switcher = [&](const json::object& w) {
        // Looks one step up, so it finds a plug-in class derived directly from the host's
        // switcher. The search goes depth first and the first match wins.
        if (auto p = parents.find(w.at("class").to_number<uint32_t>());
            p != parents.end() && p->second == kSelectableDialogSwitcherWidgetBoss)
            return &w;
        if (const json::value* children = w.if_contains("children"))
            for (const json::value& c : children->as_array())
                if (const json::object* found = switcher(c.as_object())) return found;
        // The cast gives this return the same type as the others; a bare nullptr would break the
        // deduction of the lambda's return type.
        return static_cast<const json::object*>(nullptr);
    };
    size_t dialogs = 0, panels = 0;
    for (const json::value& d : plugin.sections.at("selectable-dialogs")) {
        const uint32_t dialog = d.at("dialog").to_number<uint32_t>();
        SCOPED_TRACE(IDName(dialog, "RsrcID", plugin.symbols));
        InterfacePtr<IDialogCreator> creator(
            CreateObject<IDialogCreator>(ClassID(d.at("creator").to_number<uint32_t>())));
        ASSERT_TRUE(creator);
        // Checked before the lookup with [], which would insert a null pointer for a missing view,
        // dereferenced on the next line.
        ASSERT_TRUE(views.count(dialog));
        const json::object* area = switcher(*views[dialog]);
        ASSERT_NE(area, nullptr);
        json::array shown;
        for (const json::value& order : plugin.sections.at("panel-orders")) {
            // The dialog's creator names its panel order by resource ID; orders of other dialogs
            // are passed over.
            if (order.at("id").to_number<uint32_t>() != creator->GetPanelOrderRsrcID().Get()) continue;
            for (const json::value& boss : order.at("panels").as_array()) {
                InterfacePtr<IPanelCreator> panel(CreateObject<IPanelCreator>(ClassID(boss.to_number<uint32_t>())));
                ASSERT_TRUE(panel);
                // The order lists panel classes, not views, so each panel is created and asked
                // which view it shows.
                const uint32_t rsrc = panel->GetPanelRsrcID().Get();
                ASSERT_TRUE(views.count(rsrc));
                // Rebuilds the form of an entry in the views section, which PanelProblems reads.
                // The widget is copied.
                shown.push_back(json::object{{"id", rsrc}, {"widget", *views[rsrc]}});
            }
        }
        EXPECT_GT(shown.size(), 1u);
        panels += shown.size();
        ++dialogs;
        for (const std::string& problem : LayoutCheck(plugin).PanelProblems(*area, shown)) ADD_FAILURE() << problem;
    }
    // Exact, so adding or removing a selectable dialog means changing this number.
    EXPECT_EQ(dialogs, 5u);
    EXPECT_GT(panels, 20u);
}

}  // namespace
