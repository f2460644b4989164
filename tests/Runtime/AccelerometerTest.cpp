// The device's accelerometer across the pages of a book: a tilt trigger switches it on as its page is
// placed, and leaving the page switches it off again, telling the host.

#include "NavigationStage.h"

#include "Engine/Scene/EventDispatcher.h"
#include "Engine/Services/Device.h"

using namespace navigationtest;

namespace {

class Accelerometer : public BookStage {
protected:
    void SetUp() override {
        BookStage::SetUp();
        engine::Device::setAccelerometerEnabled(false);
    }
    void TearDown() override {
        engine::Device::setAccelerometerEnabled(false);
        engine::Device::setHost({});
        BookStage::TearDown();
    }

    // The first page tilts; its buttons turn to the second page, which does not, or close the book.
    void openTiltingBook() {
        ValueMap tilting = rectangle(2, "0 200 0", {0.5f, 0.5f}, {0.2f, 0.2f});
        tilting["triggers"] = ValueVector{ValueMap{{"type", "tilt"}, {"actions", ValueVector{}}}};
        const ValueVector firstObjects{tilting, button(3, {0.1f, 0.1f}, {global("next")}),
                                       button(4, {0.3f, 0.1f}, {global("close")})};
        open(ValueMap{{"pages", ValueVector{page("one", "0 0 0", firstObjects), page("two", "0 0 90")}}});
    }
    // What the host is told from now on.
    void hearSwitch() {
        engine::Device::setHost({{}, [this](bool enabled) { told.push_back(enabled); }});
    }

    std::vector<bool> told;
};

TEST_F(Accelerometer, LeavingAPageSwitchesItOffAndTellsTheHost) {
    struct Case {
        const char* left;
        engine::Vec2 button;
    };
    for (const Case& c : {Case{"for the next page", {0.1f, 0.1f}}, Case{"by closing", {0.3f, 0.1f}}}) {
        SCOPED_TRACE(c.left);
        engine::Device::setHost({});
        openTiltingBook();
        ASSERT_TRUE(engine::Device::isAccelerometerEnabled()) << "the tilt trigger switched it on";
        told.clear();
        hearSwitch();
        press(c.button);
        frames(30);
        EXPECT_FALSE(engine::Device::isAccelerometerEnabled());
        EXPECT_EQ(told, std::vector<bool>{false});
    }
}

// A host that does not allow the accelerometer keeps its sensor to itself: the page leaves it as it is.
TEST_F(Accelerometer, WithoutTheHostsLeaveTheSwitchIsLeftAlone) {
    openTiltingBook();
    state().setSupportsAccelerometer(false);
    hearSwitch();
    press({0.1f, 0.1f});
    ASSERT_TRUE(waitForNewPage());
    EXPECT_TRUE(engine::Device::isAccelerometerEnabled());
    EXPECT_TRUE(told.empty());
}

} // namespace
