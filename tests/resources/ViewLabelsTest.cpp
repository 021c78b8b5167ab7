// Every view of both plug-ins as a user reads it: each check box and radio
// button says what it does, each text or number field has a label (the static
// text just before it), controls side by side are told apart, and no label
// names the kind of control instead of what it does.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <map>
#include <regex>
#include <set>

#include "host/core/detail/ResourceDefinitions.h"
#include "host/ui/UIIDs.h"

namespace json = boost::json;

namespace {

// Reads a plug-in's class parents and translated texts once, then walks its views and collects
// every problem as a line of text, so one run lists them all instead of stopping at the first.
class LabelCheck {
public:
    // Keeps a reference to the plug-in's symbols, so the plug-in must outlive the check. The
    // parents and texts are copied.
    explicit LabelCheck(const PluginResources& plugin) : fSymbols(plugin.symbols) {
        for (const BossClassDefinition& c : plugin.classes) fParents[c.id.Get()] = c.parent.Get();
        if (auto strings = plugin.sections.find("strings"); strings != plugin.sections.end())
            for (const json::value& table : strings->second)
                if (table.at("language").to_number<int>() == 33)
                    for (const auto& [english, chinese] : table.at("texts").as_object())
                        fChinese[std::string(english)] = std::string(chinese.as_string());
    }

    // "view widget: what is wrong" for each control a user cannot tell by its label.
    std::vector<std::string> Problems(const json::array& views) const {
        std::vector<std::string> out;
        for (const json::value& v : views) {
            const json::object& top = v.at("widget").as_object();
            // In a list row the list fills in the texts: the row's text names its box.
            Walk(top, KindOf(top) == Kind::kRow, IDName(v.at("id").to_number<uint32_t>(), "RsrcID", fSymbols), out);
        }
        return out;
    }

private:
    // A box carries its own label, while a field takes it from a static text. kRow matters just
    // for the top widget of a view, and kOther is not checked itself, though its children are.
    enum class Kind { kOther, kBox, kField, kStatic, kRow };

    // Climbs from the widget's class through the plug-in's own classes until it meets a known host
    // class. In the test below 0x7E0001 is not known itself, but its parent is
    // kTreeNodeWidgetBoss, so the second step gives kRow.
    Kind KindOf(const json::object& widget) const {
        uint32_t cls = widget.at("class").to_number<uint32_t>();
        // The limit ends the climb if the parents form a cycle. A class the plug-in does not
        // define turns into 0 and ends it earlier, as kOther.
        for (int depth = 0; cls && depth < 32; ++depth) {
            if (cls == kCheckBoxWidgetBoss.Get() || cls == kRadioButtonWidgetBoss.Get()) return Kind::kBox;
            if (cls == kTextEditWidgetBoss.Get() || cls == kNumberEditWidgetBoss.Get()) return Kind::kField;
            if (cls == kStaticTextWidgetBoss.Get()) return Kind::kStatic;
            if (cls == kTreeNodeWidgetBoss.Get()) return Kind::kRow;
            auto parent = fParents.find(cls);
            cls = parent == fParents.end() ? 0 : parent->second;
        }
        return Kind::kOther;
    }
    static std::string Text(const json::object& widget) {
        const json::value* text = widget.if_contains("text");
        return text && text->is_string() ? std::string(text->as_string()) : "";
    }
    // What the Chinese interface shows for the text.
    std::string Chinese(const std::string& text) const {
        // An untranslated text comes back unchanged, which Walk relies on to avoid reporting it a
        // second time.
        auto found = fChinese.find(text);
        return found == fChinese.end() ? text : found->second;
    }
    static bool NamesTheKind(const std::string& label) {
        // The word boundaries keep "pair" from matching inside "repair". The two strings join at
        // the last "|" of the first; one more "|" there would add an empty choice that matches at
        // any word. The whitespace patterns catch gaps left where a name was cut out of a label.
        static const std::regex kind(R"(\b(exclusive|trio|pair|four-way|filter on|check ?box|radio|button|enables|)"
                                     R"(style list|text box|number box|widget)\b|\s,|\s\s|^\s|\s$|\+0x)",
                                     std::regex::icase);
        return std::regex_search(label, kind);
    }

    // Checks the descendants of the widget, not the widget itself. The row flag comes from the top
    // of the view and holds at every depth.
    void Walk(const json::object& widget, bool row, const std::string& view, std::vector<std::string>& out) const {
        const json::value* children = widget.if_contains("children");
        if (!children) return;
        const json::array& kids = children->as_array();
        std::set<std::string> labels;  // of the controls side by side here
        for (size_t i = 0; i < kids.size(); ++i) {
            const json::object& c = kids[i].as_object();
            const Kind kind = KindOf(c);
            if (kind == Kind::kBox || kind == Kind::kField) {
                std::string label = Text(c);
                // A field's own text does not count as its label. A field that comes first, or
                // right after anything but a static text, ends up with an empty label.
                if (kind == Kind::kField)
                    label =
                        i > 0 && KindOf(kids[i - 1].as_object()) == Kind::kStatic ? Text(kids[i - 1].as_object()) : "";
                const std::string what =
                    view + " " +
                    (c.contains("id") ? IDName(c.at("id").to_number<uint32_t>(), "WidgetID", fSymbols) : "?");
                // An empty label never enters the set, so several unlabelled boxes in a row are
                // not taken for duplicates.
                if (label.empty()) {
                    if (!row) out.push_back(what + ": no label");
                } else {
                    if (NamesTheKind(label)) out.push_back(what + ": \"" + label + "\" names the kind of control");
                    // Without the comparison an untranslated "Radio" would be reported twice, once
                    // for each language.
                    if (NamesTheKind(Chinese(label)) && Chinese(label) != label)
                        out.push_back(what + ": \"" + Chinese(label) + "\" in Chinese names the kind of control");
                    // Boxes and fields share the set, and the later control is the one reported:
                    // two boxes called "Columns" give one problem.
                    if (!labels.insert(label).second) out.push_back(what + ": \"" + label + "\" twice side by side");
                }
            }
            Walk(c, row, view, out);
        }
    }

    const IDSymbols& fSymbols;
    std::map<uint32_t, uint32_t> fParents;  // the plug-in's own classes
    std::map<std::string, std::string> fChinese;
};

TEST(ViewLabels, TheCheckFindsControlsAUserCannotTell) {
    PluginResources plugin;
    plugin.classes.push_back({ClassID(0x7E0001), "kRowBoss", {}, kTreeNodeWidgetBoss});
    // "Rows" passes in English and fails just through its translation, "Trio".
    plugin.sections["strings"] = json::parse(R"([{"language": 33, "texts": {"Rows": "Trio"}}])").as_array();
    const std::string box = std::to_string(kCheckBoxWidgetBoss.Get()),
                      radio = std::to_string(kRadioButtonWidgetBoss.Get());
    const std::string field = std::to_string(kNumberEditWidgetBoss.Get()),
                      label = std::to_string(kStaticTextWidgetBoss.Get());
    const std::string row = std::to_string(0x7E0001), panel = std::to_string(kGenericPanelWidgetBoss.Get());
    auto view = [&](const std::string& top, const std::string& kids) {
        return json::parse(R"([{"id": 1, "widget": {"class": )" + top + R"(, "children": [)" + kids + "]}}]")
            .as_array();
    };
    // An empty text leaves the key out altogether. Texts go into the JSON unescaped, so they must
    // not contain quotes or backslashes.
    auto w = [](const std::string& cls, const std::string& text) {
        return R"({"class": )" + cls + (text.empty() ? "" : R"(, "text": ")" + text + "\"") + "}";
    };
    struct Case {
        const char* what;
        json::array views;
        size_t problems;
    };
    // In "a kind word" the radio button fails on "Exclusive pair" and the field on "Filter on",
    // which makes 2; the static text is not counted as a control of its own.
    const Case cases[] = {
        {"labelled", view(panel, w(box, "Along rows") + "," + w(label, "Width") + "," + w(field, "")), 0},
        {"an empty box", view(panel, w(radio, "")), 1},
        {"a field after a box", view(panel, w(box, "Along rows") + "," + w(field, "")), 1},
        {"a kind word", view(panel, w(radio, "Exclusive pair") + "," + w(label, "Filter on") + "," + w(field, "")), 2},
        {"what is left of a removed name", view(panel, w(box, "Enables ,  and")), 1},
        {"one label on two boxes", view(panel, w(box, "Columns") + "," + w(box, "Columns")), 1},
        {"a kind word in Chinese", view(panel, w(box, "Rows")), 1},
        {"the same label in two groups",
         view(panel, R"({"class": )" + panel + R"(, "children": [)" + w(box, "Size") + "]}," + w(box, "Size")), 0},
        {"a row's box named by the row", view(row, w(box, "")), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(LabelCheck(plugin).Problems(c.views).size(), c.problems) << c.what;
}

TEST(ViewLabels, EveryViewOfBothPlugInsLabelsItsControls) {
    size_t views = 0;
    for (const char* name : {"Brindlemax", "Lexorin"}) {
        const PluginResources plugin = ReadPluginResources(std::string(BM_PLUGIN_DIR) + "/" + name + ".rsrc");
        auto found = plugin.sections.find("views");
        if (found == plugin.sections.end()) continue;
        views += found->second.size();
        for (const std::string& problem : LabelCheck(plugin).Problems(found->second)) ADD_FAILURE() << problem;
    }
    // Without a lower bound the test would pass with no views read at all, since nothing would
    // then be reported.
    EXPECT_GT(views, 40u);
}

}  // namespace
