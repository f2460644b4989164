/*
 * Places a book's stage in the window, keeps hold of the current page scene's layers and passes
 * screen effects and the time scale on to the engine. The constructor fixes the stage from the
 * director's window size, and later position queries go through it. Layers are stored weakly, so
 * calls that need one look it up each time.
 */
#include "Runtime/BookManager.h"

#include "Engine/Scene/Director.h"
#include "Engine/Scene/EventDispatcher.h"
#include "Engine/Scene/Scheduler.h"
#include "Runtime/BookScene.h"
#include "Runtime/HudScene.h"
#include "Runtime/RenderScene.h"

#include <utility>

namespace quillon {

namespace {
constexpr double designHeight = 640.0;
constexpr double stageAspect = 16.0 / 9.0;
} // namespace

// A 1024 x 768 window gives originY 64, ratio 0.75 and a stage of 1024 x 576; a window lower than
// 640 gives a negative originY.
Stage Stage::forWindow(engine::Size window) {
    Stage stage;
    stage.originY = static_cast<float>((window.height - designHeight) * 0.5);
    const float ratio = static_cast<float>(static_cast<double>(window.width / window.height) / stageAspect);
    stage.size = {window.width, window.height * ratio};
    return stage;
}

// In that window y 0.5 becomes 64 + 288 = 352, or 384 with fullWindowHeight.
engine::Vec2 Stage::toWindow(engine::Vec2 fraction, bool fullWindowHeight, float windowHeight) const {
    const float x = fraction.x * size.width;
    if (fullWindowHeight) return {x, fraction.y * windowHeight};
    return {x, originY + fraction.y * size.height};
}

// A layer still in its constructor has no owner yet, so the result is empty then too.
std::weak_ptr<engine::Layer> BookManager::weakOf(engine::Layer* layer) {
    if (!layer) return {};
    return std::static_pointer_cast<engine::Layer>(layer->weak_from_this().lock());
}

std::weak_ptr<engine::Layer> BookManager::pageBookLayer() const { return layers_.book; }

std::weak_ptr<engine::Layer> BookManager::pageHudLayer() const { return layers_.hud; }

void BookManager::setBookLayer(BookScene* layer) {
    // The downcast is unchecked but holds, as the argument was a BookScene; null empties the slot.
    layers_.book = std::static_pointer_cast<BookScene>(weakOf(layer).lock());
}

void BookManager::setRenderLayer(RenderScene* layer) {
    layers_.render = std::static_pointer_cast<RenderScene>(weakOf(layer).lock());
}

void BookManager::setHudLayer(HudScene* layer) {
    layers_.hud = std::static_pointer_cast<HudScene>(weakOf(layer).lock());
}

void BookManager::takeScreenshot(const std::string& name) {
    // Without a live render layer the request is dropped.
    if (auto* render = getRenderLayer()) render->takeScreenshot(name);
}

void BookManager::flashScreen() {
    if (auto* render = getRenderLayer()) render->flash();
}

BookManager::BookManager()
    : stage_(Stage::forWindow(engine::Director::getInstance().getWinSize())),
      variables_(
          []() -> engine::EventDispatcher& { return engine::Director::getInstance().getEventDispatcher(); }),
      valueScope_(variables_, *this) {
    // The scheduler belongs to the director, so a scale set during an earlier book would otherwise
    // carry over.
    setGlobalTimeScale(1.0f);
}

BookManager::~BookManager() {
    // Taken out, then let go while the state that its objects reach is whole and holds no book.
    { const Book released = std::exchange(book_, {}); }
}

engine::Vec2 BookManager::getAbsolutePosition(engine::Vec2 point, bool fullWindowHeight) const {
    return stage_.toWindow(point, fullWindowHeight, engine::Director::getInstance().getWinSize().height);
}

void BookManager::setGlobalTimeScale(float scale) {
    engine::Director::getInstance().getScheduler().setTimeScale(scale);
}

} // namespace quillon
