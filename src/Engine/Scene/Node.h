#pragma once

#include "Engine/Core/Color.h"
#include "Engine/Core/Geometry.h"

#include <glm/mat4x4.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Renderer;
class ProgramState;

using Mat4 = glm::mat4;

// A node of the scene graph. Nodes are always held by std::shared_ptr (make them with create() or
// std::make_shared); a parent owns its children, and everyone else holds a weak_ptr.
//
// Origin bottom left, y up; rotation in degrees, clockwise. Children draw by z-order, then in order of
// arrival; those with a negative z-order draw before their parent.
class Node : public std::enable_shared_from_this<Node> {
public:
    static constexpr int invalidTag = -1;

    static std::shared_ptr<Node> create();
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    int getTag() const { return tag_; }
    void setTag(int tag);
    const std::string& getName() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    int getLocalZOrder() const { return localZOrder_; }
    // Re-sorts the node among its siblings; a node that changes z-order arrives anew.
    void setLocalZOrder(int z);
    std::uint64_t getOrderOfArrival() const { return orderOfArrival_; }

    const Vec2& getPosition() const { return position_; }
    void setPosition(Vec2 position);
    void setPosition(float x, float y) { setPosition({x, y}); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition({x, position_.y}); }
    void setPositionY(float y) { setPosition({position_.x, y}); }

    // The anchor is a fraction of the content size: the pivot of scale and rotation, and (unless the
    // node ignores it) the point that the position names.
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    void setAnchorPoint(Vec2 anchor);
    Vec2 getAnchorPointInPoints() const { return anchorInPoints_; }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorForPosition_; }
    void setIgnoreAnchorPointForPosition(bool ignore);

    const Size& getContentSize() const { return contentSize_; }
    virtual void setContentSize(Size size);

    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setScale(float scale) { setScale(scale, scale); }
    void setScale(float x, float y);
    void setScaleX(float x) { setScale(x, scaleY_); }
    void setScaleY(float y) { setScale(scaleX_, y); }

    float getSkewX() const { return skewX_; }
    float getSkewY() const { return skewY_; }
    void setSkewX(float degrees);
    void setSkewY(float degrees);

    float getRotation() const { return rotation_; }
    // Turns both axes; a rotation skew turns one of them alone: x turns the node's y axis, y its x axis.
    void setRotation(float degrees);
    float getRotationSkewX() const { return rotation_ + rotationSkewX_; }
    float getRotationSkewY() const { return rotation_ + rotationSkewY_; }
    void setRotationSkewX(float degrees);
    void setRotationSkewY(float degrees);

    bool isVisible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }

    // Opacity 0..255 and colour reach children only where the node cascades them (labels and menus).
    std::uint8_t getOpacity() const { return opacity_; }
    virtual void setOpacity(std::uint8_t opacity);
    std::uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    const Color3B& getColor() const { return color_; }
    virtual void setColor(Color3B color);
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    void setCascadeColorEnabled(bool enabled);
    // Called by the parent when what it passes down changes.
    virtual void updateDisplayedOpacity(std::uint8_t parentOpacity);
    virtual void updateDisplayedColor(Color3B parentColor);

    // The tree.
    void addChild(const std::shared_ptr<Node>& child);
    void addChild(const std::shared_ptr<Node>& child, int localZOrder);
    virtual void addChild(const std::shared_ptr<Node>& child, int localZOrder, int tag);
    Node* getParent() const { return parent_; }
    // In drawing order, always: by z-order, then arrival.
    const std::vector<std::shared_ptr<Node>>& getChildren() const {
        settleChildren();
        return children_;
    }
    std::size_t getChildrenCount() const { return children_.size(); }
    // The first child with the tag (through an index, not a walk).
    Node* getChildByTag(int tag) const;
    std::shared_ptr<Node> getChildByTagShared(int tag) const;
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    // The child arrives anew with the z-order.
    void reorderChild(Node* child, int localZOrder);
    std::shared_ptr<Node> sharedFromThis() { return shared_from_this(); }

    // Life on the stage. Overrides call the base.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops the node's actions and timers, and those of its children.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // Transforms. Parent space is the parent's node space; world space is the scene's.
    Mat4 getNodeToParentTransform() const;
    Mat4 getParentToNodeTransform() const;
    Mat4 getNodeToWorldTransform() const;
    Mat4 getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    // The same, measured from the anchor point.
    Vec2 convertToNodeSpaceAR(Vec2 worldPoint) const;
    Vec2 convertToWorldSpaceAR(Vec2 nodePoint) const;
    // The content rectangle in node space: from the origin over the content size, unless the node draws
    // elsewhere (a skeleton, around its root).
    virtual Rect getContentRect() const { return {{0.0f, 0.0f}, contentSize_}; }
    // The content rectangle in the parent's space.
    Rect getBoundingBox() const;
    // The box that holds the content rectangle in the space of an ancestor; in the parent's space when
    // the node is not below it.
    Rect getBoundingBoxIn(const Node& ancestor) const;

    // Drawing: visit sorts and walks the children around this node's own draw.
    virtual void visit(Renderer& renderer, const Mat4& parentTransform);
    virtual void draw(Renderer& renderer, const Mat4& transform);
    ProgramState* getProgramState() const { return programState_.get(); }
    const std::shared_ptr<ProgramState>& getProgramStateShared() const { return programState_; }
    void setProgramState(std::shared_ptr<ProgramState> state) { programState_ = std::move(state); }

    // Actions run through the director's action manager. Actions of a node that is not on the stage wait.
    Action* runAction(std::shared_ptr<Action> action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    // Stops every action whose flags share a bit with the given flags.
    void stopActionsByFlags(unsigned flags);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // Per-frame update and timers through the director's scheduler. They wait while the node is off stage.
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    virtual void update(float delta);
    using TimerCallback = std::function<void(float)>;
    // interval 0 runs every frame; repeat counts runs after the first (repeatForever for no end).
    void schedule(TimerCallback callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void schedule(TimerCallback callback, float interval, const std::string& key);
    void scheduleOnce(TimerCallback callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    static constexpr unsigned repeatForever = 0xfffffffe;

    // Pauses and resumes the node's actions, timers and event listeners.
    void pause();
    void resume();

protected:
    virtual void onTransformChanged() {}
    // A child's content size has changed.
    virtual void onChildResized(Node&) {}
    void markTransformDirty() {
        transformDirty_ = true;
        onTransformChanged();
    }

private:
    // A child arrives at the end of the list; settleChildren puts the arrivals in their places before
    // anyone reads the list, so that adding n children costs n log n however their z-orders fall.
    void insertChild(const std::shared_ptr<Node>& child, int z);
    void settleChildren() const {
        if (settled_ != children_.size()) mergeArrivals();
    }
    void mergeArrivals() const;
    // Where the child stands in the settled list, or the list's end.
    std::vector<std::shared_ptr<Node>>::iterator findChild(const Node* child);
    void detachChild(std::size_t index, bool cleanup);
    void indexTag(Node* child);
    void unindexTag(Node* child);
    void updateAnchorInPoints();

    int tag_ = invalidTag;
    std::string name_;
    int localZOrder_ = 0;
    std::uint64_t orderOfArrival_ = 0;

    Vec2 position_;
    Vec2 anchorPoint_;
    Vec2 anchorInPoints_;
    Size contentSize_;
    bool ignoreAnchorForPosition_ = false;
    float scaleX_ = 1.0f, scaleY_ = 1.0f;
    float skewX_ = 0.0f, skewY_ = 0.0f;
    float rotation_ = 0.0f;
    // How far each axis is turned beyond the rotation.
    float rotationSkewX_ = 0.0f, rotationSkewY_ = 0.0f;
    bool visible_ = true;

    std::uint8_t opacity_ = 255, displayedOpacity_ = 255;
    Color3B color_, displayedColor_;
    bool cascadeOpacity_ = false, cascadeColor_ = false;

    Node* parent_ = nullptr;
    // In drawing order up to settled_; the children after it arrived since, in order of arrival.
    mutable std::vector<std::shared_ptr<Node>> children_;
    mutable std::size_t settled_ = 0;
    std::unordered_multimap<int, Node*> childrenByTag_;
    bool running_ = false;

    mutable Mat4 transform_{1.0f};
    mutable bool transformDirty_ = true;

    std::shared_ptr<ProgramState> programState_;
};

} // namespace engine
