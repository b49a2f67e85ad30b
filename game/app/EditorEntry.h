// The developer's way into the level editor (the hosts' --editor option).
//
// A build started this way opens the editor as the play scene's finish action would (test-mode
// flag set, so Ready mode on the current level), and its play scenes show a small "EDIT"
// control that calls GameScene::selectFinish, so that the editor's TEST / EDIT cycle can be used
// for real. They also play every level without the tutorial, which would otherwise walk a drawn
// level along the first levels' steps. A normal start shows neither.
//
// Host use, after the application has launched (a GameScene is running):
//
//     if (options.editor) startEditorEntry();
#pragma once

#include "game/state/RunMode.h"

namespace vela {
class Scene;
}

class EditorScene;

// Marks the run as started in the editor and replaces the running scene (or runs the first
// scene when there is none) by the editor, at once. False when the editor cannot be built.
bool startEditorEntry();

// The editor scene as the entry opens it, for hosts that pick their first scene themselves:
// marks the run, sets the test-mode flag and builds the scene (null on failure).
EditorScene* createEditorEntryScene();
