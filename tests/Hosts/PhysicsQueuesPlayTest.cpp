// What a book changes in its world while the world cannot take it, played through the player: removals
// that wait for the end of the step find only what they were asked for, however Box2D reuses the memory
// of what went before, and changes asked for inside a contact are applied after the step, in the book's
// order, as the same changes from a tap are.

#include "Hosts/PhysicsPlay.h"

#include <gtest/gtest.h>

#include <string>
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

} // namespace
