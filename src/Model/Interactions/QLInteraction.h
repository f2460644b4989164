#pragma once

#include "Engine/Core/Geometry.h"
#include "Engine/Core/Value.h"
#include "Input/GestureRecognizer.h"
#include "Input/PanGestureRecognizer.h"
#include "Model/QLArchive.h"
#include "Model/Types.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Layer;
class Node;
} // namespace engine

namespace quillon {

class RunningBook;

// The base of every interaction: a lasting behaviour of one page object that the reader drives by touch
// or by tilting the device (drag, drag onto targets, draw, hold, pinch, tilt). It never runs an action
// itself: it hands its lists to its owner through runActions, and the page runs them on the object's
// node. It owns its "actions", which are attached to the node and ticked every frame.
//
// Interactions are held by std::shared_ptr, by their object alone. What they put on the node (a
// recognizer, a listener, a repeating action) lives with the node, which may outlive them, and reaches
// them only while they live. The node itself is held weakly.
class QLInteraction : public QLArchive, public std::enable_shared_from_this<QLInteraction> {
public:
    // Set by the owner: runs a list on the owner's node, and finds the page objects with target tags.
    using RunActions = std::function<void(const QLActionPtrVector& actions)>;
    using RequestTargets = std::function<QLObjectPtrArray(std::vector<int> targetTags)>;

    explicit QLInteraction(RunningBook& book) : book_(book) {}
    ~QLInteraction() override;
    QLInteraction(const QLInteraction&) = delete;
    QLInteraction& operator=(const QLInteraction&) = delete;

    // The base's clean-up, then setup().
    void cleanup() override;
    // The fields back to their defaults; the node, the map and the actions stay.
    void setup() override;
    // The map, "actions" and "rate". No property of an interaction follows a tracked value, so its
    // "track" is not read.
    bool parseAndUpdateFromValueMap(const engine::ValueMap& map) override;

    RunningBook& book() const { return book_; }
    std::shared_ptr<engine::Node> getNode() const { return node_.lock(); }
    // Seconds between two runs of a "while" list.
    virtual float getRate() const { return interaction_.rate; }
    virtual void setRate(float seconds) { interaction_.rate = seconds; }
    const engine::ValueMap& getInteractionMap() const { return interactionMap_; }
    // The owning object's tag, set by the owner.
    int getReferenceObjectTag() const { return interaction_.referenceObjectTag; }
    void setReferenceObjectTag(int tag) { interaction_.referenceObjectTag = tag; }

    // Attaches the interaction and its actions to the owning object's node; each kind then puts its
    // recognizer or listener on it.
    virtual void setOnNode(engine::Node& node);
    // The page is being left; nothing in the base.
    virtual void setOnLeave(engine::Layer&) {}
    // Every frame, from the owner: the actions' updates.
    void updateOnLayer(engine::Layer& layer, const QLSecondDuration& elapsed);

    RunActions runActions;
    RequestTargets requestTargets;

protected:
    // Hands a list that is not empty to the owner.
    void run(const QLActionPtrVector& actions) const;
    // Hands the list to the owner, even an empty one.
    void runAlways(const QLActionPtrVector& actions) const;
    // The list of action maps under the key; empty when the key is missing.
    QLActionPtrVector readActions(const engine::ValueMap& map, const char* key) const;

    // The repeating "while" call of the drag, hold and pinch: every rate seconds from now on, the
    // kind's while operation, under the reserved tag on the node; none without a node.
    template <class Kind> void startRepeating(Kind& kind, void (Kind::*whileOperation)(), int tag) {
        repeatOnNode(tag, [self = std::weak_ptr<QLInteraction>(kind.weak_from_this()), whileOperation] {
            if (const auto held = std::static_pointer_cast<Kind>(self.lock())) ((*held).*whileOperation)();
        });
    }
    // Stops the repeating call under the tag.
    void stopRepeating(int tag) const;

    // The recognizer's began, recognized and ended reports go to the kind's gestureStartHandler,
    // gestureProgressHandler and gestureEndHandler, through their virtual slots, while the kind lives.
    template <class Kind> static void bindHandlers(Kind& kind, GestureRecognizer& recognizer) {
        const std::weak_ptr<QLInteraction> self = kind.weak_from_this();
        const auto to = [self](void (Kind::*handler)(Gesture*)) {
            return [self, handler](Gesture* gesture, GestureRecognizer*) {
                if (const auto held = std::static_pointer_cast<Kind>(self.lock()))
                    ((*held).*handler)(gesture);
            };
        };
        recognizer.setTargetForBegan(to(&Kind::gestureStartHandler));
        recognizer.setTarget(to(&Kind::gestureProgressHandler));
        recognizer.setTargetForEnded(to(&Kind::gestureEndHandler));
    }
    // A pan recognizer on the node that claims, and swallows, the touches that begin inside the node's
    // box, reporting to the kind's handlers.
    template <class Kind> static void followFingerOn(Kind& kind, engine::Node& node) {
        auto recognizer = std::make_shared<PanGestureRecognizer>();
        recognizer->init(true);
        bindHandlers(kind, *recognizer);
        node.addChild(recognizer);
    }

    // The finger's place in the node's own space as drawing and colour picking take it: the location
    // less the node's position, plus its anchor in points, held within the content size. Neither the
    // node's scale and rotation nor its parent's transform is applied.
    static engine::Vec2 pointInNode(const engine::Node& node, engine::Vec2 location);

private:
    // Every field that setup() puts back, with its default.
    struct InteractionFields {
        float rate = 1.0f;
        int referenceObjectTag = 0;
    };

    void repeatOnNode(int tag, std::function<void()> call) const;

    InteractionFields interaction_;
    RunningBook& book_;
    std::weak_ptr<engine::Node> node_;
    engine::ValueMap interactionMap_;
    QLActionPtrVector actions_;
};

} // namespace quillon
