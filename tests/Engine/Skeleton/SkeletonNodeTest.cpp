#include "Engine/Render/RenderFixture.h"

#include "Engine/Nodes/LayerColor.h"
#include "Engine/Services/FileUtils.h"
#include "Engine/Skeleton/Atlas.h"
#include "Engine/Skeleton/SkeletonJson.h"
#include "Engine/Skeleton/SkeletonNode.h"

#include "AnimationFixture.h"
#include "MadeData.h"
#include "SkeletonReading.h"

using namespace engine;
using namespace engine::skeleton;

namespace {

// Skeletons drawn on the 200 x 100 surface.
class SkeletonDrawing : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        quadrants = Texture2D::create(quadrantImage());
        plain = Texture2D::create(solidImage(4, 4, white));
        ASSERT_TRUE(quadrants && plain);
    }

    // The attachment draws the whole texture.
    static void cover(Attachment& attachment, const std::shared_ptr<Texture2D>& texture) {
        attachment.region.page = texture;
    }

    std::shared_ptr<SkeletonNode> show(made::Data& data, float x = 0, float y = 0) {
        auto node = SkeletonNode::create(data.share());
        node->setPosition(x, y);
        scene->addChild(node);
        return node;
    }

    // A row of slots on the root, 10 apart, each an 8 x 8 region of the quadrants.
    void row(made::Data& data, int slots) {
        data.bone("root");
        for (int k = 0; k < slots; ++k) {
            const std::string name = "part" + std::to_string(k);
            data.slot(name, 0, name);
            cover(data.region(k, name, k * 10.0f, 0, 8, 8), quadrants);
        }
    }

    unsigned drawCalls() {
        frame();
        return renderer().getDrawCalls();
    }

    std::shared_ptr<Texture2D> quadrants, plain;
};

TEST_F(SkeletonDrawing, TheSetupPoseStandsWhereItsBonesPutIt) {
    made::Data data;
    data.bone("root");
    data.bone("arm", 0, 50, 50, 90);
    data.slot("picture", 1, "quadrants");
    cover(data.region(0, "quadrants", 0, 0, 40, 40), quadrants);
    show(data, 100, 0);
    const Image image = frame();
    // Centred on (150, 50) and turned a quarter counter-clockwise: the picture's top left (red) is now
    // its bottom left, and so on round.
    EXPECT_TRUE(near(at(image, 140, 40), red));
    EXPECT_TRUE(near(at(image, 140, 60), green));
    EXPECT_TRUE(near(at(image, 160, 60), white));
    EXPECT_TRUE(near(at(image, 160, 40), blue));
    EXPECT_TRUE(near(at(image, 125, 50), black));
    EXPECT_TRUE(near(at(image, 175, 50), black));
}

// The test skeleton as its files describe it: a red body (dark at its top) from the root up 32, a green
// head above it, and a yellow cape to its right, weighted between the body and the tail.
TEST_F(SkeletonDrawing, TheFilesSkeletonStandsInItsSetupPoseAndChangesSkin) {
    PathGate::setBookRoot(skeletons::fixture(""));
    auto atlas = Atlas::load(skeletons::fixture("boy.atlas"));
    ASSERT_TRUE(atlas);
    auto data = loadSkeletonJson(skeletons::fixture("boy.json"), *atlas, 1.0f);
    PathGate::setBookRoot("");
    ASSERT_TRUE(data);
    auto node = SkeletonNode::create(data);
    node->setPosition(100, 20);
    scene->addChild(node);
    Image image = frame();
    EXPECT_TRUE(near(at(image, 100, 30), red));
    EXPECT_TRUE(near(at(image, 100, 48), {128, 0, 0, 255}));
    EXPECT_TRUE(near(at(image, 100, 60), green));
    EXPECT_TRUE(near(at(image, 116, 28), {255, 255, 0, 255}));
    EXPECT_TRUE(near(at(image, 100, 72), black));
    EXPECT_TRUE(near(at(image, 86, 30), black));

    ASSERT_TRUE(node->getSkeleton().setSkin("blue"));
    image = frame();
    EXPECT_TRUE(near(at(image, 100, 60), blue));
    EXPECT_TRUE(near(at(image, 100, 30), red));
    // One page, one blending: one call.
    EXPECT_EQ(renderer().getDrawCalls(), 1u);
}

// A cap on a bone that only the skin "hatted" lists: drawn while that skin shows, and not in another.
TEST_F(SkeletonDrawing, ABoneOfSomeSkinsDrawsOnlyWhileOneOfThemShows) {
    made::Data data;
    data.bone("root");
    data.bone("cap", 0).skinRequired = true;
    data.slot("cap", 1, "cap");
    cover(data.region(0, "cap", 0, 0, 20, 20), plain);
    data.region(0, "other", 0, 0, 20, 20, "hatted");
    data.region(0, "other", 0, 0, 20, 20, "bare");
    for (const auto& skin : data->skins)
        if (skin->name == "hatted") skin->bones = {1};
    auto node = show(data, 100, 50);
    EXPECT_TRUE(near(at(frame(), 100, 50), black)) << "no skin lists the cap";
    ASSERT_TRUE(node->getSkeleton().setSkin("hatted"));
    EXPECT_TRUE(near(at(frame(), 100, 50), white));
    ASSERT_TRUE(node->getSkeleton().setSkin("bare"));
    EXPECT_TRUE(near(at(frame(), 100, 50), black));
}

TEST_F(SkeletonDrawing, SlotsDrawInDrawOrderAndTheNodeTurnsThemAll) {
    made::Data data;
    data.bone("root");
    data.slot("back", 0, "back");
    data.slot("front", 0, "front");
    cover(data.region(0, "back", 0, 0, 40, 40), quadrants);
    Attachment& front = data.region(1, "front", 0, 0, 20, 20);
    cover(front, plain);
    front.color = {0, 0, 1, 1};
    auto node = show(data, 50, 50);
    EXPECT_TRUE(near(at(frame(), 50, 50), blue));
    EXPECT_TRUE(near(at(frame(), 35, 65), red));

    // The front slot drawn first is hidden under the back one.
    node->getSkeleton().getDrawOrder() = {1, 0};
    EXPECT_TRUE(near(at(frame(), 52, 52), green));

    // The node's own rotation is clockwise, as every node's: the bottom left comes to the top left.
    node->setRotation(90);
    EXPECT_TRUE(near(at(frame(), 35, 65), blue));
}

TEST_F(SkeletonDrawing, ASkinChangeShowsTheOtherSkinsAttachment) {
    made::Data data;
    data.bone("root");
    data.slot("body", 0, "body");
    Attachment& reddish = data.region(0, "body", 0, 0, 20, 20, "red");
    Attachment& greenish = data.region(0, "body", 0, 0, 20, 20, "green");
    cover(reddish, plain);
    cover(greenish, plain);
    reddish.color = {1, 0, 0, 1};
    greenish.color = {0, 1, 0, 1};
    auto node = show(data, 100, 50);
    // No skin yet: the default skin has no body.
    EXPECT_TRUE(near(at(frame(), 100, 50), black));
    ASSERT_TRUE(node->getSkeleton().setSkin("red"));
    EXPECT_TRUE(near(at(frame(), 100, 50), red));
    ASSERT_TRUE(node->getSkeleton().setSkin("green"));
    EXPECT_TRUE(near(at(frame(), 100, 50), green));
}

TEST_F(SkeletonDrawing, AWeightedMeshFollowsTheBoneThatTurns) {
    made::Data data;
    data.bone("root");
    data.bone("left", 0, 60, 50);
    data.bone("right", 0, 140, 50);
    data.slot("band", 0, "band");
    // A band from the left bone to the right one: its left edge on the left bone alone, its right edge
    // on the right bone alone.
    Attachment& band =
        data.weighted(0, "band", {{{1, 0, -10, 1}}, {{2, 0, -10, 1}}, {{1, 0, 10, 1}}, {{2, 0, 10, 1}}},
                      {0, 1, 2, 2, 1, 3});
    cover(band, plain);
    band.uvs = {0, 1, 1, 1, 0, 0, 1, 0};
    auto node = show(data);
    Image image = frame();
    EXPECT_TRUE(near(at(image, 100, 50), white));
    EXPECT_TRUE(near(at(image, 138, 58), white));
    EXPECT_TRUE(near(at(image, 100, 80), black));

    // The right bone moves up: the band's right end goes with it, its left end stays.
    node->getSkeleton().getBones()[2].y = 80;
    node->getSkeleton().updateWorldTransform();
    image = frame();
    EXPECT_TRUE(near(at(image, 138, 80), white));
    EXPECT_TRUE(near(at(image, 138, 50), black));
    EXPECT_TRUE(near(at(image, 62, 50), white));
}

struct BlendCase {
    const char* name;
    BlendMode mode;
    Color4B expected;
};

class SkeletonBlending : public SkeletonDrawing, public ::testing::WithParamInterface<BlendCase> {};

// (200, 100, 50) drawn over (100, 150, 200).
TEST_P(SkeletonBlending, ASlotBlendsAsItsModeSays) {
    auto ground = LayerColor::create({100, 150, 200, 255}, 200, 100);
    scene->addChild(ground);
    made::Data data;
    data.bone("root");
    data.slot("body", 0, "body").blend = GetParam().mode;
    Attachment& body = data.region(0, "body", 0, 0, 20, 20);
    cover(body, plain);
    body.color = {200 / 255.0f, 100 / 255.0f, 50 / 255.0f, 1};
    show(data, 100, 50);
    EXPECT_TRUE(near(at(frame(), 100, 50), GetParam().expected, 3));
}

INSTANTIATE_TEST_SUITE_P(Skeleton, SkeletonBlending,
                         ::testing::Values(BlendCase{"normal", BlendMode::Normal, {200, 100, 50, 255}},
                                           BlendCase{"additive", BlendMode::Additive, {255, 250, 250, 255}},
                                           BlendCase{"multiply", BlendMode::Multiply, {78, 59, 39, 255}},
                                           BlendCase{"screen", BlendMode::Screen, {222, 191, 211, 255}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SkeletonDrawing, ColoursOfSkeletonSlotAttachmentAndNodeMultiply) {
    scene->addChild(LayerColor::create(white, 200, 100));
    made::Data data;
    data.bone("root");
    data.slot("body", 0, "body").color = {0.5f, 1, 1, 1};
    Attachment& body = data.region(0, "body", 0, 0, 20, 20);
    cover(body, plain);
    body.color = {1, 0.5f, 1, 1};
    auto node = show(data, 100, 50);
    node->getSkeleton().color = {1, 1, 1, 0.5f};
    node->setColor({255, 255, 0});
    node->setOpacity(128);
    // (0.5, 0.5, 0) at a quarter's alpha over white: 0.75 of white plus the colour's quarter.
    EXPECT_TRUE(near(at(frame(), 100, 50), {223, 223, 191, 255}, 3));
}

TEST_F(SkeletonDrawing, SlotsOfOnePageAndBlendingAreOneDrawCall) {
    made::Data data;
    row(data, 6);
    show(data, 20, 20);
    show(data, 20, 60); // a second skeleton of the same page joins as well
    EXPECT_EQ(drawCalls(), 1u);
}

TEST_F(SkeletonDrawing, AnotherPageOrBlendingStartsAnotherCall) {
    made::Data data;
    row(data, 3);
    data->slots[1].blend = BlendMode::Additive;
    auto node = show(data, 20, 20);
    EXPECT_EQ(drawCalls(), 3u);
    data->slots[1].blend = BlendMode::Normal;
    EXPECT_EQ(drawCalls(), 1u);
    cover(data.region(2, "other", 20, 0, 8, 8), plain);
    node->getSkeleton().getSlots()[2].setAttachment(data->defaultSkin->find(2, "other"));
    EXPECT_EQ(drawCalls(), 2u);
}

TEST_F(SkeletonDrawing, TheBoundingBoxIsWhatWasDrawn) {
    made::Data data;
    data.bone("root");
    data.bone("arm", 0, -30, 10);
    data.slot("hand", 1, "hand");
    cover(data.region(0, "hand", 0, 0, 20, 10), plain);
    auto node = show(data, 100, 50);
    frame();
    // Around the root at (100, 50): the hand spans -40..-20 across and 5..15 up.
    Rect box = node->getBoundingBox();
    EXPECT_FLOAT_EQ(box.getMinX(), 60);
    EXPECT_FLOAT_EQ(box.getMaxX(), 80);
    EXPECT_FLOAT_EQ(box.getMinY(), 55);
    EXPECT_FLOAT_EQ(box.getMaxY(), 65);

    // It follows the pose and the node's own scale.
    node->setScale(2);
    node->getSkeleton().getBones()[1].x = 30;
    node->getSkeleton().updateWorldTransform();
    frame();
    box = node->getBoundingBox();
    EXPECT_FLOAT_EQ(box.getMinX(), 140);
    EXPECT_FLOAT_EQ(box.getMaxX(), 180);
    EXPECT_FLOAT_EQ(box.getMinY(), 60);
    EXPECT_FLOAT_EQ(box.getMaxY(), 80);
}

TEST_F(SkeletonDrawing, ABufferSmallerThanASkeletonGrowsAndDrawsItWhole) {
    SkeletonNode::setBatchBufferSize(4);
    made::Data data;
    data.bone("root");
    for (int k = 0; k < 40; ++k) {
        const std::string name = "part" + std::to_string(k);
        data.slot(name, 0, name);
        cover(data.region(k, name, k * 5.0f - 97.5f, 0, 5, 20), plain);
    }
    show(data, 100, 50);
    const Image image = frame();
    SkeletonNode::setBatchBufferSize(512);
    for (float x = 3; x < 200; x += 10)
        EXPECT_TRUE(near(at(image, x, 50), white)) << "at " << x;
    EXPECT_EQ(renderer().getDrawCalls(), 1u);
}

TEST_F(SkeletonDrawing, OnTheStageTheNodePlaysItsMixesAndPosesEachFrame) {
    made::Data data;
    data.bone("root", -1, 100, 50);
    data.slot("body", 0, "body");
    cover(data.region(0, "body", 30, 0, 10, 10), plain);
    data->animations.push_back(skeleton_test::animation(
        "turn", 1, {skeleton_test::keyed(TimelineType::Rotate, 0, {0, 1}, {0, 90})}));
    const auto shared = data.share();
    auto node = SkeletonNode::create(shared);

    // Mixes of another skeleton's data would name its bones: they are refused and the state stays.
    made::Data stranger;
    stranger.bone("root");
    node->setAnimationStateData(std::make_shared<AnimationStateData>(stranger.share()));
    EXPECT_TRUE(logged("not of this skeleton"));

    auto mixes = std::make_shared<AnimationStateData>(shared);
    node->setAnimationStateData(mixes);
    ASSERT_TRUE(node->getState().setAnimation(0, "turn", false));
    // Off the stage nothing moves.
    frame(0.5f);
    EXPECT_FLOAT_EQ(node->getSkeleton().getBones()[0].rotation, 0);

    scene->addChild(node);
    Image image = frame(1.0f);
    // Turned a quarter about the root: the body stands above it.
    EXPECT_NEAR(node->getSkeleton().getBones()[0].rotation, 90, 1e-3);
    EXPECT_TRUE(near(at(image, 100, 80), white));
    EXPECT_TRUE(near(at(image, 130, 50), black));

    node->removeFromParent();
    node->getSkeleton().getBones()[0].rotation = 0;
    frame(0.5f);
    EXPECT_FLOAT_EQ(node->getSkeleton().getBones()[0].rotation, 0);
}

} // namespace
