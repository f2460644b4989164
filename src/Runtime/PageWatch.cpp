/*
 * Keeps the last page reported and a running count in one process-wide state. The scene is held
 * weakly, so watching does not keep it alive, and a destroyed page counts as off screen.
 */
#include "Runtime/PageWatch.h"

#include "Engine/Scene/Director.h"
#include "Engine/Scene/Scene.h"

namespace quillon {

namespace {
struct State {
    std::weak_ptr<engine::Scene> page;
    unsigned shown = 0;
};

State& state() {
    static State current;
    return current;
}
} // namespace

void PageWatch::pageDidAppear(const std::shared_ptr<engine::Scene>& scene) {
    state().page = scene;
    ++state().shown;
}

bool PageWatch::isPageOnScreen() {
    if (!engine::Director::exists()) return false;
    const auto& director = engine::Director::getInstance();
    const auto page = state().page.lock();
    // The null test comes first because the last test calls through page.
    return page && page == director.getRunningSceneShared() && !director.isSceneChangePending() &&
           !page->getActionByTag(changeComingTag);
}

unsigned PageWatch::getPagesShown() { return state().shown; }

void PageWatch::reset() { state() = {}; }

} // namespace quillon
