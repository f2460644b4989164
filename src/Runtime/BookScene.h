#pragma once

#include "Engine/Core/Value.h"
#include "Engine/Nodes/LayerColor.h"
#include "Engine/Scene/Scene.h"

#include <memory>

namespace engine {
class EventDispatcher;
class EventListenerTouchOneByOne;
class Layer;
} // namespace engine

namespace quillon {

// The book layer of a page scene, the lowest of its three layers: opaque black, it holds the page's
// objects and runs the main loop. Every page gets a new page scene; building its book layer puts the
// current page on the stage and tells the host the title-bar switch and the header.
//
// Book and scene time stand still until the entry transition has finished, and again from the start of
// the exit transition. The page's physics world and its navigation to other pages are not part of the
// book engine yet: physics stays halted, and of the page's navigation call-backs only the close is bound.
class BookScene : public engine::LayerColor {
public:
    // A plain scene of the book layer, the render layer and the head-up layer, drawn in that order from
    // the bottom. The head-up layer is made first, so that the page finds it as it is put on the stage.
    static std::shared_ptr<engine::Scene> createScene();
    static std::shared_ptr<BookScene> create();
    // Withdraws itself from the book state when it is still the registered book layer.
    ~BookScene() override;

    // Building: registers the layer, and with a book and a current page applies the page's physics
    // settings, binds the providers and the close, puts the page on the layer, sends the title-bar switch
    // and the header and starts the per-frame update.
    bool init();

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    // The main loop: book time while it runs, then the page's update.
    void update(float delta) override;

    // The providers that the book, the page and the trigger manager are given.
    engine::Layer* provideLayer() { return this; }
    engine::EventDispatcher* provideEventDispatcher();

    // The book-side close: the update stops, the page is left and reset, the book state is cleared and
    // the host is asked to close. The scene stays until the host replaces it.
    void closeBook();
    // Leaves the current page: listeners removed, physics halted, the page told it is being left.
    void prepareScene();

    bool getTimeRunning() const { return timeRunning_; }
    // While true the main loop does not step the physics world.
    bool getHaltPhysics() const { return haltPhysics_; }
    void setHaltPhysics(bool halt) { haltPhysics_ = halt; }

    // The header subtitle of a page: "Page 3 of 12" for the index 2 of twelve pages.
    static std::string pageSubtitle(std::size_t index, std::size_t pages);

private:
    // A move of a touch over the layer gives the last touch, in fractions of the window.
    void watchTouches();

    bool timeRunning_ = false;
    bool haltPhysics_ = true;
    std::shared_ptr<engine::EventListenerTouchOneByOne> touchWatch_;
};

} // namespace quillon
