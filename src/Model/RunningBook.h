#pragma once

#include "Engine/Core/Geometry.h"
#include "Engine/Core/Value.h"
#include "Values/VariableStore.h"

#include <memory>
#include <string>

class b2Body;
class b2Joint;
class b2World;

namespace engine {
class Layer;
} // namespace engine

namespace quillon {

class QLAudioManager;
class QLBook;
class QLPage;
class QLTriggerCounterProtocol;
class QLTriggerManager;

// What the book model needs of the book that is running, and nothing more: the stage, the layers of the
// page scene (owned by the scene, so held weakly), the book for navigation, the clocks, the camera, the
// achievements, what the host switched on, the sound player and the trigger registry. The application
// holds the one that runs; every model class is made with it and keeps it for its lifetime.
class RunningBook {
public:
    virtual ~RunningBook() = default;

    // The stage's size in points, and a point in stage fractions in window points; with the flag the
    // y fraction spans the whole window as it is at the time of the call.
    virtual engine::Size getBookSize() const = 0;
    virtual engine::Vec2 getAbsolutePosition(engine::Vec2 point, bool fullWindowHeight) const = 0;

    // The book and head-up layers of the latest page scene.
    virtual std::weak_ptr<engine::Layer> pageBookLayer() const = 0;
    virtual std::weak_ptr<engine::Layer> pageHudLayer() const = 0;
    // The same layers as the scene hands them over for finding a node by tag.
    virtual std::weak_ptr<engine::Layer> bookLayerNode() const = 0;
    virtual std::weak_ptr<engine::Layer> hudLayerNode() const = 0;
    // What the render layer of the page scene does, when there is one.
    virtual void takeScreenshot(const std::string& name) = 0;
    virtual void flashScreen() = 0;
    // The scene-wide shader: the book layer drawn through it, below the head-up layer, on this page and
    // the pages after it; an empty map takes it off. The files are the app's own when local.
    virtual void loadRenderTextureShader(engine::ValueMap shaderMap, bool local) = 0;
    // Draws the book layer of this frame into the scene shader's texture, when there is one.
    virtual void updateRenderTexture() = 0;

    // The book model, through which its pages are reached.
    virtual std::shared_ptr<QLBook> getBook() const = 0;
    // The book's current page; none without a book or past its last page.
    std::shared_ptr<QLPage> currentPage() const;

    // The scheduler's time scale, which scales every update, action and timer of the engine.
    virtual void setGlobalTimeScale(float scale) = 0;
    virtual void setBookTime(float seconds) = 0;
    virtual void setBookMaxTime(float seconds) = 0;
    virtual void setCurrentSceneTime(float seconds) = 0;

    // The tag of the object the book layer follows; 0 for none.
    virtual int getCameraFollowTag() const = 0;
    virtual void setCameraFollowTag(int tag) = 0;
    virtual engine::Vec2 getLastTouch() const = 0;

    // The achievements: a goal completed by name, the goal maps of one achievement with their
    // "completed", and the achievement counters refreshed after every marking (not owned).
    virtual void markAchievementGoalCompleted(const std::string& achievementName,
                                              const std::string& goalName) = 0;
    virtual engine::ValueVector getGoalsForAchievement(const std::string& achievementName) const = 0;
    virtual void addAchievementCounter(const std::shared_ptr<QLTriggerCounterProtocol>& counter) = 0;
    virtual void removeAchievementCounter(const QLTriggerCounterProtocol* counter) = 0;

    // What the host handed over at launch.
    virtual bool getNarrationEnabled() const = 0;
    virtual bool getSupportsAccelerometer() const = 0;
    virtual float getGlobalEffectsVolume() const = 0;
    virtual float getGlobalBackgroundMusicVolume() const = 0;

    // Whether the book lets its skeleton actions reach their pictures ("skeletons_enabled").
    virtual bool getSkeletonsEnabled() const = 0;

    // The book's variables, expressions and properties with their listeners.
    virtual VariableStore& variables() = 0;
    virtual const VariableStore& variables() const = 0;

    // Whether the current page runs physics.
    virtual bool getPhysicsEnabled() const = 0;
    // The latest page scene's world and its ground body (static, at the origin); none while the page has
    // no physics.
    virtual b2World* pageWorld() const = 0;
    virtual b2Body* pageGroundBody() const = 0;
    // Stops (or resumes) the stepping of the latest page scene's world.
    virtual void setPagePhysicsHalted(bool halted) = 0;
    // Queues a body or joint for destruction right after the page world's next step; each once, however
    // often it is asked for.
    virtual void removeBodyAfterStep(b2Body* body) = 0;
    virtual void removeJointAfterStep(b2Joint* joint) = 0;

    // The book's sound player and the trigger side of its pages.
    virtual QLAudioManager& sounds() = 0;
    virtual QLTriggerManager& triggers() = 0;
};

} // namespace quillon
