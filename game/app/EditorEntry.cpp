/*
 * Marks the run and sets test mode before building the editor scene, then hands the scene to the
 * director as a replacement or as the first one; a null scene leaves the director untouched.
 */
#include "game/app/EditorEntry.h"

#include "game/scenes/EditorScene.h"
#include "game/state/GameManager.h"
#include "vela/base/Director.h"

EditorScene* createEditorEntryScene() {
    setEditorEntryEnabled(true);
    GameManager::getInstance()->setIsTestMode(true);
    return EditorScene::createScene();
}

bool startEditorEntry() {
    EditorScene* editor = createEditorEntryScene();
    if (!editor) return false;
    vela::Director* director = vela::Director::getInstance();
    if (director->getRunningScene()) {
        director->replaceScene(editor);
    } else {
        director->runWithScene(editor);
    }
    return true;
}
