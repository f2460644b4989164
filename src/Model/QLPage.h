#pragma once

#include "Engine/Core/Value.h"
#include "Model/QLArchive.h"
#include "Model/Types.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class EventCustom;
class Layer;
class Node;
} // namespace engine

namespace quillon {

class QLAudio;
class RunningBook;

// One page of a book. The book makes every page once from its entry of "pages" and keeps it while the
// book is open; leaving a page and coming back uses the same page object. A page holds what it shows
// and runs (objects, sounds, start actions, page triggers, physics settings, joints), its transition and
// time limit and its page clock; it keeps the map it was built from, so that it can be rebuilt from it,
// and it carries the navigation call-backs through which book commands reach the page scene.
//
// The page owns its objects, sounds, start actions and page triggers. The layer belongs to the page
// scene: the page only refers to it while it is on the stage.
class QLPage : public QLArchive, public QLTriggerOwnerProtocol, public std::enable_shared_from_this<QLPage> {
public:
    // Navigation call-backs; the map is the command's transition map.
    using Navigation = std::function<void(const engine::ValueMap& transition)>;

    explicit QLPage(RunningBook& book) : book_(book) {}
    // Keeps the map as the start map, then reads it.
    QLPage(RunningBook& book, const engine::ValueMap& pageMap);
    ~QLPage() override;
    QLPage(const QLPage&) = delete;
    QLPage& operator=(const QLPage&) = delete;

    // The contract's factory on the default constructor; it does not record the start map.
    static std::shared_ptr<QLPage> createWithPageMapValue(RunningBook& book,
                                                          const engine::ValueMap& pageMap) {
        return createFromValueMap<QLPage>(pageMap, book);
    }

    // Every object cleaned up, then setup(); the start map is then empty, so a later reset builds an
    // empty page.
    void cleanup() override;
    // The fields back to their defaults and the lists emptied; the removal queues, the page clock, the
    // layer and the call-backs stay.
    void setup() override;
    // Reads the map in build mode; always succeeds.
    bool parseAndUpdateFromValueMap(const engine::ValueMap& map) override;

    // The book that the page belongs to.
    RunningBook& book() const { return book_; }
    engine::ValueMap getStartValueMap() const { return page_.startValueMap; }
    void setStartValueMap(engine::ValueMap map) { page_.startValueMap = std::move(map); }
    // Tags of objects to take off the stage at the next frame.
    engine::ValueVector getObjectsToRemove() const { return objectsToRemove_; }
    void setObjectsToRemove(engine::ValueVector tags) { objectsToRemove_ = std::move(tags); }
    engine::ValueVector getTriggersToRemove() const { return triggersToRemove_; }
    void setTriggersToRemove(engine::ValueVector triggers) { triggersToRemove_ = std::move(triggers); }
    // The next update empties the layers and puts the page on its layer again.
    bool getShouldCleanLayer() const { return page_.shouldCleanLayer; }
    void setShouldCleanLayer(bool clean) { page_.shouldCleanLayer = clean; }
    std::string getName() const { return page_.name; }
    void setName(std::string name) { page_.name = std::move(name); }
    // The page-clock reading at which the clock started; notStartedSentinel until it has.
    QLSecondDuration getPageStartDuration() const {
        return static_cast<QLSecondDuration>(pageStartDuration_);
    }
    void setPageStartDuration(QLSecondDuration start) { pageStartDuration_ = start; }
    // The page clock: unscaled frame time accumulated while the page is on the stage.
    QLSecondDuration getPageCurrentDuration() const {
        return static_cast<QLSecondDuration>(pageCurrentDuration_);
    }
    void setPageCurrentDuration(QLSecondDuration current) { pageCurrentDuration_ = current; }
    engine::ValueMap getPageTransition() const { return page_.pageTransition; }
    void setPageTransition(engine::ValueMap transition) { page_.pageTransition = std::move(transition); }
    // None once the layer has gone with its page scene.
    engine::Layer* getLayer() const;
    void setLayer(engine::Layer* layer);
    // Seconds; -1 for no limit.
    float getPageMaxTime() const { return page_.pageMaxTime; }
    void setPageMaxTime(float seconds) { page_.pageMaxTime = seconds; }
    engine::ValueMap getPhysicsMap() const { return page_.physicsMap; }
    void setPhysicsMap(engine::ValueMap map) { page_.physicsMap = std::move(map); }
    engine::ValueVector getJoints() const { return page_.joints; }
    void setJoints(engine::ValueVector joints) { page_.joints = std::move(joints); }
    // Fires every page trigger whose non-empty name is in the list.
    void fireTriggersWithName(const QLTriggerNameArray& names) override;

    // The page-map reader: build mode (adding false) or add mode (adding true, for the add action).
    void addPageObjectsFromValueMap(const engine::ValueMap& map, bool adding);
    // The remove action's edit: queues the objects to take off at the next frame, drops followers from
    // every object, cancels running triggers and stops and drops sounds, each by the list the removals
    // give. A follower map without "tag" raises std::out_of_range, for the remove action to catch.
    void removeObjects(const engine::ValueMap& removals);

    // Rebuilds the page from its start map; the next update puts it on its layer again.
    void reset();
    // Starts the page clock and runs the start actions.
    void setStartTime();
    // Stops the page clock and marks sounds and objects as not started.
    void resetStarted();
    // Tells every object that the page is being left; the camera stops following.
    void setOnLeave(engine::Layer& layer);

    // Puts the page on the layer: registries cleared, clock reset, objects placed, page triggers
    // attached, the trigger-event listener installed, the camera following.
    void setOnLayer(engine::Layer& layer);
    // Places the objects on the layer (or the head-up layer), in order, stopping at the first whose tag
    // the target layer already has.
    void addObjectsToPage(engine::Layer& layer, QLObjectPtrArray objects, bool configurePhysics);
    // The page's per-frame work.
    void updateOnLayer(engine::Layer& layer);
    // The trigger-event listener's body; the user data is a QLTriggerNameArray.
    void triggerEventCallback(engine::EventCustom* event);

    // Destroys the world's joints, makes the objects' bodies and then the page's joints.
    void configurePhysics();
    // Makes at most one joint from the map in the book layer's world.
    void createJointFromValueMap(engine::ValueMap jointMap);

    // Bound into the objects and triggers that the reader makes.
    // Runs an object's actions on its own node (on its layer, else on the book layer), and every node
    // action again on each follower's node, found by tag on the same layer, after that follower's delay.
    void objectActionsHandler(QLObject& object, const QLActionPtrVector& actions);
    // Runs page-trigger actions and the start actions: on the page, on the node of the object that
    // an action targets, on the page's layer (target -1), or without a node (no target).
    void handlePageTriggerActions(const QLActionPtrVector& actions);
    // The page objects whose target tag is one of the tags, in page order.
    QLObjectPtrArray handleTargetRequestCallback(std::vector<int> targetTags);

    // Bound by the page scene.
    std::function<engine::Layer*()> layerProvider;
    std::function<void()> onCloseBook;
    Navigation onRestartBook;
    Navigation onRefreshPage;
    Navigation onNextPage;
    Navigation onPreviousPage;
    std::function<void(int page, const engine::ValueMap& transition)> onJumpPage;
    std::function<void(const std::string& pageName, const engine::ValueMap& transition)> onJumpScene;

    // Read and written directly by the page scene and the other parts of the book engine.
    // The page's objects in book order, every instance of a multi-instance entry included.
    QLObjectPtrArray objects;
    // Objects added at run time that still have to be put on the layer.
    QLObjectPtrArray newObjects;
    // The page's sounds, started by page time.
    std::vector<std::shared_ptr<QLAudio>> audios;
    // Run each time the page clock starts.
    QLActionPtrVector startActions;
    // Their fired actions go to handlePageTriggerActions.
    QLTriggerPtrVector pageTriggers;

private:
    // Runs the action again on the node of the follower (a map of "tag" and "delay") after its delay,
    // as an action of the running scene, so that the run is dropped with that scene.
    static void scheduleFollowerRun(const engine::Value& follower, engine::Layer& layer,
                                    const std::shared_ptr<QLNodeAction>& action);
    // The delayed run; it does nothing once the node or the layer has left the stage.
    static void followerActionCallback(const std::weak_ptr<engine::Node>& layer,
                                       const std::weak_ptr<engine::Node>& node,
                                       const std::shared_ptr<QLNodeAction>& action);
    void readObjects(const engine::ValueVector& entries, bool adding);
    // Puts each follower of an entry {"tag", "followers"} at the front of the followers of every object
    // with that tag, in place of a follower with the same tag. A follower map without "tag" raises
    // std::out_of_range, for the add action to catch.
    void addNewFollowers(const engine::ValueVector& entries);
    // Objects with these tags that were added but are not on the stage yet leave the page at once.
    void dropWaitingObjects(const engine::ValueVector& tags);
    void readStartActions(const engine::ValueVector& entries);
    void readPageTriggers(const engine::ValueVector& entries);

    // Every field that setup() puts back, with its default.
    struct PageFields {
        engine::ValueMap startValueMap;
        bool shouldCleanLayer = false;
        std::string name;
        engine::ValueMap pageTransition;
        float pageMaxTime = -1.0f;
        engine::ValueMap physicsMap;
        engine::ValueVector joints;
    };
    PageFields page_;
    RunningBook& book_;
    engine::ValueVector objectsToRemove_;
    engine::ValueVector triggersToRemove_;
    // Added up frame by frame in double precision: frames of a sixtieth make whole seconds.
    double pageStartDuration_ = 0.0;
    double pageCurrentDuration_ = 0.0;
    std::weak_ptr<engine::Node> layer_;
    // What the call-backs bound into objects and triggers hold: it goes with the page, so that a trigger
    // that outlives the page (the trigger manager shares the running ones) reaches nothing. A handle
    // and not the page's own weak reference, because the page binds them while it is being constructed.
    std::shared_ptr<QLPage*> self_ = std::make_shared<QLPage*>(this);
};

} // namespace quillon
