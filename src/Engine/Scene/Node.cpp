/*
 * Runs the tree, transforms, cascaded colour and stage life of scene nodes, and hands actions and
 * timers to the director's managers with the node itself as the key. A new child goes to the end
 * of a vector that is sorted lazily, so code here settles the list before it searches or walks it
 * in order. Entering and leaving the stage pass down the tree, over copies of the child lists
 * because call-backs may change them. Setters mark a cached local matrix dirty, and world matrices
 * are multiplied up the parent chain on request. Visiting a node draws negative children, the
 * node, then the rest.
 */
#include "Engine/Scene/Node.h"

#include "Engine/Actions/Action.h"
#include "Engine/Actions/ActionManager.h"
#include "Engine/Core/Log.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/EventDispatcher.h"
#include "Engine/Scene/Scheduler.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace engine {

namespace {
// One counter serves all nodes, so no two arrivals share a number, and z-order with arrival gives
// a strict order without ties.
std::uint64_t nextArrival() {
    static std::uint64_t counter = 0;
    return ++counter;
}
Scheduler& scheduler() { return Director::getInstance().getScheduler(); }
ActionManager& actions() { return Director::getInstance().getActionManager(); }
} // namespace

std::shared_ptr<Node> Node::create() { return std::make_shared<Node>(); }

Node::Node() = default;

Node::~Node() {
    // The director may be going away itself at exit; it clears its scenes before its managers.
    if (Director::exists()) {
        // The managers know this node by its raw address, so its entries must go before the
        // address becomes invalid.
        actions().forgetTarget(this);
        scheduler().unscheduleAllForTarget(this);
        Director::getInstance().getEventDispatcher().removeEventListenersForTarget(this);
    }
    // A child may outlive its parent if someone else shares it, and parent_ is a plain pointer
    // that would otherwise dangle.
    for (auto& child : children_)
        child->parent_ = nullptr;
}

void Node::setTag(int tag) {
    if (tag == tag_) return;
    // The index is keyed by tag, so the entry must be taken out while tag_ still holds the old
    // value.
    if (parent_) parent_->unindexTag(this);
    tag_ = tag;
    if (parent_) parent_->indexTag(this);
}

// Under a parent the change goes through reorderChild, even for an equal z: the node gets a new
// arrival number and moves behind its siblings of that z-order. Without a parent the value just
// waits for addChild.
void Node::setLocalZOrder(int z) {
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        localZOrder_ = z;
    }
}

void Node::setPosition(Vec2 position) {
    position_ = position;
    markTransformDirty();
}

void Node::setAnchorPoint(Vec2 anchor) {
    anchorPoint_ = anchor;
    updateAnchorInPoints();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchorForPosition_ = ignore;
    markTransformDirty();
}

void Node::setContentSize(Size size) {
    contentSize_ = size;
    // The anchor is brought up to date before the parent hears of the resize, so the parent's hook
    // sees a consistent child.
    updateAnchorInPoints();
    if (parent_) parent_->onChildResized(*this);
}

void Node::updateAnchorInPoints() {
    // A size of 200 by 100 with anchor (0.5, 0.5) gives (100, 50). This must be redone whenever
    // the size or the anchor changes.
    anchorInPoints_ = {contentSize_.width * anchorPoint_.x, contentSize_.height * anchorPoint_.y};
    markTransformDirty();
}

void Node::setScale(float x, float y) {
    scaleX_ = x;
    scaleY_ = y;
    markTransformDirty();
}

void Node::setSkewX(float degrees) {
    skewX_ = degrees;
    markTransformDirty();
}

void Node::setSkewY(float degrees) {
    skewY_ = degrees;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    // A plain rotation drops earlier rotation skews, so set the skews after it, not before.
    rotationSkewX_ = rotationSkewY_ = 0.0f;
    markTransformDirty();
}

void Node::setRotationSkewX(float degrees) {
    // Stored relative to the rotation: with rotation 30, setting 50 stores 20, and the getter adds
    // them back to 50.
    rotationSkewX_ = degrees - rotation_;
    markTransformDirty();
}

void Node::setRotationSkewY(float degrees) {
    rotationSkewY_ = degrees - rotation_;
    markTransformDirty();
}

void Node::setOpacity(std::uint8_t opacity) {
    opacity_ = opacity;
    // 255 is the neutral factor, used when there is no parent or the parent does not cascade.
    updateDisplayedOpacity(parent_ && parent_->cascadeOpacity_ ? parent_->displayedOpacity_ : 255);
}

void Node::setColor(Color3B color) {
    color_ = color;
    updateDisplayedColor(parent_ && parent_->cascadeColor_ ? parent_->displayedColor_ : Color3B::white());
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    cascadeOpacity_ = enabled;
    updateDisplayedOpacity(parent_ && parent_->cascadeOpacity_ ? parent_->displayedOpacity_ : 255);
}

void Node::setCascadeColorEnabled(bool enabled) {
    cascadeColor_ = enabled;
    updateDisplayedColor(parent_ && parent_->cascadeColor_ ? parent_->displayedColor_ : Color3B::white());
}

void Node::updateDisplayedOpacity(std::uint8_t parentOpacity) {
    // The product is computed as int, so it cannot overflow before the division, which rounds
    // down: 128 under 128 gives 16384 / 255 = 64.
    displayedOpacity_ = static_cast<std::uint8_t>(opacity_ * parentOpacity / 255);
    // Children are updated even when nothing cascades: after cascading is switched off, the 255
    // restores their own opacity.
    const std::uint8_t passed = cascadeOpacity_ ? displayedOpacity_ : 255;
    for (auto& child : children_)
        child->updateDisplayedOpacity(passed);
}

void Node::updateDisplayedColor(Color3B parentColor) {
    displayedColor_ = {static_cast<std::uint8_t>(color_.r * parentColor.r / 255),
                       static_cast<std::uint8_t>(color_.g * parentColor.g / 255),
                       static_cast<std::uint8_t>(color_.b * parentColor.b / 255)};
    const Color3B passed = cascadeColor_ ? displayedColor_ : Color3B::white();
    for (auto& child : children_)
        child->updateDisplayedColor(passed);
}

// The short forms keep the child's own z-order and tag. They test for null just to read those, and
// the full form then ignores a null child.
void Node::addChild(const std::shared_ptr<Node>& child) { addChild(child, child ? child->localZOrder_ : 0); }

void Node::addChild(const std::shared_ptr<Node>& child, int localZOrder) {
    addChild(child, localZOrder, child ? child->tag_ : invalidTag);
}

void Node::addChild(const std::shared_ptr<Node>& child, int localZOrder, int tag) {
    if (!child || child.get() == this) return;
    if (child->parent_) {
        log("a node that already has a parent cannot be added again (tag %d)", child->tag_);
        return;
    }
    // The tag must be set before insertChild, which files the child under it.
    child->tag_ = tag;
    insertChild(child, localZOrder);
    // The child enters after it is in the list and has its parent, so its call-backs can use both.
    // Under a node that is off stage it waits for that node's onEnter.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
    child->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
    child->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::white());
}

void Node::insertChild(const std::shared_ptr<Node>& child, int z) {
    child->parent_ = this;
    child->localZOrder_ = z;
    child->orderOfArrival_ = nextArrival();
    child->markTransformDirty();
    // The list reads in drawing order at once rather than after a frame, so that the order that readers
    // of the children meet does not depend on whether a frame was drawn.
    const bool atTheEnd =
        settled_ == children_.size() && (children_.empty() || children_.back()->localZOrder_ <= z);
    // With settled z-orders 0, 0, 5, a new 5 belongs last, since its arrival number is the
    // highest, and the list stays settled. A new 3 leaves settled_ at 3 with four children, and
    // that mismatch makes the next settleChildren merge.
    children_.push_back(child);
    if (atTheEnd) settled_ = children_.size();
    indexTag(child.get());
}

namespace {
bool drawnBefore(const std::shared_ptr<Node>& a, const std::shared_ptr<Node>& b) {
    if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
    return a->getOrderOfArrival() < b->getOrderOfArrival();
}
} // namespace

// Sorts just the unsettled tail and merges it into the front part, which is already in order. It
// is const because readers trigger it; the list and settled_ are mutable for that.
void Node::mergeArrivals() const {
    const auto middle = children_.begin() + static_cast<std::ptrdiff_t>(settled_);
    std::sort(middle, children_.end(), drawnBefore);
    std::inplace_merge(children_.begin(), middle, children_.end(), drawnBefore);
    settled_ = children_.size();
}

std::vector<std::shared_ptr<Node>>::iterator Node::findChild(const Node* child) {
    settleChildren();
    // The parent check rejects strangers before the search. It also means that parent_ must still
    // be set when a child is looked up for removal.
    if (!child || child->parent_ != this) return children_.end();
    // Z-order and arrival set each child apart, so the settled list is searched by halves.
    const auto it =
        std::lower_bound(children_.begin(), children_.end(), child, [](const auto& c, const Node* n) {
            // This must stay the same order as drawnBefore, and a listed child's z-order and
            // arrival must not change in place, or the search misses it.
            if (c->localZOrder_ != n->localZOrder_) return c->localZOrder_ < n->localZOrder_;
            return c->orderOfArrival_ < n->orderOfArrival_;
        });
    return it != children_.end() && it->get() == child ? it : children_.end();
}

void Node::indexTag(Node* child) {
    if (child->tag_ != invalidTag) childrenByTag_.emplace(child->tag_, child);
}

void Node::unindexTag(Node* child) {
    auto [first, last] = childrenByTag_.equal_range(child->tag_);
    // Siblings may share the tag, so the entry is matched by pointer and one entry is erased.
    for (auto it = first; it != last; ++it) {
        if (it->second == child) {
            childrenByTag_.erase(it);
            return;
        }
    }
}

Node* Node::getChildByTag(int tag) const {
    if (tag == invalidTag) return nullptr;
    auto [first, last] = childrenByTag_.equal_range(tag);
    // Several children may share a tag: the one that arrived first wins, as a walk would find it.
    Node* found = nullptr;
    // The multimap does not keep equal tags in arrival order, hence the comparison. A reordered
    // child has a new arrival number and can lose its place to a sibling with the same tag.
    for (auto it = first; it != last; ++it) {
        if (!found || it->second->orderOfArrival_ < found->orderOfArrival_) found = it->second;
    }
    return found;
}

std::shared_ptr<Node> Node::getChildByTagShared(int tag) const {
    Node* child = getChildByTag(tag);
    return child ? child->shared_from_this() : nullptr;
}

void Node::removeChild(Node* child, bool cleanup) {
    const auto it = findChild(child);
    if (it != children_.end()) detachChild(static_cast<std::size_t>(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::detachChild(std::size_t index, bool cleanup) {
    // Keep the child alive through its exit call-backs, which may remove other nodes.
    std::shared_ptr<Node> child = children_[index];
    // The exit call-backs run while the child is still listed and still has its parent.
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup, actions and timers stay registered, paused by onExit, and go on if the node
    // enters the stage again.
    if (cleanup) child->cleanup();
    // The call-backs may have changed the list.
    const auto it = findChild(child.get());
    // A call-back may already have removed the child, and then nothing is left to do. The index
    // from before is not reused, since it may now name another child.
    if (it == children_.end()) return;
    unindexTag(child.get());
    child->parent_ = nullptr;
    children_.erase(it);
    // findChild settled the list and erasing keeps the order, so the whole remainder counts as
    // settled.
    settled_ = children_.size();
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // The children present now; what their exit call-backs add stays.
    settleChildren();
    auto children = children_;
    // Going from the back, an erase usually has no later elements to shift. The parent check skips
    // children that a call-back has already taken away.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if ((*it)->parent_ == this) removeChild(it->get(), cleanup);
    }
}

void Node::reorderChild(Node* child, int localZOrder) {
    const auto it = findChild(child);
    if (it == children_.end()) return;
    // Holds the child alive while it is out of the list. The emptied slot is erased at once,
    // before anything compares the elements.
    std::shared_ptr<Node> kept = std::move(*it);
    children_.erase(it);
    settled_ = children_.size();
    // insertChild files the tag again, so the old entry must go first or the child would be
    // indexed twice. The child neither leaves nor enters the stage here.
    unindexTag(child);
    insertChild(kept, localZOrder);
}

void Node::onEnter() {
    // Set before the children enter, so that a child added by a call-back enters through addChild;
    // it is not in the copy, so this loop does not enter it again.
    running_ = true;
    // Copies: a child's call-back may change the list.
    settleChildren();
    auto children = children_;
    for (auto& child : children) {
        if (child->parent_ == this) child->onEnter();
    }
    resume();
}

void Node::onEnterTransitionDidFinish() {
    settleChildren();
    auto children = children_;
    for (auto& child : children) {
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    settleChildren();
    auto children = children_;
    for (auto& child : children) {
        if (child->parent_ == this) child->onExitTransitionDidStart();
    }
}

void Node::onExit() {
    pause();
    // Cleared before the children leave, so that a child added by one of their call-backs does not
    // enter a stage that is being left.
    running_ = false;
    settleChildren();
    auto children = children_;
    for (auto& child : children) {
        if (child->parent_ == this) child->onExit();
    }
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    settleChildren();
    auto children = children_;
    for (auto& child : children)
        child->cleanup();
}

// Read the product from the right: a point is shifted by minus the anchor, scaled, skewed, turned,
// then moved to the position. For size 100 by 50, anchor (0.5, 0.5), scale 2 and position (200,
// 100), the corner (0, 0) goes to (-50, -25), (-100, -50) and finally (100, 50). The result is
// cached, so any setter that feeds it must call markTransformDirty.
Mat4 Node::getNodeToParentTransform() const {
    if (!transformDirty_) return transform_;
    Vec2 translation = position_;
    // Cancels the anchor shift made at the end, so that an unscaled, unturned node has its bottom
    // left corner at the position.
    if (ignoreAnchorForPosition_) translation += anchorInPoints_;
    // Rotation is clockwise in degrees; y is up.
    const float radians = -degreesToRadians(rotation_);
    Mat4 m(1.0f);
    m = glm::translate(m, {translation.x, translation.y, 0.0f});
    if (rotationSkewX_ == 0.0f && rotationSkewY_ == 0.0f) {
        m = glm::rotate(m, radians, {0.0f, 0.0f, 1.0f});
    } else {
        // Each axis turned clockwise on its own: the x axis by the y rotation, the y axis by the x one.
        const float turnX = degreesToRadians(rotation_ + rotationSkewY_);
        const float turnY = degreesToRadians(rotation_ + rotationSkewX_);
        Mat4 turn(1.0f);
        // glm indexes columns first, so turn[0] is where the x axis goes: at 90 degrees it is (0,
        // -1), pointing down, which is clockwise. With equal turns the matrix matches the plain
        // rotation above.
        turn[0][0] = std::cos(turnX);
        turn[0][1] = -std::sin(turnX);
        turn[1][0] = std::sin(turnY);
        turn[1][1] = std::cos(turnY);
        m = m * turn;
    }
    if (skewX_ != 0.0f || skewY_ != 0.0f) {
        Mat4 skew(1.0f);
        // A skew X of 45 degrees has tangent 1 and moves (0, 10) to (10, 10).
        skew[1][0] = std::tan(degreesToRadians(skewX_));
        skew[0][1] = std::tan(degreesToRadians(skewY_));
        m = m * skew;
    }
    m = glm::scale(m, {scaleX_, scaleY_, 1.0f});
    m = glm::translate(m, {-anchorInPoints_.x, -anchorInPoints_.y, 0.0f});
    transform_ = m;
    transformDirty_ = false;
    return transform_;
}

Mat4 Node::getParentToNodeTransform() const { return glm::inverse(getNodeToParentTransform()); }

Mat4 Node::getNodeToWorldTransform() const {
    Mat4 m = getNodeToParentTransform();
    // The cache holds just the step to the parent, so moving an ancestor needs no invalidation
    // below it; the price is this walk on each call. The root's own matrix is included.
    for (const Node* p = parent_; p; p = p->parent_)
        m = p->getNodeToParentTransform() * m;
    return m;
}

Mat4 Node::getWorldToNodeTransform() const { return glm::inverse(getNodeToWorldTransform()); }

namespace {
Vec2 apply(const Mat4& m, Vec2 p) {
    // The 1 in w lets the matrix's translation act on the point.
    const glm::vec4 r = m * glm::vec4(p.x, p.y, 0.0f, 1.0f);
    return {r.x, r.y};
}
} // namespace

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const { return apply(getWorldToNodeTransform(), worldPoint); }
Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const { return apply(getNodeToWorldTransform(), nodePoint); }
Vec2 Node::convertToNodeSpaceAR(Vec2 worldPoint) const {
    // The anchor is subtracted after the conversion here and added before it in the reverse
    // direction, so the two undo each other.
    return convertToNodeSpace(worldPoint) - anchorInPoints_;
}
Vec2 Node::convertToWorldSpaceAR(Vec2 nodePoint) const {
    return convertToWorldSpace(nodePoint + anchorInPoints_);
}

namespace {
// The box that holds a content rectangle under the transform.
Rect boxUnder(const Mat4& m, const Rect& content) {
    const float left = content.origin.x, bottom = content.origin.y;
    const float right = left + content.size.width, top = bottom + content.size.height;
    // All four corners are needed, because a turn can make any of them the extreme. A 100 by 50
    // rectangle at the origin, turned 90 degrees clockwise, spans x 0 to 50 and y -100 to 0.
    const Vec2 corners[] = {apply(m, {left, bottom}), apply(m, {right, bottom}), apply(m, {left, top}),
                            apply(m, {right, top})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}
} // namespace

Rect Node::getBoundingBox() const { return boxUnder(getNodeToParentTransform(), getContentRect()); }

Rect Node::getBoundingBoxIn(const Node& ancestor) const {
    Mat4 m = getNodeToParentTransform();
    for (const Node* p = parent_; p && p != &ancestor; p = p->parent_) {
        // The root was reached without meeting the ancestor, so the matrix gathered so far is
        // dropped for the box in the parent's space.
        if (!p->parent_) return getBoundingBox();
        m = p->getNodeToParentTransform() * m;
    }
    return boxUnder(m, getContentRect());
}

void Node::visit(Renderer& renderer, const Mat4& parentTransform) {
    // Hides the whole subtree, since the children are visited from here.
    if (!visible_) return;
    const Mat4 transform = parentTransform * getNodeToParentTransform();
    settleChildren();
    std::size_t i = 0;
    // Sorted order puts negative z-orders first, so one index serves both loops: for -1, 0, 2 the
    // first child is drawn, then this node, then the other two.
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i)
        children_[i]->visit(renderer, transform);
    draw(renderer, transform);
    for (; i < children_.size(); ++i)
        children_[i]->visit(renderer, transform);
}

void Node::draw(Renderer&, const Mat4&) {}

Action* Node::runAction(std::shared_ptr<Action> action) {
    // Taken before the move empties the pointer. The caller gets a pointer that does not own the
    // action.
    Action* raw = action.get();
    actions().addAction(std::move(action), this, !running_);
    return raw;
}

void Node::stopAllActions() { actions().removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { actions().removeAction(action); }
void Node::stopActionByTag(int tag) { actions().removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) { actions().removeAllActionsByTag(tag, this); }
void Node::stopActionsByFlags(unsigned flags) { actions().removeActionsByFlags(flags, this); }
Action* Node::getActionByTag(int tag) const { return actions().getActionByTag(tag, this); }
std::size_t Node::getNumberOfRunningActions() const {
    return actions().getNumberOfRunningActionsInTarget(this);
}

void Node::scheduleUpdate(int priority) { scheduler().scheduleUpdate(this, priority, !running_); }
void Node::unscheduleUpdate() { scheduler().unscheduleUpdate(this); }
void Node::update(float) {}

void Node::schedule(TimerCallback callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    // weak_from_this gives an empty pointer, where shared_from_this would throw, if no shared_ptr
    // holds the node yet, as in its constructor.
    scheduler().schedule(std::move(callback), this, interval, repeat, delay, !running_, key,
                         weak_from_this());
}

void Node::schedule(TimerCallback callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, repeatForever, 0.0f, key);
}

void Node::scheduleOnce(TimerCallback callback, float delay, const std::string& key) {
    // Zero repeats after the first run make it a single call once the delay is over.
    schedule(std::move(callback), 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) { scheduler().unschedule(key, this); }
bool Node::isScheduled(const std::string& key) const { return scheduler().isScheduled(key, this); }
void Node::unscheduleAllCallbacks() { scheduler().unscheduleAllForTarget(this); }

// Acts on this node alone; on leaving the stage, children are paused by their own onExit.
void Node::pause() {
    scheduler().pauseTarget(this);
    actions().pauseTarget(this);
}

void Node::resume() {
    scheduler().resumeTarget(this);
    actions().resumeTarget(this);
}

} // namespace engine
