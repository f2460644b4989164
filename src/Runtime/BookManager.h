#pragma once

#include "Engine/Core/Geometry.h"
#include "Engine/Core/Value.h"
#include "Engine/Scene/Scene.h"
#include "Model/RunningBook.h"
#include "Model/Sound/QLAudioManager.h"
#include "Model/Triggers/QLTriggerManager.h"
#include "Physics/Held.h"
#include "Values/BookFacts.h"
#include "Values/ValueScope.h"
#include "Values/VariableStore.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class b2Body;
class b2Joint;

namespace engine {
class EventListenerCustom;
} // namespace engine

namespace quillon {

class BookScene;
class HudScene;
class QLBook;
class QLNodeAction;
class QLTriggerCounterProtocol;
class RenderScene;

// Where a book is shown: the window's width wide and 9/16 of that high, its bottom edge at
// (window height - 640) / 2. 640 is the design height, not the stage's (639 at the design width), so
// the stage sits half a point below exact centring.
struct Stage {
    engine::Size size;
    float originY = 0.0f;

    static Stage forWindow(engine::Size window);
    // A point in stage fractions in window points. With fullWindowHeight the y fraction spans the
    // whole window instead of the stage.
    engine::Vec2 toWindow(engine::Vec2 fraction, bool fullWindowHeight, float windowHeight) const;
};

// The one record of the open book: what the host handed over at launch, the book model, the stage, the
// physics settings, the clocks, the global variables, expressions and properties with their listeners,
// the achievements, the layers of the current page scene, the scene-wide shader and the timed book
// actions. Getters hand out copies: a caller that changes a list or map stores it back with the setter.
class BookManager final : public RunningBook, public BookFacts {
public:
    using AchievementMap = std::map<std::string, engine::ValueMap>;
    using BodyList = std::vector<physics::HeldBody>;
    using JointList = std::vector<physics::HeldJoint>;
    // The achievement counters to refresh; they are not owned, and one that has gone is passed over.
    using CounterList = std::vector<std::weak_ptr<QLTriggerCounterProtocol>>;
    using ActionList = std::vector<std::shared_ptr<QLNodeAction>>;

    // The stage is taken from the window size that the director reports now. The application makes one
    // at every launch of a book and holds it until the next launch or the end of the run.
    BookManager();
    // The book model goes first, while this state is still the one that its objects reach and its tables
    // are whole: each object takes its listeners out of them as it goes.
    ~BookManager() override;
    BookManager(const BookManager&) = delete;
    BookManager& operator=(const BookManager&) = delete;

    // The stage is computed once, at construction; it does not follow later changes of the window.
    engine::Size getBookSize() const override { return stage_.size; }
    void setBookSize(engine::Size size) { stage_.size = size; }
    // A point in stage fractions in window points; with the flag the y fraction spans the whole window
    // as it is at the time of the call.
    engine::Vec2 getAbsolutePosition(engine::Vec2 point, bool fullWindowHeight) const override;
    // The scheduler's time scale, which scales every update, action and timer of the engine.
    void setGlobalTimeScale(float scale) override;

    // What the host hands over at launch.
    std::string getBookID() const { return launch_.bookId; }
    void setBookID(std::string id) { launch_.bookId = std::move(id); }
    std::string getBookName() const { return launch_.bookName; }
    void setBookName(std::string name) { launch_.bookName = std::move(name); }
    std::string getAssetsPath() const { return launch_.assetsPath; }
    void setAssetsPath(std::string url) { launch_.assetsPath = std::move(url); }
    std::string getVersionPath() const { return launch_.versionPath; }
    void setVersionPath(std::string url) { launch_.versionPath = std::move(url); }
    std::string getSplashPath() const { return launch_.splashPath; }
    void setSplashPath(std::string url) { launch_.splashPath = std::move(url); }
    bool getSupportsAccelerometer() const override { return launch_.supportsAccelerometer; }
    void setSupportsAccelerometer(bool supports) { launch_.supportsAccelerometer = supports; }
    float getGlobalEffectsVolume() const override { return launch_.effectsVolume; }
    void setGlobalEffectsVolume(float volume) { launch_.effectsVolume = volume; }
    float getGlobalBackgroundMusicVolume() const override { return launch_.musicVolume; }
    void setGlobalBackgroundMusicVolume(float volume) { launch_.musicVolume = volume; }
    bool getNarrationEnabled() const override { return launch_.narrationEnabled; }
    void setNarrationEnabled(bool enabled) { launch_.narrationEnabled = enabled; }

    // The book and what its description sets.
    std::string getResourcesRootPath() const { return book_.resourcesRootPath; }
    void setResourcesRootPath(std::string path) { book_.resourcesRootPath = std::move(path); }
    std::shared_ptr<QLBook> getBook() const override { return book_.book; }
    void setBook(std::shared_ptr<QLBook> book) { book_.book = std::move(book); }
    bool getHasBackgroundMusic() const { return book_.hasBackgroundMusic; }
    void setHasBackgroundMusic(bool has) { book_.hasBackgroundMusic = has; }
    bool getSkeletonsEnabled() const override { return book_.skeletonsEnabled; }
    void setSkeletonsEnabled(bool enabled) { book_.skeletonsEnabled = enabled; }
    int getSkeletonsBufferSize() const { return book_.skeletonsBufferSize; }
    void setSkeletonsBufferSize(int size) { book_.skeletonsBufferSize = size; }
    ActionList getBookActions() const { return book_.bookActions; }
    void setBookActions(ActionList actions) { book_.bookActions = std::move(actions); }
    bool getLocalShader() const { return book_.localShader; }
    void setLocalShader(bool local) { book_.localShader = local; }
    // Why the book's description could not be read (missing, malformed or not a map), as the
    // property-list reader logged it; empty until then, and when it was read. The book opens without
    // pages all the same: a host may look here to tell its user why.
    std::string getDescriptionFault() const { return book_.descriptionFault; }
    void setDescriptionFault(std::string fault) { book_.descriptionFault = std::move(fault); }

    // The book's sound player and its trigger registry.
    QLAudioManager& sounds() override { return sounds_; }
    QLTriggerManager& triggers() override { return triggers_; }

    // Physics settings of the current page.
    bool getPhysicsEnabled() const override { return physics_.enabled; }
    b2World* pageWorld() const override;
    b2Body* pageGroundBody() const override;
    void setPagePhysicsHalted(bool halted) override;
    void removeBodyAfterStep(b2Body* body) override;
    void removeJointAfterStep(b2Joint* joint) override;
    void setPhysicsEnabled(bool enabled) { physics_.enabled = enabled; }
    engine::Vec2 getPhysicsGravity() const { return physics_.gravity; }
    void setPhysicsGravity(engine::Vec2 gravity) { physics_.gravity = gravity; }
    bool getPhysicsAllowSleeping() const { return physics_.allowSleeping; }
    void setPhysicsAllowSleeping(bool allow) { physics_.allowSleeping = allow; }
    bool getPhysicsContinuous() const { return physics_.continuous; }
    void setPhysicsContinuous(bool continuous) { physics_.continuous = continuous; }
    bool getPhysicsAutoClearForces() const { return physics_.autoClearForces; }
    void setPhysicsAutoClearForces(bool autoClear) { physics_.autoClearForces = autoClear; }
    bool getPhysicsSubStepping() const { return physics_.subStepping; }
    void setPhysicsSubStepping(bool subStepping) { physics_.subStepping = subStepping; }
    bool getPhysicsWarmStarting() const { return physics_.warmStarting; }
    void setPhysicsWarmStarting(bool warmStarting) { physics_.warmStarting = warmStarting; }
    float getPhysicsTimeStepFactor() const { return physics_.timeStepFactor; }
    void setPhysicsTimeStepFactor(float factor) { physics_.timeStepFactor = factor; }
    int getPhysicsPositionIterations() const { return physics_.positionIterations; }
    void setPhysicsPositionIterations(int iterations) { physics_.positionIterations = iterations; }
    int getPhysicsVelocityIterations() const { return physics_.velocityIterations; }
    void setPhysicsVelocityIterations(int iterations) { physics_.velocityIterations = iterations; }

    // The state of play, which clearing the book state puts back.
    BodyList getPhysicsBodiesToRemove() const { return play_.bodiesToRemove; }
    void setPhysicsBodiesToRemove(BodyList bodies) { play_.bodiesToRemove = std::move(bodies); }
    JointList getPhysicsJointsToRemove() const { return play_.jointsToRemove; }
    void setPhysicsJointsToRemove(JointList joints) { play_.jointsToRemove = std::move(joints); }
    int getCameraFollowTag() const override { return play_.cameraFollowTag; }
    void setCameraFollowTag(int tag) override { play_.cameraFollowTag = tag; }
    float getBookTime() const { return static_cast<float>(play_.bookTime); }
    void setBookTime(float seconds) override { play_.bookTime = seconds; }
    float getBookMaxTime() const { return play_.bookMaxTime; }
    void setBookMaxTime(float seconds) override { play_.bookMaxTime = seconds; }
    float getCurrentSceneTime() const { return static_cast<float>(play_.currentSceneTime); }
    void setCurrentSceneTime(float seconds) override { play_.currentSceneTime = seconds; }
    engine::Vec2 getLastTouch() const override { return play_.lastTouch; }
    void setLastTouch(engine::Vec2 touch) { play_.lastTouch = touch; }
    AchievementMap getAchievements() const { return play_.achievements; }
    void setAchievements(AchievementMap achievements) { play_.achievements = std::move(achievements); }
    engine::ValueVector getOriginalAchievementsVector() const { return play_.originalAchievements; }
    void setOriginalAchievementsVector(engine::ValueVector definitions) {
        play_.originalAchievements = std::move(definitions);
    }
    CounterList getAchievementCounters() const { return play_.achievementCounters; }
    void setAchievementCounters(CounterList counters) { play_.achievementCounters = std::move(counters); }
    engine::ValueMap getSceneShader() const { return play_.sceneShader; }
    void setSceneShader(engine::ValueMap shader) { play_.sceneShader = std::move(shader); }

    // The book and head-up layers as plain engine layers, for finding a node by tag without knowing the
    // page scene's classes; the page scene sets them together with the layers.
    engine::Layer* getBookLayerNode() const { return layers_.bookNode.lock().get(); }
    void setBookLayerNode(engine::Layer* layer) { layers_.bookNode = weakOf(layer); }
    engine::Layer* getHudLayerNode() const { return layers_.hudNode.lock().get(); }
    void setHudLayerNode(engine::Layer* layer) { layers_.hudNode = weakOf(layer); }

    // The layers of the latest page scene; set as each is built, owned by the scene and held weakly, so
    // that a layer that has gone is none and one may outlive this state.
    BookScene* getBookLayer() const { return layers_.book.lock().get(); }
    void setBookLayer(BookScene* layer);
    RenderScene* getRenderLayer() const { return layers_.render.lock().get(); }
    void setRenderLayer(RenderScene* layer);
    HudScene* getHudLayer() const { return layers_.hud.lock().get(); }
    void setHudLayer(HudScene* layer);

    std::weak_ptr<engine::Layer> pageBookLayer() const override;
    std::weak_ptr<engine::Layer> pageHudLayer() const override;
    std::weak_ptr<engine::Layer> bookLayerNode() const override { return layers_.bookNode; }
    std::weak_ptr<engine::Layer> hudLayerNode() const override { return layers_.hudNode; }
    void takeScreenshot(const std::string& name) override;
    void flashScreen() override;

    // The global variables, expressions and properties with their listeners; the value readers read
    // them through the scope that the book state installs for its lifetime.
    VariableStore& variables() override { return variables_; }
    const VariableStore& variables() const override { return variables_; }

    // What the property queries read (BookManagerFacts.cpp).
    std::optional<Names> bookNames() const override;
    std::optional<float> pageTimeLimit() const override;
    float bookClock() const override { return static_cast<float>(play_.bookTime); }
    float bookTimeLimit() const override { return play_.bookMaxTime; }
    float sceneClock() const override { return static_cast<float>(play_.currentSceneTime); }
    engine::Vec2 lastTouch() const override { return play_.lastTouch; }
    engine::Size stageSize() const override { return stage_.size; }
    float stageBottom() const override;
    std::optional<std::string> physicsBodyProperty(const std::string& name, int tag) const override;
    PhysicsSettings physicsSettings() const override { return physics_; }
    engine::Layer* bookLayer() const override { return getBookLayerNode(); }
    engine::Layer* hudLayer() const override { return getHudLayerNode(); }

    // Achievements (BookManagerAchievements.cpp). The state holds, under each achievement's name, its
    // definition with every goal map carrying "completed"; it starts with no goal completed at every
    // registration and every reset.
    // Keeps the definitions and builds the state from them.
    void registerAchievements(const engine::ValueVector& definitions);
    // The state built again from the definitions, every goal not completed; the counter list emptied.
    void resetAchievements();
    // Completes every goal of the achievement with the name (exact bytes), then refreshes every
    // achievement counter, whether or not anything was completed.
    void markAchievementGoalCompleted(const std::string& achievementName,
                                      const std::string& goalName) override;
    // The achievement's goal maps with their "completed"; empty for an achievement that has no state.
    engine::ValueVector getGoalsForAchievement(const std::string& achievementName) const override;
    // Appends, without a test for duplicates.
    void addAchievementCounter(const std::shared_ptr<QLTriggerCounterProtocol>& counter) override;
    // Removes every occurrence of the counter.
    void removeAchievementCounter(const QLTriggerCounterProtocol* counter) override;
    void clearAchievementCounters();

    // Opening a book (BookManagerOpening.cpp): the resources path, given a final "/" unless empty,
    // becomes the resources root; the book reads its own keys; its physics, time limit and skeleton
    // settings come into the state; its music starts, its stores load and its timed actions are built;
    // then its pages are read and, when it has pages, its achievements registered. The book is not made
    // current.
    std::shared_ptr<QLBook> openBook(const engine::ValueMap& description, const std::string& resourcesPath);
    // The book's music started, its stores loaded and its timed actions built; at opening and again
    // when the book starts over.
    void setupBook(QLBook& book);

    // Fills every physics setting from a book's physics map; a missing key gives the setting's default.
    void configurePhysicsFromValueMap(const engine::ValueMap& physicsMap);

    // Book time, once per frame while the page is fully on screen: both clocks advance by the frame time
    // (already scaled), then the timed book actions that are due run.
    void updateTime(double frameTime) {
        advanceBookTime(frameTime);
        runDueBookActions();
    }
    // Advances the book and scene clocks, logging the launch of each while it still stands at 0.
    void advanceBookTime(double frameTime);
    // Runs, once, each timed book action whose delay the book time has reached, on the page that is
    // current then; the others stay in their places.
    void runDueBookActions();

    // Releasing the book (BookManagerRelease.cpp).
    // Puts the state of play back, loads the book's variables again, drops every listener, timer,
    // running trigger and sound, and runs on the running scene the release of the book model 0.5 s
    // later. The release goes with that scene: when it is cleaned up or replaced first, the book stays.
    void cleanBook();
    // Asks the host to close; nothing else.
    void closeBook();
    // The delayed release: the book's clean-up, the book dropped, then the clean-up of the running scene.
    void releaseBookCallback();

    // The scene-wide shader (BookManagerShader.cpp), drawn by the render layer from a picture of the book
    // layer. Loading keeps the map and the flag, then enables it.
    void loadRenderTextureShader(engine::ValueMap shaderMap, bool local) override;
    // With a map, the render layer gets its texture, the book layer is drawn into it and the shader put
    // on its sprite; a program that does not build takes the texture away again, and the page shows
    // unshaded. Without a map the texture goes. Each page scene's book layer calls it as it enters.
    void enableRenderTextureShader();
    // The book layer drawn into the texture again, at the end of every page update. The touch uniforms
    // keep what the shader map started them at until the reader's finger moves over the book layer, and
    // follow it from then on.
    void updateRenderTexture() override;

private:
    struct Launch {
        std::string bookId;
        std::string bookName;
        std::string assetsPath;
        std::string versionPath;
        std::string splashPath;
        bool supportsAccelerometer = true;
        float effectsVolume = 1.0f;
        float musicVolume = 1.0f;
        bool narrationEnabled = true;
    };
    struct Book {
        std::string resourcesRootPath;
        std::shared_ptr<QLBook> book;
        bool hasBackgroundMusic = false;
        bool skeletonsEnabled = false;
        int skeletonsBufferSize = 512;
        ActionList bookActions;
        bool localShader = false;
        std::string descriptionFault;
    };
    struct Play {
        BodyList bodiesToRemove;
        JointList jointsToRemove;
        int cameraFollowTag = 0;
        // Added up frame by frame in double precision: frames of a sixtieth make whole seconds.
        double bookTime = 0.0;
        float bookMaxTime = -1.0f;
        double currentSceneTime = 0.0;
        engine::Vec2 lastTouch{0.5f, 0.5f};
        AchievementMap achievements;
        engine::ValueVector originalAchievements;
        CounterList achievementCounters;
        engine::ValueMap sceneShader;
        // The touch point as the scene shader's touch uniforms last took it.
        engine::Vec2 shaderTouch;
    };
    struct Layers {
        std::weak_ptr<BookScene> book;
        std::weak_ptr<RenderScene> render;
        std::weak_ptr<HudScene> hud;
        std::weak_ptr<engine::Layer> bookNode;
        std::weak_ptr<engine::Layer> hudNode;
    };

    Stage stage_;
    Launch launch_;
    PhysicsSettings physics_;
    Play play_;
    Layers layers_;
    VariableStore variables_;
    // Installs the store and this state's facts for the value readers; it ends before either goes.
    ValueScope valueScope_;

    // The layer as its owner holds it; none for a layer that no shared pointer owns.
    static std::weak_ptr<engine::Layer> weakOf(engine::Layer* layer);
    void runTimedBookAction(const std::shared_ptr<QLNodeAction>& action);

    // Before the book: its sounds and triggers are released while these are whole.
    QLAudioManager sounds_{*this};
    QLTriggerManager triggers_;

    // Counter refreshes running now, one inside another: a counter's own actions may complete goals.
    int achievementRefreshDepth_ = 0;

    // Last, so that it goes first: what holds listeners goes before the tables that it listens to.
    Book book_;
};

} // namespace quillon
