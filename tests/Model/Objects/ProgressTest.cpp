/*
 * Builds progress objects from maps through the factory, puts them on a test layer and checks how
 * a bound variable drives the indicator, its label, its action lists and a shader on the
 * background. The usual path is to make the object, create its node, set the variable and read the
 * result back from the engine nodes or from the pixels of a frame. A recording handler stands in
 * for the owner that would run the actions. A derived fixture supplies the loading scene's map,
 * where the bar is hidden and the shader shows the progress instead.
 */
#include "Engine/Nodes/Label.h"
#include "Engine/Nodes/ProgressTimer.h"
#include "Engine/Nodes/Sprite.h"
#include "Engine/Render/Program.h"
#include "Engine/Render/ProgramState.h"
#include "Engine/Scene/EventDispatcher.h"
#include "Model/Objects/ImageStage.h"
#include "Model/Objects/QLProgressTimer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using quillon::QLProgressTimer;
using namespace displaytest;

namespace {

// A list of `count` actions that the factory makes.
ValueVector actions(int count) { return ValueVector(count, Value(ValueMap{{"type", "shader"}})); }

class Progress : public ImageStage {
protected:
    void SetUp() override {
        ImageStage::SetUp();
        // Both pictures have the same size and a plain colour each, so a full bar would cover its
        // background exactly and a pixel's colour tells which of the two is seen.
        savePicture("back.png", solidImage(400, 40, blue));
        savePicture("bar.png", solidImage(400, 40, red));
    }

    // A bar over its background in the middle of the stage, following "score", with the book's map on top.
    std::shared_ptr<QLProgressTimer> bar(ValueMap more = {}) {
        ValueMap map{{"type", "progress_timer"},
                     {"bind", "score"},
                     {"position", point(0.5f, 0.5f)},
                     {"background", ValueMap{{"type", "image"}, {"image_path", "back.png"}}},
                     {"bar", ValueMap{{"type", "image"}, {"image_path", "bar.png"}}}};
        // Entries of the test replace the defaults of the same key, including whole nested maps.
        for (auto& [key, value] : more)
            map[key] = value;
        return made(map);
    }
    // Makes the object without its node. The handler is therefore in place before
    // createDisplayingNode, which can already run the lists that the initial percentage reaches.
    std::shared_ptr<QLProgressTimer> made(const ValueMap& map) {
        auto object = std::dynamic_pointer_cast<QLProgressTimer>(
            quillon::QLObjectFactory::createWithValueMap(book(), map));
        objects.push_back(object);
        // A list is recorded by its length alone, so the lists of one test need different lengths
        // to be told apart.
        object->actionsHandler = [this](quillon::QLObject&, const quillon::QLActionPtrVector& list) {
            ran.push_back(static_cast<int>(list.size()));
        };
        return object;
    }

    // Finds the uniform's location by name in the program, then the stored value with that
    // location, and returns its first float. The result is -1 when there is no state, no such
    // uniform or no value set, which cannot be mistaken for the 0 to 1 the tests expect.
    static float uniform(const engine::Node& node, const std::string& name) {
        const engine::ProgramState* state = node.getProgramState();
        if (!state) return -1.0f;
        const engine::Program::Uniform* declared = state->getProgram()->findUniform(name);
        if (!declared) return -1.0f;
        for (const auto& value : *state->getUniforms()) {
            if (value.location == declared->location) return value.floats[0];
        }
        return -1.0f;
    }

    // The sizes of the action lists handed to the owner, in the order they ran.
    std::vector<int> ran;
};

TEST_F(Progress, BarFollowsItsVariableWithItsLabel) {
    auto progress = bar({{"text", ValueMap{{"type", "text"}, {"text", "0%"}, {"font_size", 24}}}});
    progress->createDisplayingNode(layer.get());
    ASSERT_TRUE(progress->getProgressTimer());
    ASSERT_TRUE(progress->getProgressLabel());
    // The background, the indicator and the label.
    EXPECT_EQ(progress->getNode()->getChildrenCount(), 3u);
    EXPECT_TRUE(boxOf(frame(), red, 2).empty());

    book().variables().setGlobalVariable("score", 50);
    EXPECT_FLOAT_EQ(progress->getProgressTimer()->getPercentage(), 50.0f);
    EXPECT_EQ(progress->getProgressLabel()->getString(), "50%");
    const engine::Image image = frame();
    snapshot("progress-half");
    // Left to right from the midpoint (0, 0): half of 400 points from x = 368.
    const Box filled = boxOf(image, red, 2);
    EXPECT_NEAR(filled.minX, 368, 1);
    // Half of 400 points from x = 368 ends before 568, so the last red pixel is 567.
    EXPECT_NEAR(filled.maxX, 567, 1);
    EXPECT_NEAR(filled.height(), 40, 1);
    // x = 700 lies right of the filled half but inside the background, which ends at 768.
    EXPECT_TRUE(near(at(image, 700, 310), blue, 0));
    EXPECT_FALSE(boxOf(image, white, 40).empty()) << "the label";

    // The indicator keeps the fraction of the variable and only the label drops it. The tracked
    // "percent" below loses its fraction before it reaches the indicator, so 42.7 gives 42 in
    // both.
    book().variables().setGlobalVariable("score", 37.9f);
    EXPECT_FLOAT_EQ(progress->getProgressTimer()->getPercentage(), 37.9f);
    EXPECT_EQ(progress->getProgressLabel()->getString(), "37%");
    progress->trackProperties("percent", "42.7");
    EXPECT_FLOAT_EQ(progress->getProgressTimer()->getPercentage(), 42.0f);
    EXPECT_EQ(progress->getProgressLabel()->getString(), "42%");
}

TEST_F(Progress, KeysChooseTheKindTheBindingAndTheParts) {
    // An unknown timer type falls back to the bar, and without "bind" the variable is "progress".
    // The listener is registered when the object is made, before it has a node.
    auto defaults = made({{"type", "progress_timer"}, {"timer_type", "circle"}});
    EXPECT_EQ(defaults->getBindVariable(), "progress");
    EXPECT_EQ(defaults->getProgressTimerType(), QLProgressTimer::barTimer);
    EXPECT_EQ(defaults->getRate(), engine::Vec2(1.0f, 0.0f));
    EXPECT_EQ(book().variables().getGlobalVariableListeners()["progress"].size(), 1u);
    EXPECT_TRUE(made({{"type", "progress_timer"}, {"timer_type", "radial"}})->getProgressTimerType() ==
                QLProgressTimer::radialTimer);
    // An empty name binds to nothing, so no listener is added.
    EXPECT_FALSE(made({{"type", "progress_timer"}, {"bind", ""}})->getHasEventListener());

    // "xy" sets both coordinates and wins over the "x" of 0.2. A rate with only "y" keeps its
    // default 1 for x.
    auto points = made({{"type", "progress_timer"},
                        {"mid_point", ValueMap{{"x", 0.2f}, {"xy", 0.5f}}},
                        {"rate", ValueMap{{"y", 1.0f}}}});
    EXPECT_EQ(points->getMidPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(points->getRate(), engine::Vec2(1.0f, 1.0f));

    const ValueMap label{{"type", "text"}};
    // A "text" map alone turns the label on; "show_text" false overrides it.
    EXPECT_TRUE(bar({{"text", label}})->getShowText());
    EXPECT_FALSE(bar({{"text", label}, {"show_text", false}})->getShowText());
    auto radial = bar({{"timer_type", "radial"}, {"reverse", true}, {"initial_percent", 25.0f}});
    radial->createDisplayingNode(layer.get());
    ASSERT_TRUE(radial->getProgressTimer());
    EXPECT_EQ(radial->getProgressTimer()->getType(), engine::ProgressTimer::Type::Radial);
    EXPECT_TRUE(radial->getProgressTimer()->isReverseDirection());
    EXPECT_FLOAT_EQ(radial->getProgressTimer()->getPercentage(), 25.0f);
    EXPECT_FALSE(radial->getProgressLabel());
}

TEST_F(Progress, EachActionListRunsOnceWhenItsPercentageIsReached) {
    auto progress =
        bar({{"show_bar", false},
             {"initial_percent", 30.0f},
             {"progress_actions",
              ValueMap{{"20", actions(1)}, {"50.5", actions(2)}, {"abc", actions(3)}, {"90", actions(4)}}}});
    progress->createDisplayingNode(layer.get());
    // Without the bar the indicator draws nothing but still keeps the percentage.
    ASSERT_TRUE(progress->getProgressTimer());
    EXPECT_FALSE(progress->getProgressTimer()->getSprite());
    // At 30 percent the list of "20" is due, and so is that of "abc", a key without a number.
    // Their order is left open.
    EXPECT_THAT(ran, testing::UnorderedElementsAre(1, 3));

    ran.clear();
    // 49 is the last whole percentage before "50.5" is due: that list runs at 50 already, so the
    // key's fraction does not count.
    book().variables().setGlobalVariable("score", 49);
    EXPECT_TRUE(ran.empty());
    // A list that changes the variable again from inside the check runs no list twice.
    progress->actionsHandler = [this](quillon::QLObject&, const quillon::QLActionPtrVector& list) {
        // Recorded before the variable changes, because that change runs the next list from inside
        // this call. 50 runs the list of two, whose change to 95 runs the list of four, giving 2
        // and then 4.
        ran.push_back(static_cast<int>(list.size()));
        book().variables().setGlobalVariable("score", 95);
    };
    book().variables().setGlobalVariable("score", 50);
    EXPECT_THAT(ran, testing::ElementsAre(2, 4));
    book().variables().setGlobalVariable("score", 100);
    EXPECT_THAT(ran, testing::ElementsAre(2, 4));
    // A list is taken out once it has run, so none is left to run again.
    EXPECT_TRUE(progress->getProgressActions().empty());
}

TEST_F(Progress, VariableOfSeveralValuesGivesOneOfThem) {
    auto progress = bar();
    progress->createDisplayingNode(layer.get());
    for (int i = 0; i < 10; ++i) {
        // Either value may be chosen, so the test accepts both and repeats ten times; it rules out
        // a mix of the two or a value left from before.
        book().variables().setGlobalVariable("score", ValueVector{Value(10), Value(90)});
        ValueMap details;
        engine::Director::getInstance().getEventDispatcher().dispatchCustomEvent("score", &details);
        const float shown = progress->getProgressTimer()->getPercentage();
        EXPECT_TRUE(shown == 10.0f || shown == 90.0f) << shown;
    }
}

// The loading scene's map, with the app's own pictures and split-screen shader.
class LoadingBar : public Progress {
protected:
    // Returned by value, so a test can change its copy. It has no "background", "bar" or "text"
    // map.
    static ValueMap loadingMap() {
        return {{"type", "progress_timer"},
                {"tag", 1000},
                {"zorder", 2},
                {"local_path", true},
                {"force_edge", true},
                {"bind", "loading_percent"},
                {"timer_type", "bar"},
                {"mid_point", point(0.0f, 0.0f)},
                {"rate", point(1.0f, 0.0f)},
                {"show_bar", false},
                {"show_text", false},
                {"fade_in", true},
                {"shader", ValueMap{{"vertex", "coreshader.vsh"}, {"fragment", "splitscreen.fsh"}}},
                {"position", point(0.0f, 0.0f)},
                {"scale", point(1.0f, 1.0f)},
                {"percent", 0}};
    }
};

TEST_F(LoadingBar, SplashFadesInAndItsShaderShowsTheProgress) {
    auto progress = made(loadingMap());
    auto splash = engine::Sprite::create(folder.file("back.png"));
    ASSERT_TRUE(splash);
    splash->setColor({255, 255, 255});
    splash->setPosition(568.0f, 320.0f);
    // Handed over before the node is created, so that the splash becomes the first child and
    // receives the map's shader.
    progress->setBackgroundImage(splash);
    progress->createDisplayingNode(layer.get());

    ASSERT_TRUE(progress->getNode());
    EXPECT_EQ(layer->getChildByTag(1000), progress->getNode().get());
    EXPECT_EQ(progress->getNode()->getLocalZOrder(), 2);
    ASSERT_EQ(progress->getNode()->getChildrenCount(), 2u) << "the splash and the indicator";
    EXPECT_EQ(progress->getNode()->getChildren()[0], splash);
    EXPECT_FALSE(progress->getProgressTimer()->getSprite());
    EXPECT_FALSE(progress->getProgressLabel());
    // With "fade_in" the splash starts fully transparent and only the frames run below bring it to
    // 255.
    EXPECT_EQ(splash->getOpacity(), 0);
    EXPECT_FLOAT_EQ(uniform(*splash, "inputParamX"), 0.0f);

    book().variables().setGlobalVariable("loading_percent", 40);
    // The shader takes a fraction: 40 / 100 = 0.4. It is set with the variable, without waiting
    // for a frame.
    EXPECT_FLOAT_EQ(uniform(*splash, "inputParamX"), 0.4f);
    EXPECT_FLOAT_EQ(progress->getProgressTimer()->getPercentage(), 40.0f);
    // Forty frames are two thirds of a second, by which time the fade has finished.
    for (int i = 0; i < 40; ++i)
        engine::Director::getInstance().mainLoop(1.0f / 60.0f);
    EXPECT_EQ(splash->getOpacity(), 255);

    // The 400-point splash at the window centre: full blue left of 40 % of its width, a dim grey right of
    // it, and nothing else: neither the bar nor the built-in background.
    const engine::Image image = frame();
    snapshot("loading-bar");
    // The edge lies at 368 + 0.4 * 400 = 528; the samples at 150 and 170 points stand ten to
    // either side of it.
    EXPECT_TRUE(near(at(image, 368 + 150, 320), blue, 2));
    EXPECT_TRUE(near(at(image, 368 + 170, 320), {12, 12, 12, 255}, 3));
    EXPECT_TRUE(near(at(image, 368 + 390, 320), {12, 12, 12, 255}, 3));
    EXPECT_TRUE(boxOf(image, blue, 2).width() < 170);
    // The splash is 40 points high around y = 320, so 400 and 250 both fall outside it and would
    // show any larger background.
    EXPECT_TRUE(near(at(image, 568, 400), black, 0));
    EXPECT_TRUE(near(at(image, 568, 250), black, 0));

    // Cleanup removes the listener, so the later change to 90 leaves the shader at 0.4.
    progress->cleanup();
    EXPECT_EQ(book().variables().getGlobalVariableListeners().count("loading_percent"), 0u);
    book().variables().setGlobalVariable("loading_percent", 90);
    EXPECT_FLOAT_EQ(uniform(*splash, "inputParamX"), 0.4f);
}

TEST_F(LoadingBar, BuiltInPicturesStandInForMissingMaps) {
    ValueMap map = loadingMap();
    // Both parts are switched on although the map describes neither, which makes the object use
    // its own pictures and label settings.
    map["show_bar"] = true;
    map["show_text"] = true;
    map.erase("shader");
    auto progress = made(map);
    progress->createDisplayingNode(layer.get());
    ASSERT_EQ(progress->getNode()->getChildrenCount(), 3u);
    EXPECT_TRUE(progress->getProgressTimer()->getSprite());
    ASSERT_TRUE(progress->getProgressLabel());
    EXPECT_EQ(progress->getProgressLabel()->getString(), "0%");
    EXPECT_FLOAT_EQ(progress->getProgressLabel()->getFontSize(), 36.0f);
    // The built-in picture is entered in the object's background map, where it can be read like
    // one given by the book.
    EXPECT_EQ(progress->getBackground()["image_path"].asString(), "loading_background.jpg");
}

} // namespace
