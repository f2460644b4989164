#include "Engine/Render/HeadlessSurface.h"
#include "Engine/Render/Program.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/Render/TextureCache.h"
#include "Engine/Skeleton/MadeData.h"
#include "Engine/Skeleton/SkeletonNode.h"
#include "Input/TapGestureRecognizer.h"
#include "TouchStage.h"

#include "support/Pictures.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using engine::Vec2;

namespace {

// Touches on a stage that draws, so that a skeleton has drawn its pose before it is touched.
class SkeletonTaps : public inputtest::TouchStage {
protected:
    void SetUp() override {
        surface = engine::HeadlessSurface::create(400, 400);
        ASSERT_TRUE(surface);
        engine::Director::getInstance().setDesignResolutionSize(400, 400);
        engine::Director::getInstance().setSurface(surface);
        TouchStage::SetUp();
    }
    void TearDown() override {
        TouchStage::TearDown();
        engine::TextureCache::getInstance().removeAllTextures();
        engine::ProgramCache::getInstance().purge();
        surface.reset();
    }
    std::shared_ptr<engine::HeadlessSurface> surface;
};

// A skeleton's picture lies around its root, not above and right of it as a sprite's does: a tap counts
// where the skeleton drew.
TEST_F(SkeletonTaps, ATapCountsWhereTheSkeletonDrew) {
    made::Data data;
    data.bone("root");
    data.bone("arm", 0, -30, 10);
    data.slot("hand", 1, "hand");
    data.region(0, "hand", 0, 0, 20, 10).region.page =
        engine::Texture2D::create(pictures::solidImage(4, 4, pictures::white));
    auto skeleton = engine::SkeletonNode::create(data.share());
    skeleton->setPosition(100, 100);
    scene->addChild(skeleton);
    std::vector<Vec2> reports;
    auto recognizer = quillon::TapGestureRecognizer::create();
    recognizer->setTarget([&](quillon::Gesture* gesture, quillon::GestureRecognizer*) {
        reports.push_back(gesture->location);
    });
    skeleton->addChild(recognizer);
    frame();

    // The hand spans 60..80 across and 105..115 up.
    tap({70, 110});
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], Vec2(70, 110));
    tap({105, 110});
    tap({70, 100});
    EXPECT_EQ(reports.size(), 1u);
}

} // namespace
