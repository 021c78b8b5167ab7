// hostrun: starts the stand-in host with the plug-ins of a folder and plays a
// session script against them. Without a script it plays its demonstration.
//
//   hostrun [--plugins DIR] [--out DIR] [script.json]
#include <boost/json.hpp>

#include <fstream>
#include <iostream>
#include <sstream>

#include "host/core/Host.h"
#include "tools/hostrun/Demo.h"
#include "tools/hostrun/DocumentSteps.h"
#include "tools/hostrun/FindChangeSteps.h"
#include "tools/hostrun/StyleSteps.h"
#include "tools/hostrun/TextSteps.h"
#include "tools/hostrun/UiSteps.h"

namespace {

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
    for (const boost::json::value& v : steps->as_array()) {
        const boost::json::object* step = v.if_object();
        const boost::json::value* kind = step ? step->if_contains("step") : nullptr;
        if (!kind || !kind->is_string()) {
            std::cerr << "hostrun: a step needs a \"step\" name\n";
            return 2;
        }
        if (kind->as_string() == "readings") {
            const boost::json::value* text = step->if_contains("text");
            PrintReadings(text && text->is_string() ? std::string(text->as_string()) : "", std::cout);
        } else if (int doc = PlayDocumentStep(*step, std::cout); doc >= 0) {
            if (doc > 0) return 2;
        } else if (int text = PlayTextStep(*step, std::cout); text >= 0) {
            if (text > 0) return 2;
        } else if (int fc = PlayFindChangeStep(*step, std::cout); fc >= 0) {
            if (fc > 0) return 2;
        } else if (int style = PlayStyleStep(*step, std::cout); style >= 0) {
            if (style > 0) return 2;
        } else if (int ui = PlayUiStep(*step, std::cout); ui >= 0) {
            if (ui > 0) return 2;
        } else {
            std::cerr << "hostrun: unknown step \"" << kind->as_string().c_str() << "\"\n";
            return 2;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string pluginDir = BM_PLUGIN_DIR;
    std::string scriptPath;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--plugins" && i + 1 < argc) pluginDir = argv[++i];
        else if (arg == "--out" && i + 1 < argc) SetOutputFolder(argv[++i]);
        else if (arg == "--help" || arg == "-h") {
            std::cout << "usage: hostrun [--plugins DIR] [--out DIR] [script.json]\n\n" << kDocumentStepsHelp << kTextStepsHelp << kStyleStepsHelp << kUiStepsHelp << kFindChangeStepsHelp;
            return 0;
        } else scriptPath = arg;
    }
    std::string scriptText = kDemoScript;
    if (!scriptPath.empty()) {
        std::ifstream in(scriptPath, std::ios::binary);
        if (!in) {
            std::cerr << "hostrun: cannot read " << scriptPath << "\n";
            return 2;
        }
        std::stringstream buffer;
        buffer << in.rdbuf();
        scriptText = buffer.str();
    }

    Host host;
    host.LoadPluginFolder(pluginDir);
    for (const std::string& problem : host.Problems()) std::cerr << "hostrun: " << problem << "\n";
    host.Start();
    std::cout << "Loaded:";
    for (const auto& plugin : host.Plugins()) std::cout << " " << plugin.resources.name;
    std::cout << "\n";
    int rc = PlayScript(scriptText);
    host.Stop();
    return rc;
}
