/*
 * Checks how a frame animation names its frames, reads its keys and declines to run. The tests
 * start from one complete set of sprite sheet keys and add or take away what a case needs. They
 * then look at the action's getters, or at the node's running actions and the layer's children to
 * see that nothing was started.
 */
#include "KindStage.h"

#include "Model/Actions/QLActionFrameAnimation.h"

#include <memory>
#include <string>

using engine::ValueMap;
using quillon::QLActionFrameAnimation;

namespace {

class FrameAnimation : public kindtest::KindStage {
protected:
    // The sheet's keys are written over those passed in, so a caller can add keys but not replace
    // these.
    static ValueMap sheetKeys(ValueMap keys = {}) {
        keys["type"] = "frame_animation";
        keys["batch_image"] = "walk.png";
        keys["batch_plist"] = "walk.plist";
        keys["frame_name_template"] = "walk_";
        keys["frame_name_extension"] = ".png";
        return keys;
    }
};

TEST_F(FrameAnimation, FrameNamesTakeAtLeastTwoDigits) {
    // The sign counts as one of the two digits: -3 is already two characters wide and gets no
    // zero, while 1 becomes 01.
    const struct {
        long long index;
        const char* name;
    } cases[] = {{1, "walk_01.png"},
                 {0, "walk_00.png"},
                 {12, "walk_12.png"},
                 {123, "walk_123.png"},
                 {-3, "walk_-3.png"}};
    for (const auto& c : cases)
        EXPECT_EQ(QLActionFrameAnimation::frameName("walk_", c.index, ".png"), c.name) << c.index;
}

TEST_F(FrameAnimation, KeysAreReadOnceWithTheirDefaults) {
    const auto made = std::dynamic_pointer_cast<QLActionFrameAnimation>(make(sheetKeys({{"end_index", 4}})));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getBatchPlist(), "walk.plist");
    EXPECT_EQ(made->getFrameStartIndex(), 1);
    EXPECT_EQ(made->getFrameEndIndex(), 4);
    EXPECT_EQ(made->getLoops(), 1);
    // Set up again, it loops for ever and names nothing, so that it builds nothing.
    made->cleanup();
    // The default is -1, while reading a map without the key gave 1 above, so a made action and a
    // cleaned one differ here.
    EXPECT_EQ(made->getLoops(), -1);
    EXPECT_EQ(made->getFrameEndIndex(), 1);
    EXPECT_EQ(made->getBatchPlist(), "");
    made->runAction(bookLayer.get(), node.get());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(FrameAnimation, NothingRunsWithoutItsNamesANodeOrWithinTheLimit) {
    // Taken before the runs, to show at the end that none of them added a child to the layer.
    const std::size_t children = bookLayer->getChildrenCount();
    ValueMap unnamed = sheetKeys();
    unnamed.erase("frame_name_extension");
    run(unnamed);
    make(sheetKeys())->runAction(nullptr, nullptr);
    make(sheetKeys())->runAction(bookLayer.get(), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    // More frames than one animation may name: told, and not a single name is looked up.
    run(sheetKeys({{"start_index", -5000}, {"end_index", 5001}}));
    // From -5000 to 5001 there are 10002 frames with both ends counted, just over the limit of
    // 10000.
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(loggedLines("more than the 10000 of one animation"), 1);
    EXPECT_EQ(bookLayer->getChildrenCount(), children);
}

} // namespace
