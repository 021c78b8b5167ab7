/*
 * Gives each palette test a clean start and short helpers for acting as a user. SetUp resets logs,
 * settings and network hooks that outlive a single test, then makes an empty folder; TearDown
 * drops the hooks and the folder before the base class closes down. The helpers open the palette
 * through its action, set keys, read widgets, prepare files, dialog answers and fonts, and reach
 * the session's objects afresh on each call.
 */
#pragma once
// The plug-in linked in with its resources, one document, and the tool
// palette opened and used as a user would.
#include <filesystem>
#include <fstream>

#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/shell/startup/ShellSettings.h"
#include "brindlemax/shell/startup/UpdateCheck.h"
#include "host/alerts/CAlert.h"
#include "host/alerts/RangeProgressBar.h"
#include "host/alerts/detail/AlertLog.h"
#include "host/alerts/detail/ProgressBars.h"
#include "host/core/detail/HostLog.h"
#include "host/core/detail/IdleClock.h"
#include "host/files/IFileDialogs.h"
#include "host/files/detail/IFileDialogAnswers.h"
#include "host/fonts/detail/IFontInstaller.h"
#include "host/scripting/IScriptUtils.h"
#include "host/text/IUsedFontList.h"
#include "host/ui/IWidgetData.h"
#include "tests/support/DriverChecks.h"
#include "tests/support/FramesFixture.h"

class PaletteTest : public FramesTest {
protected:
    void SetUp() override {
        FramesTest::SetUp();
        AlertLog::Clear();
        ProgressBars::Clear();
        // Default settings, so values an earlier test configured do not carry over.
        SetBrindlemaxSettings(NetSettings());
        // Removes whatever fetcher or poster an earlier test installed. A test that needs one sets
        // it after this.
        SetVersionFetcher(nullptr);
        SetCommentPoster(nullptr);
        fDir =
            std::filesystem::temp_directory_path() / ("palette-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears anything an interrupted run left under the same name before the folder is made
        // anew.
        std::filesystem::remove_all(fDir);
        std::filesystem::create_directories(fDir);
    }
    void TearDown() override {
        // Hooks set by the test are dropped first, so none outlives the test that installed it.
        SetVersionFetcher(nullptr);
        SetCommentPoster(nullptr);
        std::filesystem::remove_all(fDir);
        FramesTest::TearDown();
    }
    IDialog* OpenPalette() {
        RunAction(kBrindlemaxShowToolPaletteActionID);
        return uidriver::FindOpenDialog(kBrindlemaxToolPaletteDialogRsrcID);
    }
    static InterfacePtr<IScriptUtils> Scripts() {
        return InterfacePtr<IScriptUtils>(GetExecutionContextSession(), IID_ISCRIPTUTILS);
    }
    // Sets all three keys on each call and they stay that way: Keys(true) holds Alt alone, and
    // Keys(false) releases everything.
    static void Keys(bool alt, bool ctrl = false, bool shift = false) {
        Scripts()->SetKeyState(IScriptUtils::kAltKey, alt);
        Scripts()->SetKeyState(IScriptUtils::kCtrlKey, ctrl);
        Scripts()->SetKeyState(IScriptUtils::kShiftKey, shift);
    }
    static InterfacePtr<IPersistBoolData> UpdateFlag() {
        return InterfacePtr<IPersistBoolData>(GetExecutionContextSession(), kBrindlemaxUpdateFlagIID);
    }
    static ViewFrame FrameOf(IPMUnknown* root, WidgetID w) { return uidriver::FindWidget(root, w)->GetFrame(); }
    // The sign of which picks the number: 0 the current value, negative the minimum, positive the
    // maximum.
    static int32_t Counter(IPMUnknown* root, WidgetID w, int which = 0) {
        InterfacePtr<ICounterControlData> c(uidriver::FindWidget(root, w), IID_ICOUNTERCONTROLDATA);
        return which == 0 ? c->GetValue() : which < 0 ? c->GetMinimum() : c->GetMaximum();
    }
    std::filesystem::path File(const std::string& name, const std::string& bytes) {
        const std::filesystem::path p = fDir / name;
        // The name may contain folders, such as "fonts/Serif-Bold.otf", which are created as
        // needed.
        std::filesystem::create_directories(p.parent_path());
        // The temporary stream closes at the end of this statement, so the file is complete when
        // the path is returned.
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    // A file that cannot be opened reads as an empty string, so a test that must tell the two
    // apart has to check for existence.
    static std::string Read(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Call this before the action that opens the folder dialog, so that the answer is waiting for
    // it.
    static void QueueFolder(const std::filesystem::path& p, bool cancel = false) {
        InterfacePtr<IFileDialogAnswers> answers(GetExecutionContextSession(), IID_IFILEDIALOGANSWERS);
        answers->Queue({cancel, {p.string()}, 0});
    }
    // Installs fonts whose files are written into the test's folder, one file each.
    void InstallFonts(const std::vector<std::pair<std::string, std::string>>& familyStyles) {
        std::vector<IFontInstaller::InstalledFont> fonts;
        for (const auto& [family, style] : familyStyles) {
            const std::string name = family + "-" + style;
            // Serif and Bold give the name "Serif-Bold" and a file containing "font Serif-Bold".
            // The bytes differ from font to font, so a copied file can be traced to its source.
            fonts.push_back({family, style, name, {File("fonts/" + name + ".otf", "font " + name).string()}});
        }
        InterfacePtr<IFontInstaller>(GetExecutionContextSession(), IID_IFONTINSTALLER)->SetInstalledFonts(fonts);
    }
    // Belongs to the current test alone and is deleted with all its contents in TearDown.
    std::filesystem::path fDir;
};
