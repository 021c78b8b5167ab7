/*
 * Runs one host at a time: constructing a Host builds the object model and makes the session and
 * application bosses, whose interfaces it holds until Stop. Plug-ins are loaded between
 * construction and Start; each passes its checks before its classes and add-ins enter the model
 * and it joins fPlugins. Start then makes the start-up services from those records, and Stop
 * undoes everything in turn: services, session and application, libraries. Both act once, so a
 * stopped host cannot be started again.
 */
#include "host/core/detail/Host.h"
#include "host/core/detail/HostLog.h"

#include <dlfcn.h>
#include <utility>

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "host/core/IStartupShutdownService.h"
#include "host/core/InterfacePtr.h"
#include "host/strings/IDFile.h"

namespace {
Host* gCurrent = nullptr;
}

Host* Host::Current() { return gCurrent; }

// Only the last extension changes: "plugins/Foo.so" gives "plugins/Foo.rsrc".
std::filesystem::path ResourceFolderOf(const std::filesystem::path& module) {
    std::filesystem::path folder = module;
    folder.replace_extension(".rsrc");
    return folder;
}

Host::Host() : fModel(std::make_unique<ObjectModel>()) {
    if (gCurrent) throw std::logic_error("a host is running already");
    gCurrent = this;
    hostlog::Clear();
    IPMUnknown* session = fModel->CreateObject(kSessionBoss);
    IPMUnknown* application = fModel->CreateObject(kApplicationBoss);
    fSession = static_cast<ISession*>(session->QueryInterface(IID_ISESSION));
    fApplication = static_cast<IApplication*>(application->QueryInterface(IID_IAPPLICATION));
    // The interfaces hold the bosses now.
    session->Release();
    application->Release();
}

// Stop runs while gCurrent is still set and the model still exists, so services shutting down can
// reach both.
Host::~Host() {
    Stop();
    gCurrent = nullptr;
}

bool Host::LoadPlugin(const std::filesystem::path& module) {
    // Start walks fPlugins once, so the services of a plug-in added later would never be started.
    if (fStarted) {
        Report(module.string() + ": plug-ins load before the host starts");
        return false;
    }
    // RTLD_NOW makes an unresolved symbol fail here instead of at some later call; RTLD_LOCAL
    // keeps one plug-in's symbols from satisfying another's.
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* error = dlerror();
        Report(module.string() + ": " + (error ? error : "cannot be opened"));
        return false;
    }
    auto getPlugIn = reinterpret_cast<GetPlugInProc>(dlsym(handle, "GetPlugIn"));
    IPlugIn* plugin = getPlugIn ? getPlugIn() : nullptr;
    if (!plugin || !plugin->CanLoad()) {
        Report(module.string() + (plugin ? ": declines to load" : ": no GetPlugIn"));
        dlclose(handle);
        return false;
    }
    LoadedPlugin loaded{module, handle, plugin, {}};
    try {
        loaded.resources = ReadPluginResources(ResourceFolderOf(plugin->GetResourceFile().GetPath()));
    } catch (const std::exception& e) {
        Report(e.what());
        dlclose(handle);
        return false;
    }
    // The plug-in ID is the key by which factories are removed again, so with a shared ID, leaving
    // out one plug-in would also drop the other's factories.
    for (const LoadedPlugin& other : fPlugins) {
        if (other.resources.id == loaded.resources.id) {
            Report(module.string() + ": plug-in ID taken by " + other.module.string());
            dlclose(handle);
            return false;
        }
    }
    plugin->SetPluginID(loaded.resources.id);
    // Factories go in ahead of the check, which is given the model; a failed check therefore has
    // to take them out again.
    plugin->RegisterImplementations(loaded.resources.id);
    // Everything is checked before anything enters the session, so a plug-in
    // left out leaves nothing behind.
    const std::vector<std::string> problems = CheckPluginResources(loaded.resources, *fModel);
    if (!problems.empty()) {
        for (const std::string& p : problems) Report(loaded.resources.name + ": " + p);
        Report(module.string() + ": left out");
        // The entries hold pointers to functions inside the library, so they must go before
        // dlclose unmaps it.
        fModel->RemoveFactories(loaded.resources.id);
        dlclose(handle);
        return false;
    }
    // Classes precede add-ins because AddIn refuses an unknown target, and an add-in may name a
    // class from this same plug-in.
    for (const BossClassDefinition& definition : loaded.resources.classes) fModel->DefineClass(definition);
    for (const AddInDefinition& addin : loaded.resources.addins) fModel->AddIn(addin.target, addin.interfaces);
    RunResourceEnterHooks(loaded.resources, *fModel);
    fPlugins.push_back(std::move(loaded));
    return true;
}

IDSymbols Host::PluginSymbols() const {
    IDSymbols all;
    for (const LoadedPlugin& loaded : fPlugins)
        all.insert(loaded.resources.symbols.begin(), loaded.resources.symbols.end());
    return all;
}

void Host::LoadPluginFolder(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> modules;
    if (std::filesystem::is_directory(folder))
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == ".so") modules.push_back(entry.path());
    // Directory iteration has no fixed order. Sorting fixes the load order, and with it the start
    // order and which of two plug-ins with the same ID gets in.
    std::sort(modules.begin(), modules.end());
    for (const auto& module : modules) LoadPlugin(module);
}

std::vector<ClassID> Host::ServiceClasses(const std::string& kind) const {
    std::vector<ClassID> classes;
    for (const LoadedPlugin& loaded : fPlugins)
        for (const ServiceDefinition& service : loaded.resources.services)
            if (service.kind == kind) classes.push_back(service.boss);
    return classes;
}

void Host::Start() {
    if (fStarted) return;
    fStarted = true;
    for (const LoadedPlugin& loaded : fPlugins) {
        for (const ServiceDefinition& service : loaded.resources.services) {
            if (service.kind != "startup-shutdown") continue;
            IPMUnknown* boss = fModel->CreateObject(service.boss);
            // This queries the boss and holds a reference of its own; the one that came with boss
            // is released below on failure or passes to fServices.
            InterfacePtr<IStartupShutdownService> startup(boss);
            if (!startup) {
                Report(loaded.resources.name + ": service class has no start-up interface");
                if (boss) boss->Release();
                continue;
            }
            startup->Startup();
            fServices.push_back(boss);
        }
    }
}

void Host::Stop() {
    if (fStopped) return;
    fStopped = true;
    // Services shut down in the reverse of their start order, and none is released until all have
    // been told, so a service can still use one that started before it.
    for (auto it = fServices.rbegin(); it != fServices.rend(); ++it) {
        InterfacePtr<IStartupShutdownService> service(*it);
        if (service) service->Shutdown();
    }
    for (IPMUnknown* boss : fServices) boss->Release();
    fServices.clear();
    // The session's objects may belong to plug-ins: end them before unloading.
    // Each is gone from the execution context before it ends, so that what
    // ends with it (a shown panel's observers detaching) finds no session.
    if (ISession* session = std::exchange(fSession, nullptr)) session->Release();
    if (IApplication* application = std::exchange(fApplication, nullptr)) application->Release();
    for (auto it = fPlugins.rbegin(); it != fPlugins.rend(); ++it) {
        // The plug-in object is the library's own static object.
        dlclose(it->handle);
    }
    fPlugins.clear();
}
