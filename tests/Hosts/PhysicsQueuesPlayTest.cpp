// What a book changes in its world while the world cannot take it, played through the player: removals
// that wait for the end of the step find only what they were asked for, however Box2D reuses the memory
// of what went before, and changes asked for inside a contact are applied after the step, in the book's
// order, as the same changes from a tap are.

#include "Hosts/PhysicsPlay.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

using engine::ValueMap;
using engine::ValueVector;
using namespace player_test;

namespace {

class PhysicsQueuesPlay : public PlayerRun {
protected:
    std::vector<std::string> answersOf(const ValueMap& page, const std::string& script, float gravity) {
        const auto book = writeBook("queues", physicsBook({page}, gravity));
        const LeakChecks on;
        last = play(book, "wait-page\n" + script);
        EXPECT_EQ(last.status, 0) << last.err;
        EXPECT_FALSE(last.sanitizerSpoke()) << last.err;
        return answerList(last);
    }
    Result last;
};

ValueMap physicsAction(const char* command, ValueMap keys = {}) {
    keys["type"] = "physics";
    keys["action"] = command;
    return keys;
}

ValueMap adding(ValueVector objects) {
    return {{"type", "add"}, {"additions", ValueMap{{"objects", std::move(objects)}}}};
}

ValueMap removing(int tag) {
    return {{"type", "remove"}, {"removals", ValueMap{{"object_tags", ValueVector{tag}}}}};
}

// One tap queues ball 1's body for removal after the next step, takes ball 1 off the page (its body
// goes then) and adds balls 7 and 8, whose bodies Box2D makes in the memory that ball 1's body had. The
// queued removal finds its body gone and takes no other.
TEST_F(PhysicsQueuesPlay, AQueuedBodyRemovalSparesABodyMadeWhereItsBodyWas) {
    const ValueVector taps{
        physicsAction("destroy_body", {{"target_tag", 1}, {"fade_out", 0.5f}}), removing(1),
        adding({ball(7, "0 255 0", 0.4f, 0.5f, 0.3f), ball(8, "0 255 0", 0.6f, 0.5f, 0.3f)})};
    const ValueMap page =
        pageOf({ball(1, "0 0 255", 0.2f, 0.5f, 0.3f), rectangle(5, "90 90 90", 0.9f, 0.1f, 0.05f, taps)});
    const auto answers =
        answersOf(page,
                  "tap 0.9 0.1\nframes 10\n" + ask(1, "physics_body_type") + ask(7, "physics_body_type") +
                      ask(8, "physics_body_type") + ask(7, "physics_body_linear_velocity_y"),
                  -10.0f);
    ASSERT_EQ(answers.size(), 4u) << last.out;
    EXPECT_EQ(answers[0], "");
    EXPECT_EQ(answers[1], "dynamic");
    EXPECT_EQ(answers[2], "dynamic");
    EXPECT_LT(number(answers[3]), -1.0f) << "and it falls";
}

// Six changes of one list, from a ball's collision with a floor (inside the world's step) and from a tap
// on a ball at rest: static, dynamic, inactive, active, then a velocity of (3, 5) m/s. Either way they act
// in the book's order, and the ball leaves at (3, 5), awake, dynamic and active.
TEST_F(PhysicsQueuesPlay, ChangesFromAContactActInTheBooksOrderAsFromATap) {
    const auto property = [](const char* name, ValueMap::mapped_type value) {
        return physicsAction("property", {{"target_tag", 1}, {"property", name}, {"value", value}});
    };
    const ValueVector changes{property("physics_body_type", "static"),
                              property("physics_body_type", "dynamic"),
                              property("physics_body_set_active", "0"),
                              property("physics_body_set_active", "1"),
                              property("physics_body_set_linear_velocity_x", "3"),
                              property("physics_body_set_linear_velocity_y", "5")};
    const ValueMap floor =
        bodyObject(2, "255 255 255", 0.3f, 0.2f, widths(4.0f), "static", {fixture(shapeOf("polygon"))});
    ValueMap falling =
        ball(1, "0 0 255", 0.3f, 0.6f, 0.3f, {{"restitution", 0}}, {{"linear_velocity", point(0.0f, -0.5f)}});
    falling["triggers"] = ValueVector{ValueMap{{"type", "collision"}, {"actions", changes}}};
    ValueMap tapped = ball(1, "0 0 255", 0.3f, 0.6f, 0.3f);
    tapped["triggers"] = ValueVector{tapTrigger(changes)};
    const std::string read = ask(1, "physics_body_linear_velocity_x") +
                             ask(1, "physics_body_linear_velocity_y") + ask(1, "physics_body_type") +
                             ask(1, "physics_body_is_active");
    for (const auto& [name, page, script] : {std::tuple{"contact", pageOf({floor, falling}), "wait 1\n"},
                                             std::tuple{"tap", pageOf({tapped}), "tap 0.3 0.6\nwait 1\n"}}) {
        SCOPED_TRACE(name);
        const auto answers = answersOf(page, script + read, 0.0f);
        ASSERT_EQ(answers.size(), 4u) << last.out;
        EXPECT_NEAR(number(answers[0]), 3.0f, 1e-3f);
        EXPECT_NEAR(number(answers[1]), 5.0f, 1e-3f);
        EXPECT_EQ(answers[2], "dynamic");
        EXPECT_EQ(answers[3], "1");
    }
}

} // namespace
