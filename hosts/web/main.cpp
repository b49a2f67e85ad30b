// lanes.wasm: the game in a browser. main() only asks for the stored progress and settings; the
// game starts when they are in (lanes_web_storage_ready), so it reads them as on any device.
#include <emscripten.h>

#include <string>

#include "hosts/common/GameHost.h"
#include "hosts/web/WebCipher.h"
#include "hosts/web/WebHost.h"
#include "vela/base/Log.h"

#ifndef LANES_PROGRESS_KEY
#error "LANES_PROGRESS_KEY is set by the build (CMake cache variable of the same name)"
#endif

extern "C" {
// web_library.js: mounts the data folder, reads IndexedDB and localStorage, then calls back.
void lanes_web_storage_open(const char* dataDir, const char* settingsPath);
void lanes_web_failed(const char* message);
}

int main() {
    lanes_web_storage_open(lanes::web::kDataDir, lanes::web::kSettingsPath);
    return 0;  // the runtime stays alive for the page's callbacks
}

namespace {

void startGame() {
    std::string error;
    if (!lanes::web::WebHost::instance().start(error)) {
        vela::log("lanes: %s\n", error.c_str());
        lanes_web_failed(error.c_str());
    }
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void lanes_web_storage_ready(int persistent) {
    if (!persistent)
        vela::log("lanes: the browser keeps no storage for this page; progress lasts until it closes\n");
    // Web Crypto answers only later; the stored progress is deciphered before the game asks.
    const std::string cipherText = lanes::host::storedProgressText(lanes::web::kDataDir);
    if (!cipherText.empty()) {
        lanes::web::prefetchDecrypt(LANES_PROGRESS_KEY, cipherText, startGame);
        return;
    }
    startGame();
}
