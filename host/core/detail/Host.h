#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include "host/base/HostAPI.h"

#include "host/core/IPlugIn.h"
#include "host/core/ISession.h"
#include "host/core/detail/ObjectModel.h"
#include "host/core/detail/ResourceDefinitions.h"

// The stand-in host: loads plug-ins, holds the session and runs services.
// One host is current at a time (the execution context); it becomes current
// when made and stops being current when destroyed.
class HOST_API Host {
public:
    struct LoadedPlugin {
        std::filesystem::path module;
        void* handle = nullptr;
        IPlugIn* plugin = nullptr;
        PluginResources resources;
    };

    Host();
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    static Host* Current();

    // Loads one plug-in library: dlopen, GetPlugIn, its ID, its registration and
    // its resource definitions. A plug-in that cannot be loaded is left out and
    // the reason is added to Problems(); false then.
    bool LoadPlugin(const std::filesystem::path& module);
    // Every *.so of the folder, in name order.
    void LoadPluginFolder(const std::filesystem::path& folder);
    // Runs the start-up services of every loaded plug-in, in load order.
    void Start();
    // Runs the shut-down services (reverse order), ends the session and unloads.
    void Stop();

    // The boss classes that loaded plug-ins declare as services of a kind, in load order.
    std::vector<ClassID> ServiceClasses(const std::string& kind) const;

    ISession* GetSession() const { return fSession; }
    IApplication* GetApplication() const { return fApplication; }
    ObjectModel& Model() { return *fModel; }
    const std::vector<LoadedPlugin>& Plugins() const { return fPlugins; }
    const std::vector<std::string>& Problems() const { return fProblems; }
    // The ID names of every loaded plug-in (the host's own are found anyway).
    IDSymbols PluginSymbols() const;

private:
    void Report(std::string problem) { fProblems.push_back(std::move(problem)); }

    std::unique_ptr<ObjectModel> fModel;
    ISession* fSession = nullptr;
    IApplication* fApplication = nullptr;
    std::vector<LoadedPlugin> fPlugins;
    std::vector<IPMUnknown*> fServices;  // started services, one reference each
    std::vector<std::string> fProblems;
    bool fStarted = false;
    bool fStopped = false;
};

// The folder beside a module that holds its resource definitions.
HOST_API std::filesystem::path ResourceFolderOf(const std::filesystem::path& module);
