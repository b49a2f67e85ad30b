#include "game/app/EditorEntry.h"

#include "game/scenes/EditorScene.h"
#include "game/state/GameManager.h"
#include "vela/base/Director.h"

namespace {
bool editorEntryEnabled = false;
}

bool isEditorEntryEnabled() {
    return editorEntryEnabled;
}

void setEditorEntryEnabled(bool enabled) {
    editorEntryEnabled = enabled;
}

EditorScene* createEditorEntryScene() {
    editorEntryEnabled = true;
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
