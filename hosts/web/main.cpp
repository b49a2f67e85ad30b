// lanes.wasm: the game in a browser. main() only asks for the stored progress and settings; the
// game starts when they are in (lanes_web_storage_ready), so it reads them as on any device.
#include <emscripten.h>

#include <string>

#include "hosts/web/WebHost.h"
#include "vela/base/Log.h"

extern "C" {
// web_library.js: mounts the data folder, reads IndexedDB and localStorage, then calls back.
void lanes_web_storage_open(const char* dataDir, const char* settingsPath);
void lanes_web_failed(const char* message);
}

int main() {
    lanes_web_storage_open(lanes::web::kDataDir, lanes::web::kSettingsPath);
    return 0;  // the runtime stays alive for the page's callbacks
}

extern "C" EMSCRIPTEN_KEEPALIVE void lanes_web_storage_ready(int persistent) {
    if (!persistent)
        vela::log("lanes: the browser keeps no storage for this page; progress lasts until it closes\n");
    std::string error;
    if (!lanes::web::WebHost::instance().start(error)) {
        vela::log("lanes: %s\n", error.c_str());
        lanes_web_failed(error.c_str());
    }
}
