#include "Input/GestureRecognizer.h"

#include "Engine/Scene/Director.h"
#include "Engine/Scene/EventDispatcher.h"

namespace quillon {

bool GestureRecognizer::init(bool swallowTouches) {
    isRecognizing_ = false;
    eventDispatcher_ = &engine::Director::getInstance().getEventDispatcher();
    if (touchListener_) eventDispatcher_->removeEventListener(touchListener_.get());
    touchListener_ = engine::EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(swallowTouches);
    // The listener lives as long as this node, and the dispatcher forgets it when the node goes.
    touchListener_->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    touchListener_->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) {
        onTouchMoved(touch, event);
    };
    touchListener_->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) {
        onTouchEnded(touch, event);
    };
    eventDispatcher_->addEventListenerWithSceneGraphPriority(touchListener_, this);
    setCancelsTouchesInView(false);
    return true;
}

namespace {

// The node that the watched node stands on: the layer just below the scene, or the top of its tree. A
// node inside another object's node is measured there too, where it is drawn, not in its parent's space.
const engine::Node& stageOf(const engine::Node& watched) {
    const engine::Node* stage = watched.getParent();
    if (!stage) return watched;
    while (stage->getParent() && !dynamic_cast<const engine::Scene*>(stage->getParent()))
        stage = stage->getParent();
    return *stage;
}

} // namespace

void GestureRecognizer::updateFrame() {
    engine::Node* parent = getParent();
    if (!parent) return;
    setContentSize(parent->getContentSize());
    setPosition(parent->getPosition());
    frame_ = parent->getBoundingBoxIn(stageOf(*parent));
}

void GestureRecognizer::onEnter() {
    engine::Layer::onEnter();
    updateFrame();
}

} // namespace quillon
