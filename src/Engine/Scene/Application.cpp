/*
 * Keeps the last constructed Application in a static pointer, which a destructor clears only if it
 * is its own.
 */
#include "Engine/Scene/Application.h"

namespace engine {

namespace {
Application*& instance() {
    static Application* current = nullptr;
    return current;
}
} // namespace

Application* Application::getInstance() { return instance(); }

Application::Application() { instance() = this; }

Application::~Application() {
    if (instance() == this) instance() = nullptr;
}

} // namespace engine
