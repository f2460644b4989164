/*
 * Tests easing and posing without an AnimationState: Curve::apply by itself, then applyAnimation
 * on small animations built in place. A typical case puts a bone or slot into a known pose,
 * applies one animation at one time with a weight (alpha) and a blend, and compares what is left.
 * Setup blends from the setup pose and restores it before the first key, whereas Replace blends
 * from the current pose and leaves that alone before the first key. A last time of -1 means
 * nothing has been applied yet, which matters to events, and the event list is null where they
 * aren't under test.
 */
#include "AnimationFixture.h"

#include <numeric>

namespace skeleton_test {
namespace {

// The two inner control points of a cubic that runs from (0, 0) to (1, 1). With cx1 = 1/3 and cx2
// = 2/3, x equals the curve's parameter, so expected values can be worked out by hand.
Curve bezier(float cx1, float cy1, float cx2, float cy2) { return {Curve::Kind::Bezier, cx1, cy1, cx2, cy2}; }

TEST(SkeletonCurve, EasesAsItsKindSays) {
    struct Case {
        Curve curve;
        float t, eased;
    };
    // A t outside 0 to 1 is held at the ends, so -1 gives 0 and 2 gives 1. A stepped curve is
    // still 0 at 0.999 and jumps at exactly 1, which keeps a key's value until the next key is
    // reached.
    const Case cases[] = {
        {{}, 0.25f, 0.25f},
        {{}, -1.0f, 0.0f},
        {{}, 2.0f, 1.0f},
        {{Curve::Kind::Stepped}, 0.0f, 0.0f},
        {{Curve::Kind::Stepped}, 0.999f, 0.0f},
        {{Curve::Kind::Stepped}, 1.0f, 1.0f},
        // x runs evenly with these control points, so y is the plain cubic of the parameter: s^3 and
        // 1 - (1 - s)^3.
        {bezier(1.0f / 3, 0.0f, 2.0f / 3, 0.0f), 0.5f, 0.125f},
        {bezier(1.0f / 3, 1.0f, 2.0f / 3, 1.0f), 0.5f, 0.875f},
        // The usual ease in and out, and curves that lean hard on one side (worked out by bisection apart).
        {bezier(0.42f, 0.0f, 0.58f, 1.0f), 0.5f, 0.5f},
        {bezier(0.42f, 0.0f, 0.58f, 1.0f), 0.25f, 0.129162f},
        {bezier(0.25f, 0.1f, 0.25f, 1.0f), 0.1f, 0.094796f},
        {bezier(0.25f, 0.1f, 0.25f, 1.0f), 0.5f, 0.802403f},
        {bezier(0.9f, 0.0f, 1.0f, 0.2f), 0.7f, 0.099484f},
        {bezier(0.9f, 0.0f, 1.0f, 0.2f), 1.0f, 1.0f},
        {bezier(0.9f, 0.0f, 1.0f, 0.2f), 0.0f, 0.0f},
        // Control times outside the span are held within it: here the curve becomes 3s^2 - 2s^3 in both.
        {bezier(-1.0f, 0.0f, 2.0f, 1.0f), 0.3f, 0.3f},
    };
    // The tolerance leaves room for a numeric solution: the parameter where x equals t has to be
    // found before y can be read from it.
    for (const Case& c : cases)
        EXPECT_NEAR(c.curve.apply(c.t), c.eased, 1e-4f)
            << "kind " << static_cast<int>(c.curve.kind) << " at " << c.t;
}

using SlotTimelines = AnimationFixture;

// Bone timelines keyed at 1 s and 3 s of a 4 s animation, in every blend.
class BoneTimelines : public AnimationFixture {
protected:
    // The one or two numbers a bone timeline drives. Rotation uses the first alone, and read()
    // reports 0 for the second so that the same comparison serves every type.
    struct Values {
        float first, second;
    };
    // Shear falls under default here and in write(), so a new bone timeline type would be taken
    // for shear unless both get a case for it.
    Values read(TimelineType type) {
        const Bone& bone = arm();
        switch (type) {
        case TimelineType::Rotate:
            return {bone.rotation, 0.0f};
        case TimelineType::Translate:
            return {bone.x, bone.y};
        case TimelineType::Scale:
            return {bone.scaleX, bone.scaleY};
        default:
            return {bone.shearX, bone.shearY};
        }
    }
    void write(TimelineType type, Values values) {
        Bone& bone = arm();
        switch (type) {
        case TimelineType::Rotate:
            bone.rotation = values.first;
            break;
        case TimelineType::Translate:
            bone.x = values.first, bone.y = values.second;
            break;
        case TimelineType::Scale:
            bone.scaleX = values.first, bone.scaleY = values.second;
            break;
        default:
            bone.shearX = values.first, bone.shearY = values.second;
            break;
        }
    }
};

TEST_F(BoneTimelines, StandAtTheirKeysBetweenAndAroundThem) {
    struct Case {
        TimelineType type;
        float time;
        bool loop;
        float alpha;
        MixBlend blend;
        Values before, after;
    };
    using enum TimelineType;
    // Setup at 2 s and half weight goes from 30 towards 30 + 40 = 70 and lands on 50; Replace from
    // 10 lands on 40. Scale multiplies before it blends: at 9 s the last key gives 2 * 6 = 12 and
    // 1 * 8 = 8, and half way from (2, 1) is (7, 4.5). A looping time of 8 s is a whole multiple
    // of the 4 s duration and must read as the end, 90 degrees; wrapped to 0 it would fall before
    // the first key and give 30.
    constexpr MixBlend setup = MixBlend::Setup, replace = MixBlend::Replace;
    // Setup: rotation 30, position (10, 5), scale (2, 1), shear (4, 0). Rotate keys +20 then +60; the
    // others (2, 4) then (6, 8), added to the setup or, for scale, multiplying it.
    const Case cases[] = {
        {Rotate, 2.0f, false, 1.0f, setup, {0.0f, 0.0f}, {70.0f, 0.0f}},
        {Rotate, 0.5f, false, 1.0f, setup, {99.0f, 0.0f}, {30.0f, 0.0f}},
        {Rotate, 0.5f, false, 1.0f, replace, {99.0f, 0.0f}, {99.0f, 0.0f}},
        {Rotate, 9.0f, false, 1.0f, setup, {0.0f, 0.0f}, {90.0f, 0.0f}},
        {Rotate, 6.0f, true, 1.0f, setup, {0.0f, 0.0f}, {70.0f, 0.0f}},  // 6 s wraps to 2 s
        {Rotate, 4.5f, true, 1.0f, setup, {99.0f, 0.0f}, {30.0f, 0.0f}}, // the wrap lands before the keys
        {Rotate, 8.0f, true, 1.0f, setup, {0.0f, 0.0f}, {90.0f, 0.0f}},  // the end of a loop is its last pose
        {Rotate, 2.0f, false, 0.5f, setup, {0.0f, 0.0f}, {50.0f, 0.0f}},
        {Rotate, 2.0f, false, 0.5f, replace, {10.0f, 0.0f}, {40.0f, 0.0f}},
        {Translate, 2.0f, false, 1.0f, setup, {0.0f, 0.0f}, {14.0f, 11.0f}},
        {Translate, 0.5f, false, 1.0f, setup, {0.0f, 0.0f}, {10.0f, 5.0f}},
        {Translate, 3.5f, false, 0.5f, replace, {0.0f, 0.0f}, {8.0f, 6.5f}},
        {Scale, 2.0f, false, 1.0f, setup, {0.0f, 0.0f}, {8.0f, 6.0f}},
        {Scale, 9.0f, false, 0.5f, setup, {0.0f, 0.0f}, {7.0f, 4.5f}},
        {Scale, 0.5f, false, 1.0f, replace, {3.0f, 3.0f}, {3.0f, 3.0f}},
        {Shear, 1.0f, false, 1.0f, setup, {0.0f, 0.0f}, {6.0f, 4.0f}},
        {Shear, 0.0f, false, 1.0f, setup, {9.0f, 9.0f}, {4.0f, 0.0f}},
        {Shear, 3.0f, true, 1.0f, replace, {0.0f, 0.0f}, {10.0f, 8.0f}},
    };
    for (const Case& c : cases) {
        // Two keys in both cases; keyed() divides the count of values by the count of times to get
        // one number per key for rotation and two for the others.
        const std::vector<float> values =
            c.type == Rotate ? std::vector<float>{20.0f, 60.0f} : std::vector<float>{2.0f, 4.0f, 6.0f, 8.0f};
        const Animation moving = animation("moving", 4.0f, {keyed(c.type, 1, {1.0f, 3.0f}, values)});
        // Starting values such as 99 match neither setup nor a key, so they show whether the apply
        // wrote the bone or left it alone.
        write(c.type, c.before);
        applyAnimation(moving, skeleton, -1.0f, c.time, c.loop, nullptr, c.alpha, c.blend);
        const Values got = read(c.type);
        // All cases share the assertions below, so a failure has to name its own.
        const auto where = testing::Message() << "timeline " << static_cast<int>(c.type) << " at " << c.time
                                              << (c.loop ? " looping" : "") << " alpha " << c.alpha;
        EXPECT_NEAR(got.first, c.after.first, 1e-4f) << where;
        EXPECT_NEAR(got.second, c.after.second, 1e-4f) << where;
    }
}

TEST_F(BoneTimelines, EaseWithTheKeysCurve) {
    // The one curve given belongs to the first key and eases the span from it to the second. At
    // 1.9 s of 2 the step hasn't happened, so the offset is still 0 and the arm stays at 30.
    const Animation stepped =
        animation("stepped", 2.0f,
                  {keyed(TimelineType::Rotate, 1, {0.0f, 2.0f}, {0.0f, 100.0f}, {{Curve::Kind::Stepped}})});
    applyAnimation(stepped, skeleton, -1.0f, 1.9f, false, nullptr, 1.0f, MixBlend::Setup);
    EXPECT_FLOAT_EQ(arm().rotation, 30.0f);
    const Animation eased = animation("eased", 2.0f,
                                      {keyed(TimelineType::Rotate, 1, {0.0f, 2.0f}, {0.0f, 100.0f},
                                             {bezier(1.0f / 3, 0.0f, 2.0f / 3, 0.0f)})});
    // Half way through the span the curve gives 0.5^3 = 0.125, so the offset is 12.5 of 100 and
    // the rotation 30 + 12.5.
    applyAnimation(eased, skeleton, -1.0f, 1.0f, false, nullptr, 1.0f, MixBlend::Setup);
    EXPECT_NEAR(arm().rotation, 42.5f, 1e-3f);
}

TEST_F(BoneTimelines, RotationBlendsTheShorterWay) {
    // From 170 towards -170 (setup 30 less 200) is 20 degrees across 180, not 340 back through 0.
    const Animation turn = animation("turn", 1.0f, {keyed(TimelineType::Rotate, 1, {0.0f}, {-200.0f})});
    arm().rotation = 170.0f;
    // Half of the 20 degrees is added to 170. A plain blend of 170 and -170 would swing the arm to
    // 0.
    applyAnimation(turn, skeleton, -1.0f, 0.0f, false, nullptr, 0.5f, MixBlend::Replace);
    EXPECT_NEAR(arm().rotation, 180.0f, 1e-4f);
}

TEST_F(SlotTimelines, ColourBlendsItsFourComponents) {
    const Animation fade = animation(
        "fade", 2.0f, {keyed(TimelineType::Color, 1, {1.0f, 2.0f}, {0, 0, 0, 0, 1.0f, 1.0f, 1.0f, 0.5f})});
    // Half way between the keys. The colours in this test are fractions that floats hold exactly,
    // so they can be compared with ==.
    applyAnimation(fade, skeleton, -1.0f, 1.5f, false, nullptr, 1.0f, MixBlend::Setup);
    EXPECT_EQ(cloth().color, (engine::Color4F{0.5f, 0.5f, 0.5f, 0.25f}));
    // Past the last key the target stays (1, 1, 1, 0.5). Half weight starts from the colour the
    // apply above left: 0.5 becomes 0.75 and the alpha of 0.25 becomes 0.375.
    applyAnimation(fade, skeleton, -1.0f, 5.0f, false, nullptr, 0.5f, MixBlend::Replace);
    EXPECT_EQ(cloth().color, (engine::Color4F{0.75f, 0.75f, 0.75f, 0.375f}));
    // Before the first key at 1 s, Replace leaves the colour as it was and Setup, below, puts back
    // the slot's own.
    applyAnimation(fade, skeleton, -1.0f, 0.5f, false, nullptr, 1.0f, MixBlend::Replace);
    EXPECT_EQ(cloth().color, (engine::Color4F{0.75f, 0.75f, 0.75f, 0.375f}));
    applyAnimation(fade, skeleton, -1.0f, 0.5f, false, nullptr, 1.0f, MixBlend::Setup);
    EXPECT_EQ(cloth().color, data->slots[1].color);
}

TEST_F(SlotTimelines, AttachmentsSwitchByNameOnceTheyWeighHalf) {
    Timeline shown;
    shown.type = TimelineType::Attachment;
    shown.target = 0;
    shown.keys.times = {1.0f, 2.0f, 3.0f};
    shown.names = {"b", "", "missing"};
    const Animation swap = animation("swap", 3.0f, {shown});
    // Attachments are compared by address, so the pointers expected are looked up in the skeleton
    // itself.
    const Attachment* a = skeleton.getAttachment(0, "a");
    const Attachment* b = skeleton.getAttachment(0, "b");
    struct Case {
        float time, alpha;
        MixBlend blend;
        const Attachment* before;
        const Attachment* after;
    };
    // An attachment can't be shown by half, so alpha acts as a threshold: 0.5 switches and 0.4
    // doesn't. Below it Replace keeps what the slot shows, while Setup goes back to the setup
    // attachment "a" even from "b".
    const Case cases[] = {
        {1.5f, 1.0f, MixBlend::Setup, a, b},       {2.5f, 1.0f, MixBlend::Setup, a, nullptr},
        {9.0f, 1.0f, MixBlend::Setup, a, nullptr}, // a name the skin does not have shows nothing
        {1.5f, 0.5f, MixBlend::Replace, a, b},     {1.5f, 0.4f, MixBlend::Replace, a, a},
        {0.5f, 1.0f, MixBlend::Replace, b, b},     {0.5f, 1.0f, MixBlend::Setup, b, a},
        {1.5f, 0.4f, MixBlend::Setup, b, a},
    };
    for (const Case& c : cases) {
        skeleton.getSlots()[0].setAttachment(c.before);
        applyAnimation(swap, skeleton, -1.0f, c.time, false, nullptr, c.alpha, c.blend);
        EXPECT_EQ(skeleton.getSlots()[0].attachment, c.after) << "at " << c.time << " alpha " << c.alpha;
    }
}

TEST_F(SlotTimelines, DrawOrderFollowsItsKeysAndTheSetupOrderBetween) {
    Timeline order;
    order.type = TimelineType::DrawOrder;
    order.keys.times = {1.0f, 2.0f};
    // A key holds slot indices in drawing order. The empty list of the second key stands for the
    // setup order, as the apply at 2.5 s shows.
    order.drawOrders = {{2, 1, 0}, {}};
    const Animation shuffle = animation("shuffle", 2.0f, {order});
    const std::vector<int> setup{0, 1, 2}, reversed{2, 1, 0};
    applyAnimation(shuffle, skeleton, -1.0f, 1.5f, false, nullptr, 1.0f, MixBlend::Setup);
    EXPECT_EQ(skeleton.getDrawOrder(), reversed);
    // Before the first key Replace has nothing to set, so the reversed order from the apply above
    // remains; the last apply, at the same time but with Setup, restores the setup order.
    applyAnimation(shuffle, skeleton, -1.0f, 0.5f, false, nullptr, 1.0f, MixBlend::Replace);
    EXPECT_EQ(skeleton.getDrawOrder(), reversed);
    applyAnimation(shuffle, skeleton, -1.0f, 2.5f, false, nullptr, 1.0f, MixBlend::Setup);
    EXPECT_EQ(skeleton.getDrawOrder(), setup);
    applyAnimation(shuffle, skeleton, -1.0f, 3.5f, true, nullptr, 1.0f, MixBlend::Replace); // wraps to 1.5
    EXPECT_EQ(skeleton.getDrawOrder(), reversed);
    applyAnimation(shuffle, skeleton, -1.0f, 0.5f, false, nullptr, 1.0f, MixBlend::Setup);
    EXPECT_EQ(skeleton.getDrawOrder(), setup);
}

TEST_F(SlotTimelines, DeformMovesOnlyItsMeshAndMeshesLinkedToIt) {
    // Two keys of six numbers each, an x and a y for the mesh's three vertices. Half way between
    // them the offsets are 1 to 6.
    Timeline bend = keyed(TimelineType::Deform, 1, {0.0f, 2.0f}, {0, 0, 0, 0, 0, 0, 2, 4, 6, 8, 10, 12});
    // The timeline is bound to one attachment and not just to a slot, since offsets made for one
    // mesh don't fit another.
    bend.attachment = skeleton.getAttachment(1, "m");
    const Animation flex = animation("flex", 2.0f, {bend});
    // Taken before the first deform, so that the checks below can tell whether applying one moved
    // or regrew the buffer.
    const float* room = cloth().deform.data();
    const std::size_t capacity = cloth().deform.capacity();

    applyAnimation(flex, skeleton, -1.0f, 1.0f, false, nullptr, 1.0f, MixBlend::Setup);
    EXPECT_EQ(cloth().deform, (std::vector<float>{1, 2, 3, 4, 5, 6}));
    // The full offsets are 2 to 12 and the slot holds 1 to 6, so half weight gives 1.5 for the
    // first number and 9 for the last.
    applyAnimation(flex, skeleton, -1.0f, 2.0f, false, nullptr, 0.5f, MixBlend::Replace);
    EXPECT_EQ(cloth().deform, (std::vector<float>{1.5f, 3, 4.5f, 6, 7.5f, 9}));
    EXPECT_EQ(cloth().deform.data(), room) << "the deform grew out of the room the skeleton reserved";
    EXPECT_EQ(cloth().deform.capacity(), capacity);

    // Its deformParent is "m", so the timeline bound to "m" has to drive it too.
    cloth().setAttachment(skeleton.getAttachment(1, "linked"));
    applyAnimation(flex, skeleton, -1.0f, 2.0f, false, nullptr, 1.0f, MixBlend::Setup);
    EXPECT_EQ(cloth().deform, (std::vector<float>{2, 4, 6, 8, 10, 12}));
    // An empty deform means the mesh keeps its own vertices, so returning to setup clears the list
    // and doesn't fill it with zeros.
    applyAnimation(flex, skeleton, -1.0f, -0.5f, false, nullptr, 1.0f, MixBlend::Setup);
    EXPECT_TRUE(cloth().deform.empty()) << "before its first key, the setup shape";

    // A mesh on the same slot with no deformParent: matching by slot alone would put offsets on
    // it.
    cloth().setAttachment(skeleton.getAttachment(1, "other"));
    applyAnimation(flex, skeleton, -1.0f, 2.0f, false, nullptr, 1.0f, MixBlend::Setup);
    EXPECT_TRUE(cloth().deform.empty());
}

// The times of the events of "beat" (keys at 0, 0.5 and 0.9 s) fired between two track times.
class BeatEvents : public AnimationFixture {
protected:
    // Runs one step of a track from lastTime to time and returns the key times of the events it
    // fired, in the order they came. The events are pointers into the fixture's data, which
    // outlives the call.
    std::vector<float> fired(float lastTime, float time, bool loop) {
        std::vector<const Event*> events;
        applyAnimation(*data->findAnimation("beat"), skeleton, lastTime, time, loop, &events, 1.0f,
                       MixBlend::Setup);
        std::vector<float> times;
        for (const Event* event : events)
            times.push_back(event->time);
        return times;
    }
};

TEST_F(BeatEvents, FireOnceAsTheirTimePasses) {
    using Times = std::vector<float>;
    // A step takes in the keys after lastTime up to and including time. With -1 the key at 0 lies
    // inside the first step, while from 0 to 0.5 it was already fired and just 0.5 is new.
    EXPECT_EQ(fired(-1.0f, 0.0f, false), (Times{0.0f})) << "the first apply fires keys at 0";
    EXPECT_EQ(fired(0.0f, 0.5f, false), (Times{0.5f}));
    EXPECT_EQ(fired(0.5f, 0.6f, false), Times{});
    // Without looping the time is cut at the end of the animation, so the step fires the key at
    // 0.9 and later steps find nothing left.
    EXPECT_EQ(fired(0.6f, 5.0f, false), (Times{0.9f}));
    EXPECT_EQ(fired(5.0f, 6.0f, false), Times{});
    // Wrapped, the step runs from 0.8 to 0.2 of the next loop, so it covers the tail of one loop
    // and the head of the next, in that order.
    EXPECT_EQ(fired(0.8f, 1.2f, true), (Times{0.9f, 0.0f})) << "the end of a loop, then its start";
    EXPECT_EQ(fired(2.6f, 3.4f, true), (Times{0.9f, 0.0f}));
    // A time of exactly 1.0 still counts as the end of the first loop, so the key at 0 waits for
    // the step that goes beyond it. Firing it here as well would double it at each seam.
    EXPECT_EQ(fired(0.95f, 1.0f, true), Times{}) << "the end of a loop belongs to that loop";
    EXPECT_EQ(fired(1.0f, 1.1f, true), (Times{0.0f}));
    // The step is 1.1 s, longer than the 1 s loop. From there on the events come once each in key
    // order, not in the order they were passed, and it makes no difference how many loops the step
    // spans.
    EXPECT_EQ(fired(0.2f, 1.3f, true), (Times{0.0f, 0.5f, 0.9f})) << "a whole loop fires each once";
    EXPECT_EQ(fired(0.2f, 40.0f, true), (Times{0.0f, 0.5f, 0.9f}));
    EXPECT_EQ(fired(-1.0f, 7.3f, true), (Times{0.0f, 0.5f, 0.9f}));
}

} // namespace
} // namespace skeleton_test
