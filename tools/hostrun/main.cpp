// hostrun: starts the stand-in host with the plug-ins of a folder and plays a
// session script against them. Without a script it plays its demonstration.
//
//   hostrun [--plugins DIR] [--out DIR] [script.json]
#include <boost/json.hpp>

#include <iostream>

#include "host/core/detail/Host.h"
#include "host/files/FileContents.h"
#include "tools/hostrun/Demo.h"
#include "tools/hostrun/DocumentSteps.h"
#include "tools/hostrun/LocalServer.h"
#include "tools/hostrun/Step.h"

namespace {

// A script is small; a larger file is refused rather than read without end.
constexpr size_t kMaxScriptSize = 16 << 20;

void PrintHelp(std::ostream& out) {
    out << "usage: hostrun [--plugins DIR] [--out DIR] [script.json]\n\n"
           "A script is {\"steps\": [...]}; each step is an object with \"step\" and its arguments.\n"
           "IDs are written as names (\"kBrindlemaxListImportButtonWidgetID\", \"kOKButtonWidgetID\").\n"
           "Files named by steps are relative to --out (default hostrun-out). The steps:\n\n";
    for (const hostrun::StepRegistration* s : hostrun::AllSteps()) {
        const std::string help = s->help;
        const size_t end = help.find('\n');
        const std::string arguments = help.substr(0, end);
        out << "  {\"step\": \"" << s->name << "\"" << (arguments.empty() ? "" : ", ") << arguments << "}\n";
        for (size_t at = end; at != std::string::npos && at + 1 < help.size();) {
            const size_t next = help.find('\n', at + 1);
            out << "      " << help.substr(at + 1, next == std::string::npos ? next : next - at - 1) << "\n";
            at = next;
        }
    }
}

// Starts the local server that the script's "local-server" describes; false on failure.
bool StartLocalServer(const std::string& scriptText) {
    boost::json::error_code ec;
    const boost::json::value script = boost::json::parse(scriptText, ec);
    const boost::json::object* root = ec ? nullptr : script.if_object();
    const boost::json::value* server = root ? root->if_contains("local-server") : nullptr;
    if (!server) return true;
    const boost::json::object* o = server->if_object();
    const boost::json::value* version = o ? o->if_contains("version") : nullptr;
    const boost::json::value* status = o ? o->if_contains("comment-status") : nullptr;
    if (!version || !version->is_string() || (status && !status->is_int64())) {
        std::cerr << "hostrun: \"local-server\" is {\"version\": \"...\", \"comment-status\": 201}\n";
        return false;
    }
    std::string problem;
    if (!hostrun::LocalServer::Start(std::string(version->as_string()), status ? int(status->as_int64()) : 201,
                                     &problem)) {
        std::cerr << "hostrun: " << problem << "\n";
        return false;
    }
    return true;
}

int PlayScript(const std::string& scriptText) {
    boost::json::value script;
    try {
        script = boost::json::parse(scriptText);
    } catch (const std::exception& e) {
        std::cerr << "hostrun: the script is not JSON: " << e.what() << "\n";
        return 2;
    }
    const boost::json::object* root = script.if_object();
    const boost::json::value* steps = root ? root->if_contains("steps") : nullptr;
    if (!steps || !steps->is_array()) {
        std::cerr << "hostrun: the script needs a \"steps\" array\n";
        return 2;
    }
    size_t number = 0;
    for (const boost::json::value& v : steps->as_array()) {
        ++number;
        const boost::json::object* object = v.if_object();
        const boost::json::value* kind = object ? object->if_contains("step") : nullptr;
        if (!kind || !kind->is_string()) {
            std::cerr << "hostrun: step " << number << ": a step is an object with a \"step\" name\n";
            return 2;
        }
        const std::string name(kind->as_string());
        const hostrun::StepRegistration* registration = hostrun::FindStep(name);
        if (!registration) {
            std::cerr << "hostrun: step " << number << ": unknown step \"" << name
                      << "\" (hostrun --help lists them)\n";
            return 2;
        }
        try {
            hostrun::Step step(*object, std::cout);
            registration->function(step);
            if (const auto unread = step.Unread(); !unread.empty())
                throw hostrun::StepError("unknown argument \"" + unread.front() + "\"");
        } catch (const hostrun::StepError& e) {
            std::cerr << "hostrun: step " << number << " \"" << name << "\": " << e.what() << "\n";
            return 2;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (const auto twice = hostrun::DuplicateStepNames(); !twice.empty()) {
        std::cerr << "hostrun: the step \"" << twice.front() << "\" is registered twice\n";
        return 2;
    }
    std::string pluginDir = BM_PLUGIN_DIR;
    std::string scriptPath;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--plugins" && i + 1 < argc)
            pluginDir = argv[++i];
        else if (arg == "--out" && i + 1 < argc)
            SetOutputFolder(argv[++i]);
        else if (arg == "--help" || arg == "-h") {
            PrintHelp(std::cout);
            return 0;
        } else if (!arg.empty() && arg[0] == '-') {
            std::cerr << "hostrun: unknown option " << arg << " (hostrun --help)\n";
            return 2;
        } else
            scriptPath = arg;
    }
    std::string scriptText = kDemoScript;
    if (!scriptPath.empty()) {
        std::string problem;
        scriptText.clear();
        if (!ReadRegularFile(scriptPath, kMaxScriptSize, &scriptText, &problem)) {
            std::cerr << "hostrun: " << problem << "\n";
            return 2;
        }
    }

    // A local code-hosting server, when the script asks for one, before the plug-ins read their settings.
    struct ServerStop {
        ~ServerStop() { hostrun::LocalServer::Stop(); }
    } serverStop;
    if (!StartLocalServer(scriptText)) return 2;

    Host host;
    host.LoadPluginFolder(pluginDir);
    // A plug-in that did not load would make the script's results meaningless.
    for (const std::string& problem : host.Problems()) std::cerr << "hostrun: " << problem << "\n";
    if (!host.Problems().empty()) return 2;
    host.Start();
    for (const std::string& problem : host.Problems()) std::cerr << "hostrun: " << problem << "\n";
    if (!host.Problems().empty()) return 2;
    std::cout << "Loaded:";
    for (const auto& plugin : host.Plugins()) std::cout << " " << plugin.resources.name;
    std::cout << "\n";
    int rc = PlayScript(scriptText);
    host.Stop();
    return rc;
}
