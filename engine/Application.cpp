/*
 * Tracks the most recently constructed application, forgetting it only when that same object is
 * destroyed, and keeps one set of GL context settings for the whole process.
 */
#include "engine/Application.h"

namespace eng {
namespace {
Application* current = nullptr;
GLContextAttrs contextAttrs;
}  // namespace

Application::Application() {
    current = this;
}

Application::~Application() {
    if (current == this) current = nullptr;
}

Application* Application::getInstance() {
    return current;
}
void Application::setGLContextAttrs(const GLContextAttrs& attrs) {
    contextAttrs = attrs;
}
const GLContextAttrs& Application::getGLContextAttrs() {
    return contextAttrs;
}

}  // namespace eng
