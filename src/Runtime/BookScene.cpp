#include "Runtime/BookScene.h"

#include "Engine/Core/Log.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/EventDispatcher.h"
#include "Engine/Scene/EventListener.h"
#include "Engine/Scene/Scheduler.h"
#include "Engine/Services/Device.h"
#include "Engine/Skeleton/SkeletonNode.h"
#include "Input/PanGestureRecognizer.h"
#include "Model/QLBook.h"
#include "Model/QLPage.h"
#include "Model/Sound/QLAudioManager.h"
#include "Model/Triggers/QLTriggerManager.h"
#include "Runtime/BookManager.h"
#include "Runtime/HostBridge.h"
#include "Runtime/HudScene.h"
#include "Runtime/PageWatch.h"
#include "Runtime/RenderScene.h"

namespace quillon {

std::shared_ptr<engine::Scene> BookScene::createScene(BookManager& state) {
    auto scene = engine::Scene::create();
    auto hud = HudScene::create(state);
    auto book = BookScene::create(state);
    auto render = RenderScene::create(state);
    if (book) scene->addChild(book, 0);
    if (render) scene->addChild(render, 0);
    if (hud) scene->addChild(hud, 0);
    return scene;
}

std::shared_ptr<BookScene> BookScene::create(BookManager& state) {
    auto layer = std::make_shared<BookScene>(state);
    return layer->init() ? layer : nullptr;
}

std::string BookScene::pageSubtitle(std::size_t index, std::size_t pages) {
    return "Page " + std::to_string(index + 1) + " of " + std::to_string(pages);
}

engine::EventDispatcher* BookScene::provideEventDispatcher() {
    return &engine::Director::getInstance().getEventDispatcher();
}

bool BookScene::init() {
    setColor(engine::Color3B::black());
    setOpacity(255);
    timeRunning_ = false;
    haltPhysics_ = true;

    state_.setBookLayer(this);
    state_.setBookLayerNode(this);

    const auto book = state_.getBook();
    if (!book) return true;
    if (state_.getSkeletonsEnabled())
        engine::SkeletonNode::setBatchBufferSize(state_.getSkeletonsBufferSize());

    // The book, the page and the trigger manager outlive this scene: what they are given reaches the
    // layer only while it lives.
    const std::weak_ptr<BookScene> self = std::static_pointer_cast<BookScene>(shared_from_this());
    const auto layerOf = [self]() -> engine::Layer* {
        const auto layer = self.lock();
        return layer ? layer->provideLayer() : nullptr;
    };
    const auto dispatcherOf = [self]() -> engine::EventDispatcher* {
        const auto layer = self.lock();
        return layer ? layer->provideEventDispatcher() : nullptr;
    };

    const std::string title = book->getTitle();
    std::string subtitle;
    book->eventDispatcherProvider = dispatcherOf;

    android_set_title_bar_hidden(book->getHideHeader());

    if (const auto page = book->getCurrentPage()) {
        const engine::ValueMap physics = page->getPhysicsMap();
        if (!physics.empty()) state_.configurePhysicsFromValueMap(physics);
        createPhysics();
        page->layerProvider = layerOf;
        auto& triggers = state_.triggers();
        triggers.eventDispatcherProvider = dispatcherOf;
        triggers.scheduleNodeProvider = [layerOf]() -> engine::Node* { return layerOf(); };
        bindNavigation(*page);
        page->setOnLayer(*this);
        subtitle = pageSubtitle(book->getCurrentPageNumber(), book->getPages().size());
    }

    android_update_book_header(title, subtitle);
    watchTouches();
    scheduleUpdate();
    return true;
}

void BookScene::watchTouches() {
    auto recognizer = std::make_shared<PanGestureRecognizer>();
    if (!recognizer->init(false)) return;
    recognizer->setCancelsTouchesInView(false);
    // The recognizer goes with this layer, and the layer is on the stage only while its state is there.
    recognizer->setTarget([&state = state_](Gesture* gesture, GestureRecognizer*) {
        const engine::Size window = engine::Director::getInstance().getWinSize();
        if (window.width <= 0.0f || window.height <= 0.0f) return;
        state.setLastTouch({gesture->location.x / window.width, gesture->location.y / window.height});
    });
    addChild(recognizer);
    panRecognizer_ = std::move(recognizer);
}

engine::Vec2 BookScene::getTouchPoint() const { return state_.getLastTouch(); }

void BookScene::onEnter() {
    engine::LayerColor::onEnter();
    // The scene shader lasts from page to page: each page scene draws through it from its entry on.
    state_.enableRenderTextureShader();
    haltPhysics_ = true;
}

void BookScene::onEnterTransitionDidFinish() {
    engine::LayerColor::onEnterTransitionDidFinish();
    const auto book = state_.getBook();
    if (!book) return;
    state_.setCurrentSceneTime(0.0f);
    timeRunning_ = true;
    const auto page = book->getCurrentPage();
    if (!page) {
        engine::log("book does not have any page: %s", book->getTitle().c_str());
        return;
    }
    page->setStartTime();
    // Bodies and joints come once the page is on screen; the world steps from then on.
    page->configurePhysics();
    // The page is on screen; whoever waits for it (a scripted host) may go on.
    if (auto* scene = getParent()) {
        PageWatch::pageDidAppear(std::dynamic_pointer_cast<engine::Scene>(scene->shared_from_this()));
    }
}

void BookScene::onExitTransitionDidStart() {
    engine::LayerColor::onExitTransitionDidStart();
    // Book music that plays across pages goes on; a page's own sounds stop with it.
    auto& sounds = state_.sounds();
    if (state_.getHasBackgroundMusic()) {
        sounds.stopEffectsAudio();
    } else {
        sounds.stopAllAudio();
    }
    timeRunning_ = false;
}

void BookScene::update(float delta) {
    engine::LayerColor::update(delta);
    // Held for the frame: what the page runs may change the scene or close the book.
    const auto keep = shared_from_this();
    // The frame's time as the host gave it, scaled as the update's own.
    auto& director = engine::Director::getInstance();
    if (timeRunning_) state_.updateTime(director.getDeltaTime() * director.getScheduler().getTimeScale());
    // A fade that the page before took with it still leaves its channel where it was going.
    state_.sounds().settleFades();
    const auto book = state_.getBook();
    if (!book) return;
    // A timed action may have turned the page: the page is then the newer page scene's.
    if (state_.getBookLayer() != this) return;
    if (const auto page = book->getCurrentPage()) page->updateOnLayer(*this);
    // An object that the page took off may have ended its contacts, and a separation the page.
    endLeftWorld();
    if (state_.getBookLayer() != this) return;
    stepPhysics(delta);
}

void BookScene::prepareScene() {
    auto& dispatcher = engine::Director::getInstance().getEventDispatcher();
    if (panRecognizer_) {
        panRecognizer_->removeFromParent();
        panRecognizer_.reset();
    }
    haltPhysics_ = true;
    // Tilt and shake triggers switch the sensor on as they are placed; the next page's switch it on
    // again, so a page without them leaves it off.
    if (state_.getSupportsAccelerometer()) engine::Device::setAccelerometerEnabled(false);
    dispatcher.removeAllEventListeners();
    // The page is told first, while its bodies and the joints that drag them are still in the world.
    if (const auto book = state_.getBook()) {
        if (const auto page = book->getCurrentPage()) page->setOnLeave(*this);
    }
    destroyPhysics();
}

void BookScene::closeBook() {
    // A contact's trigger closes the book inside the world's step: the book closes once the step has
    // returned, so that the world ends, and its contacts part, while the page and its triggers are there.
    if (world_ && world_->world().IsLocked()) {
        closeAfterStep_ = true;
        return;
    }
    const auto keep = shared_from_this();
    unscheduleUpdate();
    prepareScene();
    if (const auto book = state_.getBook()) {
        if (const auto page = book->getCurrentPage()) page->reset();
    }
    state_.cleanBook();
    state_.closeBook();
}

} // namespace quillon
