// A plug-in whose definitions do not agree with its code or with the host is
// kept out, with a line that says what is wrong; nothing of it stays behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "brindlemax/common/BrindlemaxIDs.h"
#include "host/core/detail/Host.h"

namespace {

const std::filesystem::path kPlugins = BM_PLUGIN_DIR;

// Uppercase digits without padding, as in 0x7E0F17. The same form goes into the planted resource
// and into the expected message, so both must come from here. The longest result, "0x" with 8
// digits, fits the buffer with its end mark.
std::string Hex(uint32_t n) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%X", n);
    return hex;
}

// One text edit to a resource file and the message it must cause. The strings to find and to put
// in carry their JSON quotes, so that a name is not matched inside a longer one; the problem need
// only be a part of a reported line.
struct PlantedFault {
    const char* what;
    const char* file;  // in Brindlemax.rsrc
    std::string from;  // its first occurrence is replaced
    std::string to;
    std::string problem;
};

class LoadChecks : public ::testing::TestWithParam<PlantedFault> {
protected:
    void SetUp() override {
        // The process number keeps processes running at the same time apart. Tests within one
        // process share the path one after another, so the folder is removed first as well as in
        // TearDown.
        fDir = std::filesystem::temp_directory_path() /
               ("bm-load-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                std::to_string(::getpid()));
        std::filesystem::remove_all(fDir);
        std::filesystem::create_directories(fDir);
        // The library is linked where it can be, not copied: it is tens of
        // megabytes in the sanitizer build, and only the resources change.
        std::error_code linked;
        // Hard links do not work across file systems. The error code keeps that from throwing, and
        // the copy below takes over. A linked library is the built file itself, so a test must not
        // write to it.
        std::filesystem::create_hard_link(kPlugins / "Brindlemax.so", fDir / "Brindlemax.so", linked);
        if (linked) std::filesystem::copy(kPlugins / "Brindlemax.so", fDir / "Brindlemax.so");
        // Copied, not linked, because Plant rewrites a file in place and would otherwise change
        // the built resources.
        std::filesystem::copy(kPlugins / "Brindlemax.rsrc", fDir / "Brindlemax.rsrc");
    }
    void TearDown() override { std::filesystem::remove_all(fDir); }
    void Plant(const PlantedFault& fault) {
        const std::filesystem::path file = fDir / "Brindlemax.rsrc" / fault.file;
        std::stringstream text;
        text << std::ifstream(file).rdbuf();
        std::string s = text.str();
        // Only the first occurrence is changed, so where a name appears more than once in the
        // file, the later ones keep their value.
        const size_t at = s.find(fault.from);
        // Without this check a renamed resource entry would plant nothing, and the test would load
        // an unchanged plug-in.
        ASSERT_NE(at, std::string::npos) << fault.from;
        s.replace(at, fault.from.size(), fault.to);
        // The temporary stream closes with the statement, so the host reads the finished file.
        std::ofstream(file, std::ios::trunc) << s;
    }
    std::filesystem::path fDir;
};

TEST_P(LoadChecks, KeepThePlugInOutWithAClearLine) {
    Plant(GetParam());
    Host host;
    EXPECT_FALSE(host.LoadPlugin(fDir / "Brindlemax.so"));
    EXPECT_TRUE(host.Plugins().empty());
    // A refused plug-in must leave neither entries under its ID nor a class that can be found,
    // even when the fault is in one view or action and the rest is sound.
    EXPECT_TRUE(host.Model().EntriesOf(kBrindlemaxPluginID).empty());
    EXPECT_EQ(host.Model().FindClass(kBrindlemaxFindChangeDialogBoss), nullptr);
    std::string all;
    // One fault may be reported with others, so the lines are joined and searched for the expected
    // part; on failure the whole list is printed.
    for (const std::string& p : host.Problems()) all += p + "\n";
    EXPECT_NE(all.find(GetParam().problem), std::string::npos) << all;
}

const std::string kQuote = "\"";

// Several cases edit the same entry in different ways, so that a different check has to catch
// each. For the dialog observer, 0x7E0F17 is a well-formed number that no factory registers, while
// kBrindlemaxFindChangeDialogBoss is a known name from the wrong ID space. In the first case the
// widget's own number plus 0x20 is computed once for the resource and once for the message, so the
// two agree if the ID table is renumbered.
INSTANTIATE_TEST_SUITE_P(
    Faults, LoadChecks,
    ::testing::Values(
        PlantedFault{"a widget number the table does not have", "views-findchange.json",
                     "\"kBrindlemaxFindChangeOption1CheckWidgetID\"",
                     kQuote + Hex(kBrindlemaxFindChangeOption1CheckWidgetID.Get() + 0x20) + kQuote,
                     Hex(kBrindlemaxFindChangeOption1CheckWidgetID.Get() + 0x20) +
                         " is no WidgetID of the ID table of kBrindlemaxPluginID"},
        PlantedFault{"an implementation number no factory registers", "views-findchange.json",
                     "\"kBrindlemaxFindChangeDialogObserverImpl\"", "\"0x7E0F17\"",
                     "Brindlemax: class kBrindlemaxFindChangeDialogBoss binds IID_IOBSERVER to the implementation "
                     "0x7E0F17, which no factory registers"},
        PlantedFault{"a scope radio given another radio's ID", "views-findchange.json",
                     "\"kBrindlemaxScopeStoryRadioWidgetID\"", "\"kBrindlemaxScopeSelectionRadioWidgetID\"",
                     "view kBrindlemaxFindChangeDialogRsrcID: two widgets have the ID "
                     "kBrindlemaxScopeSelectionRadioWidgetID"},
        PlantedFault{"a name that does not resolve", "views-findchange.json", "\"kBrindlemaxListTextWidgetID\"",
                     "\"kBrindlemaxListTextWidget\"", "no ID is named kBrindlemaxListTextWidget"},
        PlantedFault{"a name of the wrong space", "views-findchange.json",
                     "\"kBrindlemaxFindChangeDialogObserverImpl\"", "\"kBrindlemaxFindChangeDialogBoss\"",
                     "kBrindlemaxFindChangeDialogBoss is in the ID space ClassID, not ImplementationID"},
        PlantedFault{"a view naming an unknown widget class", "views-findchange.json", "\"kCheckBoxWidgetBoss\"",
                     "\"0x7E0F40\"",
                     "view kBrindlemaxFindChangeDialogRsrcID: the widget class 0x7E0F40 is not defined"},
        PlantedFault{"a view naming a class that is no widget", "views-findchange.json", "\"kCheckBoxWidgetBoss\"",
                     "\"kBrindlemaxActionComponentBoss\"",
                     "the class kBrindlemaxActionComponentBoss is no widget (it has no control view)"},
        PlantedFault{"an action whose component is not a class", "actions.json",
                     "\"component\": \"kBrindlemaxActionComponentBoss\"", "\"component\": \"0x7E0F41\"",
                     "the action kBrindlemaxOpenShopPageActionID names the component 0x7E0F41, which is not a class"},
        PlantedFault{"an action whose component has no action component", "actions.json",
                     "\"component\": \"kBrindlemaxActionComponentBoss\"",
                     "\"component\": \"kBrindlemaxFindChangeDialogBoss\"",
                     "names the component kBrindlemaxFindChangeDialogBoss, which has no action component"},
        PlantedFault{"an add-in repeating an interface", "observer.json", "\"IID_IOBSERVER\"", "\"IID_ISUBJECT\"",
                     "an add-in gives class kSessionBoss its interface IID_ISUBJECT again"}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names and needs them to
        // be unique: "an add-in repeating an interface" becomes
        // "an_add_in_repeating_an_interface". Two descriptions must therefore differ in more than
        // punctuation.
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

}  // namespace
