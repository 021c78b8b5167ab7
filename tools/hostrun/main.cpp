// hostrun: starts the stand-in host with the plug-ins of a folder and plays a
// session script against them. Without a script it plays its demonstration.
//
//   hostrun [--plugins DIR] [--out DIR] [script.json...]
#include <boost/json.hpp>

#include <iostream>
#include <utility>
#include <vector>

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
    out << "usage: hostrun [--plugins DIR] [--out DIR] [script.json...]\n\n"
           "A script is {\"steps\": [...]}; each step is an object with \"step\" and its arguments.\n"
           "The plug-ins are every .so in DIR; a folder without one plays nothing.\n"
           "Several scripts play in turn, each on a host of its own; a failed one does not stop the\n"
           "others, its messages name it, and the exit status is 2 if any failed.\n"
           "IDs are written as names (\"kBrindlemaxListImportButtonWidgetID\", \"kOKButtonWidgetID\").\n"
           "Files named by steps are relative to --out (default hostrun-out).\n"
           "Each step that changes a document is one undo step, named after the step: \"undo\" takes it\n"
           "back whole, and when it stops with an error it changes nothing. Steps that work a dialog or\n"
           "run an action make the undo steps the plug-in makes. Making, opening and closing documents\n"
           "cannot be undone. The steps:\n\n";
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

// A script whose every step names a step of the runner, checked before any
// host starts, so that a malformed one costs no start-up.
struct Script {
    boost::json::value root;
    std::vector<std::pair<boost::json::object*, const hostrun::StepRegistration*>> steps;
};

bool CheckScript(const std::string& text, Script* script, std::string* problem) {
    try {
        script->root = boost::json::parse(text);
    } catch (const std::exception& e) {
        *problem = std::string("the script is not JSON: ") + e.what();
        return false;
    }
    boost::json::object* root = script->root.if_object();
    boost::json::value* steps = root ? root->if_contains("steps") : nullptr;
    if (!steps || !steps->is_array()) {
        *problem = "the script needs a \"steps\" array";
        return false;
    }
    size_t number = 0;
    for (boost::json::value& v : steps->as_array()) {
        ++number;
        boost::json::object* object = v.if_object();
        const boost::json::value* kind = object ? object->if_contains("step") : nullptr;
        if (!kind || !kind->is_string()) {
            *problem = "step " + std::to_string(number) + ": a step is an object with a \"step\" name";
            return false;
        }
        const hostrun::StepRegistration* registration = hostrun::FindStep(std::string(kind->as_string()));
        if (!registration) {
            *problem = "step " + std::to_string(number) + ": unknown step \"" + std::string(kind->as_string()) +
                       "\" (hostrun --help lists them)";
            return false;
        }
        script->steps.emplace_back(object, registration);
    }
    return true;
}

// Starts the local server that the script's "local-server" describes; false with the reason.
bool StartLocalServer(const Script& script, std::string* problem) {
    const boost::json::value* server = script.root.as_object().if_contains("local-server");
    if (!server) return true;
    const boost::json::object* o = server->if_object();
    const boost::json::value* version = o ? o->if_contains("version") : nullptr;
    const boost::json::value* status = o ? o->if_contains("comment-status") : nullptr;
    if (!version || !version->is_string() || (status && !status->is_int64())) {
        *problem = "\"local-server\" is {\"version\": \"...\", \"comment-status\": 201}";
        return false;
    }
    return hostrun::LocalServer::Start(std::string(version->as_string()), status ? int(status->as_int64()) : 201,
                                       problem);
}

// Plays the steps until one fails; false with the failure.
bool PlaySteps(Script& script, std::string* problem) {
    size_t number = 0;
    for (const auto& [object, registration] : script.steps) {
        ++number;
        try {
            hostrun::PlayStep(*registration, *object, std::cout);
        } catch (const hostrun::StepError& e) {
            *problem = "step " + std::to_string(number) + " \"" + registration->name + "\": " + e.what();
            return false;
        }
        // A played step is not needed again: a long script's memory goes to
        // the documents it makes.
        *object = boost::json::object();
    }
    return true;
}

enum class Outcome { Played, Failed, PluginsRefused };

// Plays one script on a host of its own, so that nothing one script leaves
// (documents, dialogs, the session's settings) reaches the next. `where`
// goes before each message: the script's path when the run has several.
Outcome PlayScript(std::string text, const std::string& pluginDir, const std::string& where) {
    Script script;
    std::string problem;
    if (!CheckScript(text, &script, &problem)) {
        std::cerr << "hostrun: " << where << problem << "\n";
        return Outcome::Failed;
    }
    std::string().swap(text);
    // The local server starts before the plug-ins read their settings.
    struct ServerStop {
        ~ServerStop() { hostrun::LocalServer::Stop(); }
    } serverStop;
    if (!StartLocalServer(script, &problem)) {
        std::cerr << "hostrun: " << where << problem << "\n";
        return Outcome::Failed;
    }

    Host host;
    host.LoadPluginFolder(pluginDir);
    // A plug-in that did not load, or a folder with none, would make the
    // script's results meaningless.
    for (const std::string& p : host.Problems()) std::cerr << "hostrun: " << p << "\n";
    if (!host.Problems().empty()) return Outcome::PluginsRefused;
    if (host.Plugins().empty()) {
        std::cerr << "hostrun: no plug-in in " << pluginDir << "\n";
        return Outcome::PluginsRefused;
    }
    host.Start();
    for (const std::string& p : host.Problems()) std::cerr << "hostrun: " << p << "\n";
    if (!host.Problems().empty()) return Outcome::PluginsRefused;
    std::cout << "Loaded:";
    for (const auto& plugin : host.Plugins()) std::cout << " " << plugin.resources.name;
    std::cout << "\n";
    const bool played = PlaySteps(script, &problem);
    host.Stop();
    if (played) return Outcome::Played;
    std::cerr << "hostrun: " << where << problem << "\n";
    return Outcome::Failed;
}

}  // namespace

int main(int argc, char** argv) {
    if (const auto twice = hostrun::DuplicateStepNames(); !twice.empty()) {
        std::cerr << "hostrun: the step \"" << twice.front() << "\" is registered twice\n";
        return 2;
    }
    std::string pluginDir = BM_PLUGIN_DIR;
    std::vector<std::string> scriptPaths;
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
            scriptPaths.push_back(arg);
    }
    if (scriptPaths.empty()) return PlayScript(kDemoScript, pluginDir, "") == Outcome::Played ? 0 : 2;
    // Every script plays, even after one has failed; plug-ins that do not
    // load stop the run, since every script would meet them.
    int rc = 0;
    for (const std::string& path : scriptPaths) {
        const std::string where = scriptPaths.size() > 1 ? path + ": " : "";
        std::string text, problem;
        if (!ReadRegularFile(path, kMaxScriptSize, &text, &problem)) {
            std::cerr << "hostrun: " << where << problem << "\n";
            rc = 2;
            continue;
        }
        const Outcome outcome = PlayScript(std::move(text), pluginDir, where);
        if (outcome != Outcome::Played) rc = 2;
        if (outcome == Outcome::PluginsRefused) break;
    }
    return rc;
}
