/*
 * Loads the real Lexorin plug-in library and checks what passes between it and the host. One test
 * opens the library directly and calls its entry point; the others go through Host, which loads
 * the plug-in, registers its implementations and then starts. The last test feeds the host a
 * folder of broken plug-ins and reads the reasons it gives. A Host has to end before the next one
 * is made.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <fstream>

#include "host/core/InterfacePtr.h"
#include "host/core/detail/Boss.h"
#include "host/core/detail/Host.h"
#include "host/strings/IDFile.h"
#include "lexorin/ILexorinData.h"
#include "lexorin/Rubydata.h"
#include "lexorin/VlxstartShut.h"
#include "tests/support/ElfSymbols.h"

namespace {

const std::filesystem::path kLexorin = std::filesystem::path(BM_PLUGIN_DIR) / "Lexorin.so";

TEST(PluginLoading, TheLibraryExportsOnlyGetPlugIn) {
    EXPECT_EQ(DefinedDynamicSymbols(kLexorin), std::vector<std::string>{"GetPlugIn"});
}

TEST(PluginLoading, GetPlugInGivesOneObjectThatKeepsItsIDAndKnowsItsFile) {
    // RTLD_NOW resolves the library's function symbols at once, so a missing one fails here with a
    // message from dlerror rather than at a later call.
    void* handle = dlopen(kLexorin.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    auto getPlugIn = reinterpret_cast<GetPlugInProc>(dlsym(handle, "GetPlugIn"));
    ASSERT_NE(getPlugIn, nullptr);
    IPlugIn* plugin = getPlugIn();
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin, getPlugIn());
    plugin->SetPluginID(0x123456);
    EXPECT_EQ(plugin->GetPluginID(), PluginID(0x123456));
    // Both paths are made canonical, so symbolic links or dot segments in either spelling do not
    // matter.
    EXPECT_EQ(std::filesystem::canonical(plugin->GetResourceFile().GetPath()), std::filesystem::canonical(kLexorin));
    // Comes last because the plug-in's code is in the library and must not be called once that is
    // unloaded.
    dlclose(handle);
}

TEST(PluginLoading, RegistrationHandsTheHostExactlyTwoRecords) {
    Host host;
    ASSERT_TRUE(host.LoadPlugin(kLexorin)) << host.Problems().front();
    EXPECT_EQ(host.Plugins().front().plugin->GetPluginID(), kLexorinPluginID);
    auto entries = host.Model().EntriesOf(kLexorinPluginID);
    ASSERT_EQ(entries.size(), 2u);
    // Keyed by implementation ID, so the order of the records does not matter. An ID that is
    // absent reads as size 0 and fails the comparison.
    std::map<uint32_t, size_t> sizes;
    for (const auto& e : entries) sizes[e.implementation.Get()] = e.size();
    EXPECT_EQ(sizes[kLexorinRubydataImpl.Get()], sizeof(Rubydata));
    EXPECT_EQ(sizes[kLexorinVlxstartShutImpl.Get()], sizeof(VlxstartShut));
}

TEST(PluginLoading, TheSessionAnswersTheReadingInterfaceOnlyWithThePlugIn) {
    {
        // The host without the plug-in has its own block, so that it has ended before the second
        // one starts.
        Host host;
        host.Start();
        EXPECT_EQ(InterfacePtr<ILexorinData>(GetExecutionContextSession()).get(), nullptr);
    }
    Host host;
    ASSERT_TRUE(host.LoadPlugin(kLexorin));
    const Boss* session = Boss::Of(GetExecutionContextSession());
    // Taken after loading but before Start, so that only what start-up does can change the count.
    int32_t before = session->GetRefCount();
    host.Start();  // the plug-in's start-up does nothing to the session
    EXPECT_EQ(session->GetRefCount(), before);
    InterfacePtr<ILexorinData> data(GetExecutionContextSession());
    ASSERT_TRUE(data);
    EXPECT_EQ(data->GetPinyin(0x4E00), WideString(u"yī"));
    InterfacePtr<IPMUnknown> boss(data.get(), IID_IUNKNOWN);
    EXPECT_EQ(boss.get(), session);
    // Both pointers hold references to the session. They are let go before Stop, so that no boss
    // is left to count afterwards.
    data.reset();
    boss.reset();
    host.Stop();
    EXPECT_EQ(host.Model().LiveBossCount(), 0u);
}

TEST(PluginLoading, BrokenPlugInsAreLeftOutWithAReason) {
    auto dir = std::filesystem::temp_directory_path() / "bm-plugin-test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // folder is loaded.
    std::ofstream(dir / "NotALibrary.so") << "not ELF";
    // A real plug-in whose resource definitions are malformed.
    std::filesystem::copy_file(kLexorin, dir / "Lexorin.so");
    std::filesystem::create_directories(dir / "Lexorin.rsrc");
    // Valid JSON, but 0xZZ holds no hexadecimal digits, so the failure lies in reading the ID.
    std::ofstream(dir / "Lexorin.rsrc" / "lexorin.json") << R"({"plugin": {"name": "Lexorin", "id": "0xZZ"}})";

    Host host;
    host.LoadPluginFolder(dir);
    EXPECT_TRUE(host.Plugins().empty());
    // Stops the test unless there is one problem for each library, since the lines below index
    // both.
    ASSERT_EQ(host.Problems().size(), 2u);
    EXPECT_NE(host.Problems()[0].find("Lexorin.rsrc"), std::string::npos);
    EXPECT_NE(host.Problems()[0].find("not an ID"), std::string::npos);
    EXPECT_NE(host.Problems()[1].find("NotALibrary.so"), std::string::npos);
    std::filesystem::remove_all(dir);
}

}  // namespace
