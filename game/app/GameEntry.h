// What a host may ask of the game besides the application object (GameApplication.h) and the
// editor's entry (EditorEntry.h). Hosts reach the game through hosts/common/GameHost.h, which
// calls these; they include nothing of game/ below game/app.
#pragma once

#include <string>

#include "game/board/Level.h"
// The host's side of the progress exchange: the cipher methods' class and signature, and the
// native callbacks that carry the host's answers back (dataEncrypted, dataDecrypted, quitGame).
#include "game/state/HostBridge.h"

// A play scene on `level` replaces the running scene without a fade (the switch happens at the
// next frame; with no scene running yet it becomes the first). The record becomes the current
// level's; the current level's index stays, so the scene labels and credits it as that level,
// as the editor's TEST does. False, and nothing changed, when the record cannot be played.
bool playLevel(const Level& level);
// Table level `index` (0 .. kLevelCount - 1) becomes the current level, as when the player picks
// it on the level selection, and a play scene on it replaces the running scene as above. False,
// and nothing changed, for an index outside the table.
bool playLevelAt(int index);
// The level of a level code (game/board/LevelCode.h) is played outside the progress: its label
// says SHARED, solving it opens nothing and changes no status, and the next scene is the level
// selection. False, with why in one line in `error` and nothing changed, for a code that does not
// read or a record that cannot be played.
bool playLevelCode(const std::string& code, std::string& error);
// The level code of endless level n (n >= 1), made now: what `levels endless N --code` prints,
// for a host's tests to hold its build to the same endless levels.
std::string endlessLevelCode(int n);

// Every sprite sheet and the tile atlas loaded at launch (a missing or damaged sheet is logged
// and the game plays on without its frames).
bool artworkComplete();

// Sounds the game asked for before their files or the audio output were there can play now:
// music that is on, and not playing, starts from its beginning. The settings are not touched.
void soundsArrived();

// The enciphered progress text in the progress file of the data folder `dataDir`, as the game
// reads it at launch; "" when there is none or it cannot be used. For a host whose cipher
// answers late: it deciphers this ahead, so that the game's first scene opens on the saved level.
std::string storedProgressText(const std::string& dataDir);
