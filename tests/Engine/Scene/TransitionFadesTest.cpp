#include "SceneFixtures.h"

#include "Engine/Nodes/ClippingNode.h"
#include "Engine/Nodes/LayerColor.h"
#include "Engine/Render/RenderFixture.h"
#include "Engine/Scene/TransitionCrossFade.h"
#include "Engine/Scene/TransitionFade.h"

using namespace engine;
using namespace scenetest;

namespace {

// A runs: red, with a clipped green square at 20..60 both ways. B waits: blue.
class Fades : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        a->addChild(LayerColor::create(red, width, height));
        auto square = LayerColor::create(white, 40, 40);
        square->setPosition(20, 20);
        auto clip = ClippingNode::create(square);
        clip->addChild(LayerColor::create(green, width, height));
        a->addChild(clip);
        b->addChild(LayerColor::create(blue, width, height));
        Director::getInstance().replaceScene(a);
        frame();
        journal->clear();
    }

    // One frame of the given length; the colours at a point outside the square and inside it.
    std::pair<Color4B, Color4B> step(float delta) {
        const Image image = frame(delta);
        return {at(image, 150, 50), at(image, 40, 40)};
    }

    Journal journal = makeJournal();
    std::shared_ptr<RecordingScene> a = recordingScene("A", journal);
    std::shared_ptr<RecordingScene> b = recordingScene("B", journal);
};

} // namespace

TEST_F(Fades, CrossFadeMixesBothScenesAndEndsOnTheNewOne) {
    auto fade = TransitionCrossFade::create(1.0f, b);
    ASSERT_TRUE(fade);
    Director::getInstance().replaceScene(fade);

    auto [outside, inside] = step(0.0f); // starts: all of A
    EXPECT_EQ(*journal, (std::vector<std::string>{"A.leaving", "B.enter"}));
    EXPECT_TRUE(near(outside, red));
    EXPECT_TRUE(near(inside, green)); // clipping works inside the pictures too

    std::tie(outside, inside) = step(0.25f);
    EXPECT_TRUE(near(outside, {191, 0, 64, 255}, 3));
    EXPECT_TRUE(near(inside, {0, 191, 64, 255}, 3));
    std::tie(outside, inside) = step(0.25f); // halfway: half of each
    EXPECT_TRUE(near(outside, {128, 0, 128, 255}, 3));
    EXPECT_TRUE(near(inside, {0, 128, 128, 255}, 3));
    EXPECT_EQ(Director::getInstance().getRunningScene(), fade.get());
    EXPECT_EQ(journal->size(), 2u);

    std::tie(outside, inside) = step(0.5f); // over: B alone, now the running scene
    EXPECT_TRUE(near(outside, blue));
    EXPECT_TRUE(near(inside, blue));
    EXPECT_EQ(*journal, (std::vector<std::string>{"A.leaving", "B.enter", "A.exit", "B.finish"}));
    EXPECT_EQ(Director::getInstance().getRunningScene(), b.get());
    EXPECT_TRUE(b->wasRunningSceneAtFinish());
    EXPECT_TRUE(near(step(0.1f).first, blue));
}

TEST_F(Fades, FadeGoesThroughItsColour) {
    auto fade = TransitionFade::create(1.0f, b, Color3B::white());
    ASSERT_TRUE(fade);
    Director::getInstance().replaceScene(fade);
    EXPECT_TRUE(near(step(0.0f).first, red));
    EXPECT_TRUE(near(step(0.25f).first, {255, 128, 128, 255}, 3)); // A under half the colour
    EXPECT_TRUE(near(step(0.25f).first, white));                   // halfway: the colour alone
    EXPECT_TRUE(near(step(0.25f).first, {128, 128, 255, 255}, 3)); // B coming out of it
    EXPECT_TRUE(near(step(0.25f).first, blue));
    EXPECT_EQ(*journal, (std::vector<std::string>{"A.leaving", "B.enter", "A.exit", "B.finish"}));

    EXPECT_EQ(TransitionFade::create(1.0f, a)->getFadeColor(), Color3B::black());
    EXPECT_FALSE(TransitionFade::create(1.0f, nullptr));
    EXPECT_FALSE(TransitionCrossFade::create(1.0f, nullptr));
}

// Without a drawing context no picture can be made: the scenes draw as they are and the change of scene
// goes on as usual.
TEST(CrossFadeWithoutPictures, DrawsTheScenesAsTheyAre) {
    std::vector<std::string> logs;
    LogSink previous = setLogSink([&](const std::string& line) { logs.push_back(line); });
    Journal journal = makeJournal();
    Director& director = Director::getInstance();
    director.setSurface(std::make_shared<CountingSurface>(200, 100));
    auto a = recordingScene("A", journal), b = recordingScene("B", journal);
    a->addChild(drawRecorder("a draws", journal));
    b->addChild(drawRecorder("b draws", journal));
    director.runWithScene(a);
    director.replaceScene(TransitionCrossFade::create(0.5f, b));
    journal->clear();
    director.mainLoop(0.0f);
    EXPECT_EQ(*journal, (std::vector<std::string>{"A.leaving", "B.enter", "a draws", "b draws"}));
    director.mainLoop(0.5f);
    EXPECT_EQ(director.getRunningScene(), b.get());
    EXPECT_EQ(journal->back(), "b draws");
    EXPECT_NE(std::find_if(
                  logs.begin(), logs.end(),
                  [](const std::string& line) { return line.find("show as they are") != std::string::npos; }),
              logs.end());
    Director::reset();
    setLogSink(std::move(previous));
}
