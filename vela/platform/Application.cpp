/*
 * Tracks the most recently constructed application, clearing the pointer when that same object is
 * destroyed.
 */
#include "vela/platform/Application.h"

namespace vela {

namespace {
Application* current = nullptr;
}

Application::Application() {
    current = this;
}

Application::~Application() {
    if (current == this) current = nullptr;
}

Application* Application::getInstance() {
    return current;
}

}  // namespace vela
