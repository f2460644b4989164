#pragma once

#include <memory>

namespace engine {
class Scene;
}

namespace quillon {

// Tells the hosts when a page is on screen. The page scene reports itself when its entry transition
// has finished; a page counts as on screen while its scene is the running one and no change of scene
// is pending: neither at the director nor waiting on the scene itself (a refresh or a restart waits a
// moment there before it changes the scene).
class PageWatch {
public:
    // The tag of the action, on a page's scene, that waits to change the page.
    static constexpr int changeComingTag = 1103;

    static void pageDidAppear(const std::shared_ptr<engine::Scene>& scene);
    static bool isPageOnScreen();
    // Pages that have come on screen since the process started (or the last reset).
    static unsigned getPagesShown();
    static void reset();
};

} // namespace quillon
