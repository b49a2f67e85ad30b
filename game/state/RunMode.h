// How this run was started: normally, or in the level editor (the hosts' --editor option).
//
// The flag is set by the editor entry in game/app and read by the play scene, which shows a small
// "EDIT" control and skips the tutorial only in a run started in the editor.
#pragma once

// True once the run was started in the editor.
bool isEditorEntryEnabled();
// Tests and hosts that reuse the process: forget the mark.
void setEditorEntryEnabled(bool enabled);
