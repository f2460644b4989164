/*
 * Does the whole work of each action in a single update call that ignores the time it is given, so
 * nothing is recorded at the start and no earlier state can be restored. What an action needs is
 * fixed by create and the constructor, and update applies it to target_, doing nothing to a node
 * that is null. Clones go through withSettings, while reverse returns a plain new action without
 * that step. Where an action has no opposite, its reverse is simply the same action again.
 */
#include "Engine/Actions/Instant.h"

#include "Engine/Actions/Flippable.h"
#include "Engine/Core/Log.h"
#include "Engine/Scene/Node.h"

namespace engine {

namespace {

// Finds the Flippable side of a node at run time, since Node itself does not offer it. A null node
// gives null silently; a node of another kind gives null and a log line that names the action and
// the node.
Flippable* flippable(Node* node, const char* action) {
    auto* result = dynamic_cast<Flippable*>(node);
    if (node && !result) log("%s: the node \"%s\" cannot be flipped", action, node->getName().c_str());
    return result;
}

} // namespace

std::shared_ptr<CallFunc> CallFunc::create(std::function<void()> function) {
    return std::make_shared<CallFunc>(std::move(function));
}

CallFunc::CallFunc(std::function<void()> function) : function_(std::move(function)) {}

std::shared_ptr<Action> CallFunc::clone() const { return withSettings(create(function_)); }
std::shared_ptr<Action> CallFunc::reverse() const { return create(function_); }

void CallFunc::update(float) {
    // Calling an empty std::function throws std::bad_function_call, so an action made without a
    // function does nothing instead.
    if (function_) function_();
}

std::shared_ptr<CallFuncN> CallFuncN::create(std::function<void(Node*)> function) {
    return std::make_shared<CallFuncN>(std::move(function));
}

CallFuncN::CallFuncN(std::function<void(Node*)> function) : function_(std::move(function)) {}

std::shared_ptr<Action> CallFuncN::clone() const { return withSettings(create(function_)); }
std::shared_ptr<Action> CallFuncN::reverse() const { return create(function_); }

void CallFuncN::update(float) {
    // The function receives target_ as it stands, without a null check here.
    if (function_) function_(target_);
}

std::shared_ptr<Show> Show::create() { return std::make_shared<Show>(); }
std::shared_ptr<Action> Show::clone() const { return withSettings(create()); }
// Gives Hide whatever the node's visibility was before, so on a node that was already visible the
// pair ends with it hidden.
std::shared_ptr<Action> Show::reverse() const { return Hide::create(); }
void Show::update(float) {
    if (target_) target_->setVisible(true);
}

std::shared_ptr<Hide> Hide::create() { return std::make_shared<Hide>(); }
std::shared_ptr<Action> Hide::clone() const { return withSettings(create()); }
std::shared_ptr<Action> Hide::reverse() const { return Show::create(); }
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

std::shared_ptr<ToggleVisibility> ToggleVisibility::create() { return std::make_shared<ToggleVisibility>(); }
std::shared_ptr<Action> ToggleVisibility::clone() const { return withSettings(create()); }
// Toggling is its own opposite: a second toggle brings back the first state, as long as nothing
// else changes the visibility in between.
std::shared_ptr<Action> ToggleVisibility::reverse() const { return create(); }
void ToggleVisibility::update(float) {
    if (target_) target_->setVisible(!target_->isVisible());
}

std::shared_ptr<Place> Place::create(Vec2 position) { return std::make_shared<Place>(position); }
Place::Place(Vec2 position) : position_(position) {}
std::shared_ptr<Action> Place::clone() const { return withSettings(create(position_)); }
// The position the node had before is not kept, so the reverse puts it on the same place rather
// than back.
std::shared_ptr<Action> Place::reverse() const { return create(position_); }
void Place::update(float) {
    if (target_) target_->setPosition(position_);
}

std::shared_ptr<FlipX> FlipX::create(bool flipped) { return std::make_shared<FlipX>(flipped); }
FlipX::FlipX(bool flipped) : flipped_(flipped) {}
std::shared_ptr<Action> FlipX::clone() const { return withSettings(create(flipped_)); }
// The opposite of the value set, not of the node's earlier state: a node already flipped that runs
// FlipX(true) and then its reverse ends unflipped.
std::shared_ptr<Action> FlipX::reverse() const { return create(!flipped_); }
void FlipX::update(float) {
    if (Flippable* node = flippable(target_, "A horizontal flip")) node->setFlippedX(flipped_);
}

std::shared_ptr<FlipY> FlipY::create(bool flipped) { return std::make_shared<FlipY>(flipped); }
FlipY::FlipY(bool flipped) : flipped_(flipped) {}
std::shared_ptr<Action> FlipY::clone() const { return withSettings(create(flipped_)); }
std::shared_ptr<Action> FlipY::reverse() const { return create(!flipped_); }
void FlipY::update(float) {
    if (Flippable* node = flippable(target_, "A vertical flip")) node->setFlippedY(flipped_);
}

std::shared_ptr<RemoveSelf> RemoveSelf::create(bool cleanup) { return std::make_shared<RemoveSelf>(cleanup); }
RemoveSelf::RemoveSelf(bool cleanup) : cleanup_(cleanup) {}
std::shared_ptr<Action> RemoveSelf::clone() const { return withSettings(create(cleanup_)); }
// A removal cannot be undone from here, as the former parent is not recorded; the reverse removes
// as well, with the same cleanup choice.
std::shared_ptr<Action> RemoveSelf::reverse() const { return create(cleanup_); }
void RemoveSelf::update(float) {
    // Keep this the last use of target_, because the removal may take away the node's owner.
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

} // namespace engine
