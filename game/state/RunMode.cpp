/*
 * Holds one process-wide flag, off until set, behind a getter and setter.
 */
#include "game/state/RunMode.h"

namespace {
bool editorEntryEnabled = false;
}

bool isEditorEntryEnabled() {
    return editorEntryEnabled;
}

void setEditorEntryEnabled(bool enabled) {
    editorEntryEnabled = enabled;
}
