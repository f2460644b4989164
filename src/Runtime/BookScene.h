#pragma once

#include "Engine/Core/Value.h"
#include "Engine/Nodes/LayerColor.h"
#include "Engine/Scene/Scene.h"
#include "Physics/Behaviour.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class EventDispatcher;
class Layer;
} // namespace engine

namespace quillon {

class BookManager;
class PanGestureRecognizer;
class QLObject;
class QLPage;

// The book layer of a page scene, the lowest of its three layers: opaque black, it holds the page's
// objects and runs the main loop. Every page gets a new page scene, made for the book state of its book
// and handed it; building its book layer puts the current page on the stage and tells the host the
// title-bar switch and the header.
//
// Book and scene time stand still until the entry transition has finished, and again from the start of
// the exit transition. While the page has physics the layer owns its world: built with the layer, stepped
// by the main loop from the end of the entry transition, destroyed when the page is left.
class BookScene : public engine::LayerColor {
public:
    // A plain scene of the book layer, the render layer and the head-up layer, drawn in that order from
    // the bottom. The head-up layer is made first, so that the page finds it as it is put on the stage.
    static std::shared_ptr<engine::Scene> createScene(BookManager& state);
    static std::shared_ptr<BookScene> create(BookManager& state);
    explicit BookScene(BookManager& state) : state_(state) {}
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
    // Leaves the current page: physics halted, the accelerometer switched off (when the host allows
    // it), listeners removed, the page told it is being left.
    void prepareScene();

    // Page navigation (BookSceneNavigation.cpp), bound to the current page's call-backs. Each leaves the
    // page and shows the new one through the transition that the map, or else the page entered, names.
    // A page that the book does not have is logged, and the page goes on.
    void nextPage(engine::ValueMap transition);
    void previousPage(engine::ValueMap transition);
    // By index from 0, and by the page's name.
    void jumpPage(int page, engine::ValueMap transition);
    void jumpScene(std::string name, engine::ValueMap transition);
    // The update stops at once; 0.1 s later the page is rebuilt from its map, or the book set up again
    // and opened on its first page. A change of scene before then drops them.
    void refreshPage(engine::ValueMap transition);
    void restartBook(engine::ValueMap transition);
    void runRefresh(engine::ValueMap transition);
    void runRestart(engine::ValueMap transition);
    // Builds the page scene of the current page and replaces the running scene, which is cleaned up,
    // through the page's transition.
    void changeScene(bool forward, engine::ValueMap transition);
    // The close that the book asks for: a refresh or restart still waiting is dropped first.
    void closeFromBook();

    bool getTimeRunning() const { return timeRunning_; }
    // The last point that a finger moved to over the layer, in fractions of the window (x of its width,
    // y of its height from the bottom); the middle before any move. The scene shader's touch uniforms
    // read it.
    engine::Vec2 getTouchPoint() const;
    // The layer's own pan recognizer, which follows the fingers for the touch point; none once the page
    // is being left.
    const std::shared_ptr<PanGestureRecognizer>& getPanGestureRecognizer() const { return panRecognizer_; }
    // While true the main loop does not step the physics world.
    bool getHaltPhysics() const { return haltPhysics_; }
    void setHaltPhysics(bool halt) { haltPhysics_ = halt; }

    // The page's world (BookScenePhysics.cpp), none while physics is off, and its ground body.
    physics::PhysicsWorld* getWorld() const { return world_.get(); }
    b2Body* getGroundBody() const { return groundBody_; }
    // Builds the world from the book state's settings when the page has physics.
    void createPhysics();
    // Empties the removal queues, halts and destroys the world; its touching contacts end on the way.
    void destroyPhysics();
    // The main loop's share: one step, the queued removals, every object's node moved to its body.
    void stepPhysics(float delta);
    // Ends the world that the page left while the world was busy, once it no longer is.
    void endLeftWorld();

    // The header subtitle of a page: "Page 3 of 12" for the index 2 of twelve pages.
    static std::string pageSubtitle(std::size_t index, std::size_t pages);

private:
    // The update stops and the page is left, before the index changes.
    void leavePage();
    // Waits 0.1 s on the running scene, then runs the change on this layer.
    void deferChange(void (BookScene::*change)(engine::ValueMap), engine::ValueMap transition);
    // The page of the index and its direction, or a log line when the book has no such page.
    void turnTo(std::uint32_t page, bool forward, engine::ValueMap transition, const char* operation);
    // Binds the page's navigation call-backs to this layer, held weakly.
    void bindNavigation(QLPage& page);

    // Puts the pan recognizer on the layer: a move of a finger over it gives the last touch.
    void watchTouches();

    BookManager& state_;
    bool timeRunning_ = false;
    bool haltPhysics_ = true;
    std::unique_ptr<physics::PhysicsWorld> world_;
    // A world left while it was busy, by a contact that turned the page inside its step or a separation
    // that did while a body was destroyed: it ends once that has returned. The objects of its bodies are held
    // until then (declared first, so that they outlive it), since a closing book lets go of its objects at
    // once and the world's end tells them.
    std::vector<std::shared_ptr<QLObject>> leftOwners_;
    std::unique_ptr<physics::PhysicsWorld> leftWorld_;
    b2Body* groundBody_ = nullptr;
    // A close asked for inside the world's step, done once the step has returned.
    bool closeAfterStep_ = false;
    std::shared_ptr<PanGestureRecognizer> panRecognizer_;
};

} // namespace quillon
