// The browser fetches the game's files in packages as they are needed (web_library.js): the
// artwork class the game would pick for a frame, and the sounds after the first frame.
#include <emscripten.h>

#include <string>

#include "game/app/GameApplication.h"
#include "hosts/common/GameHost.h"
#include "hosts/web/WebHost.h"

// The folder of the artwork for a frame this high: the game's own choice, so that the page
// fetches the one package the game will read.
extern "C" EMSCRIPTEN_KEEPALIVE const char* lanes_web_artwork_dir(int frameHeight) {
    static std::string dir;
    dir = std::string(lanes::web::kAssetsDir) + "/" +
          GameApplication::resourceForFrameHeight(static_cast<float>(frameHeight)).directory;
    return dir.c_str();
}

// The sounds are in: music that is on but could not start without its file starts now.
extern "C" EMSCRIPTEN_KEEPALIVE void lanes_web_sounds_arrived() {
    lanes::host::soundsArrived();
}
