// A page with physics as a book makes it: each input builds a book of one page whose objects carry bodies
// of every shape kind, whose joints are of every kind, and whose collision and separation triggers run
// physics actions (bodies destroyed, joints added) from inside the step. The page opens on a scene, then
// the rest of the input is a run of physics action maps (every command and control key) run on its
// objects, and of frames; at the end the page is left and the book closed. Numbers are mostly what books
// give, sometimes zero, huge, NaN or infinite, or not numbers at all; tags are few, so that objects share
// them and joints name missing ones. Box2D stops the program on a value it cannot take, so any value that
// gets past the engine's checks shows as a crash.

#include "Support.h"

#include "Engine/Audio/AudioEngine.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Node.h"
#include "Engine/Scene/Scene.h"
#include "Model/Actions/QLActionFactory.h"
#include "Model/Actions/QLActionPhysics.h"
#include "Model/Objects/QLObject.h"
#include "Model/QLBook.h"
#include "Model/QLPage.h"
#include "Runtime/BookManager.h"
#include "Runtime/BookScene.h"
#include "Runtime/PageWatch.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

// Turns the fuzzer's bytes into a book's value maps, opens that book and drives it for up to 64
// steps. The builders, from shape up to object and settings, draw from one shared reader, so the
// order of their calls decides what an input means, and a changed order gives saved inputs another
// meaning. Page puts their maps together in its constructor, and its next() either runs one more
// action or lets frames pass. Past the end of the input the reader gives zeros, so a map begun
// there is still completed.
class Bytes : public fuzz::ByteReader {
public:
    using ByteReader::ByteReader;
    // Mostly stage fractions (0 to 1) and book values (-2 to 2), sometimes a special one or any four
    // bytes as a float.
    float number() {
        // The first byte picks the range: 64 gives 0.5, 128 gives -2, 176 gives 1, and 192 to 203
        // index special. The other 52 of its 256 values go on to anyFloat().
        const std::uint8_t kind = byte();
        if (kind < 128) return static_cast<float>(kind) / 128.0f;
        if (kind < 192) return (static_cast<float>(kind) - 160.0f) / 16.0f;
        if (kind < 204) return special[kind - 192];
        return anyFloat();
    }
    // A number as a book writes it: mostly a float, sometimes an integer, text or a switch.
    Value value() {
        switch (byte() % 16) {
        case 0:
            // Through int8_t, so that negative integers occur: the byte 200 gives -56.
            return Value(static_cast<int>(static_cast<std::int8_t>(byte())));
        case 1:
            return Value(text());
        case 2:
            return Value(flag());
        default:
            return Value(number());
        }
    }
    std::string text() {
        static const char* const texts[] = {"", "1", "-2.5", "nan", "inf", "1e39", "x", "0x10"};
        return texts[byte() % std::size(texts)];
    }
    // Few tags, so that objects share them and joints and commands name missing ones.
    int tag() {
        // 10, 11 and 12 stand twice and so are the commonest. Page::next() takes 0 to mean no
        // object, while -1 is matched like any other tag.
        static constexpr int tags[] = {10, 11, 12, 13, 10, 11, 12, 0, -1};
        return tags[byte() % std::size(tags)];
    }
    ValueMap point() {
        switch (byte() % 8) {
        case 0:
            // One point in eight has the single key xy and one in eight lacks y, so whatever reads
            // points meets missing parts as well as odd numbers.
            return {{"xy", value()}};
        case 1:
            return {{"x", value()}};
        default: {
            Value x = value();
            return {{"x", std::move(x)}, {"y", value()}};
        }
        }
    }
    ValueVector points(int most) {
        ValueVector made(byte() % (most + 1));
        for (Value& each : made)
            each = point();
        return made;
    }

private:
    // number() indexes this with kind - 192, so the length has to agree with its bound of 204. A
    // longer list needs a higher bound, or its tail is not drawn; a shorter one needs a lower
    // bound, or the index runs past the end.
    static constexpr float special[12] = {0.0f,  -0.0f,  1e-7f, 1e-4f,    1e4f,      1e9f,
                                          1e30f, -1e30f, NAN,   INFINITY, -INFINITY, 3.4e38f};
};

// The kinds of value that a key takes.
enum class Kind { Number, Switch, Point, Integer };

struct Key {
    const char* name;
    Kind kind;
};

// Each key that is present gets a value of its kind, or now and then one of another kind.
void fill(Bytes& in, ValueMap& map, const Key* begin, const Key* end) {
    for (const Key* key = begin; key != end; ++key) {
        // A byte that 3 does not divide leaves the key out and costs only itself. For a Number key
        // the bytes 3, 5, 64 mean present, of its own kind, 0.5. Past the input's end the zeros
        // make each key present and take the branch for another kind, where value() gives the
        // integer 0.
        if (in.byte() % 3 != 0) continue;
        if (in.byte() % 32 == 0) {
            map[key->name] = in.value();
            continue;
        }
        switch (key->kind) {
        case Kind::Number:
            map[key->name] = in.number();
            break;
        case Kind::Switch:
            map[key->name] = in.flag();
            break;
        case Kind::Point:
            map[key->name] = in.point();
            break;
        case Kind::Integer:
            // 0 to 4, the same range in which joint() and command() draw user_data, so that a gear
            // joint or a destroy_joint often names a number that some joint has.
            map[key->name] = static_cast<int>(in.byte() % 5);
            break;
        }
    }
}

template <std::size_t N> void fill(Bytes& in, ValueMap& map, const Key (&keys)[N]) {
    fill(in, map, keys, keys + N);
}

// Four of the six draws give a known type. The fifth takes its type from the odd texts and the
// last is an empty map, so that a wrong and a missing type both occur.
ValueMap shape(Bytes& in) {
    switch (in.pick(6)) {
    case 0: {
        static constexpr Key keys[] = {{"radius", Kind::Number}, {"position", Kind::Point}};
        ValueMap made{{"type", "circle"}};
        fill(in, made, keys);
        return made;
    }
    case 1: {
        static constexpr Key keys[] = {{"center", Kind::Point}, {"angle", Kind::Number}};
        ValueMap made{{"type", "polygon"}};
        fill(in, made, keys);
        // The outline comes in one of three forms or, on 3, not at all. A polygon needs three
        // vertices and Box2D's usual limit is eight, so 0 to 10 points reach both sides of both
        // bounds.
        switch (in.pick(4)) {
        case 0:
            made["vertices"] = in.points(10);
            break;
        case 1: {
            const float radius = in.number();
            made["size"] = ValueMap{{"radius", radius}};
            break;
        }
        case 2: {
            static constexpr Key sides[] = {{"width", Kind::Number}, {"height", Kind::Number}};
            ValueMap size;
            fill(in, size, sides);
            made["size"] = size;
            break;
        }
        default:
            break;
        }
        return made;
    }
    case 2: {
        static constexpr Key keys[] = {{"vertex_0", Kind::Point},
                                       {"vertex_1", Kind::Point},
                                       {"vertex_2", Kind::Point},
                                       {"vertex_3", Kind::Point}};
        ValueMap made{{"type", "edge"}};
        fill(in, made, keys);
        return made;
    }
    case 3: {
        ValueMap made{{"type", "chain"}, {"vertices", in.points(9)}};
        if (in.flag()) made["is_loop"] = in.flag();
        return made;
    }
    case 4:
        return {{"type", in.text()}};
    default:
        return {};
    }
}

ValueMap fixture(Bytes& in) {
    static constexpr Key keys[] = {{"density", Kind::Number},
                                   {"friction", Kind::Number},
                                   {"restitution", Kind::Number},
                                   {"is_sensor", Kind::Switch},
                                   {"user_data", Kind::Integer}};
    ValueMap made{{"shape", shape(in)}};
    fill(in, made, keys);
    if (in.flag()) {
        // A byte moved left by 0 to 8 places: 3 moved by 4 gives 48, and the most is 255 << 8 =
        // 65280, which still fits the 16 bits of Box2D's category and mask. group_index goes
        // through int8_t so that both signs occur, from -128 to 127.
        ValueMap filter{{"category_bits", static_cast<int>(in.byte()) << in.pick(9)},
                        {"mask_bits", static_cast<int>(in.byte()) << in.pick(9)},
                        {"group_index", static_cast<int>(static_cast<std::int8_t>(in.byte()))}};
        made["filter"] = filter;
    }
    return made;
}

ValueMap body(Bytes& in) {
    static const char* const types[] = {"static", "dynamic", "kinematic", "dynamic", "wobbly"};
    static constexpr Key keys[] = {{"active", Kind::Switch},          {"allow_sleep", Kind::Switch},
                                   {"awake", Kind::Switch},           {"bullet", Kind::Switch},
                                   {"fixed_rotation", Kind::Switch},  {"angle", Kind::Number},
                                   {"angular_damping", Kind::Number}, {"angular_velocity", Kind::Number},
                                   {"gravity_scale", Kind::Number},   {"linear_damping", Kind::Number},
                                   {"linear_velocity", Kind::Point},  {"position", Kind::Point}};
    ValueMap made{{"type", types[in.pick(static_cast<int>(std::size(types)))]}};
    fill(in, made, keys);
    return made;
}

// A joint map of a kind (now and then of none), with the keys of every kind mixed in now and then.
ValueMap joint(Bytes& in) {
    struct JointKind {
        const char* type;
        std::vector<Key> keys;
    };
    // Eleven kinds. The draw of which goes one past them, and that last number gives a type from
    // the odd texts. The pick(11) further down repeats the count, so a kind added here needs it
    // raised as well; the other uses take the size from the array.
    static const JointKind kinds[] = {
        {"distance",
         {{"length", Kind::Number}, {"frequency", Kind::Number}, {"damping_ratio", Kind::Number}}},
        {"revolute",
         {{"lower_angle", Kind::Number},
          {"upper_angle", Kind::Number},
          {"enable_limit", Kind::Switch},
          {"enable_motor", Kind::Switch},
          {"motor_speed", Kind::Number},
          {"max_motor_torque", Kind::Number},
          {"reference_angle", Kind::Number}}},
        {"prismatic",
         {{"local_axis_a", Kind::Point},
          {"lower_translation", Kind::Number},
          {"upper_translation", Kind::Number},
          {"enable_limit", Kind::Switch},
          {"enable_motor", Kind::Switch},
          {"motor_speed", Kind::Number},
          {"max_motor_force", Kind::Number},
          {"reference_angle", Kind::Number}}},
        {"pulley",
         {{"ground_anchor_a", Kind::Point},
          {"ground_anchor_b", Kind::Point},
          {"length_a", Kind::Number},
          {"length_b", Kind::Number},
          {"ratio", Kind::Number}}},
        {"gear",
         {{"joint_1_user_data", Kind::Integer},
          {"joint_2_user_data", Kind::Integer},
          {"ratio", Kind::Number}}},
        {"mouse",
         {{"target", Kind::Point},
          {"max_force", Kind::Number},
          {"frequency", Kind::Number},
          {"damping_ratio", Kind::Number}}},
        {"wheel",
         {{"local_axis_a", Kind::Point},
          {"enable_motor", Kind::Switch},
          {"motor_speed", Kind::Number},
          {"max_motor_torque", Kind::Number},
          {"frequency", Kind::Number},
          {"damping_ratio", Kind::Number}}},
        {"weld",
         {{"reference_angle", Kind::Number}, {"frequency", Kind::Number}, {"damping_ratio", Kind::Number}}},
        {"rope", {{"max_length", Kind::Number}}},
        {"friction", {{"max_force", Kind::Number}, {"max_torque", Kind::Number}}},
        {"motor",
         {{"linear_offset", Kind::Point},
          {"angle_offset", Kind::Number},
          {"max_force", Kind::Number},
          {"max_torque", Kind::Number},
          {"correction_factor", Kind::Number}}},
    };
    static constexpr Key common[] = {
        {"collide_connected", Kind::Switch}, {"anchor_a", Kind::Point}, {"anchor_b", Kind::Point}};
    const int which = in.pick(static_cast<int>(std::size(kinds)) + 1);
    ValueMap made;
    made["type"] = which < static_cast<int>(std::size(kinds)) ? Value(kinds[which].type) : Value(in.text());
    // Both tags come from the same few, so a joint may name one object twice, an object without a
    // body, or no object at all.
    made["body_a_tag"] = in.tag();
    made["body_b_tag"] = in.tag();
    made["user_data"] = static_cast<int>(in.byte() % 5);
    fill(in, made, common);
    // A named type takes its own keys. Only a type from the odd texts borrows the keys of a picked
    // kind.
    const JointKind& keys = kinds[which < static_cast<int>(std::size(kinds)) ? which : in.pick(11)];
    fill(in, made, keys.keys.data(), keys.keys.data() + keys.keys.size());
    return made;
}

// A physics action map of every command; a control map with any of its keys.
ValueMap command(Bytes& in) {
    ValueMap made{{"type", "physics"}};
    if (in.flag()) made["target_tag"] = in.tag();
    // Two of the eight draws are control, the command with the most keys; the last draw is an
    // action named by one of the odd texts.
    switch (in.pick(8)) {
    case 0:
    case 1: {
        static constexpr Key keys[] = {{"duration", Kind::Number},
                                       {"wake", Kind::Switch},
                                       {"force", Kind::Point},
                                       {"torque", Kind::Number},
                                       {"center", Kind::Switch},
                                       {"point", Kind::Point},
                                       {"absolute", Kind::Switch},
                                       {"max_linear_velocity", Kind::Point},
                                       {"max_angular_velocity", Kind::Number},
                                       {"linear_impulse", Kind::Point},
                                       {"angular_impulse", Kind::Number},
                                       {"delay", Kind::Number}};
        made["action"] = "control";
        // Has to run before the lines below, which replace some of what it wrote. A duration set
        // there is 0 to 7 thirtieths of a second: a byte of 6 gives 0.2 s, which is 12 frames of
        // 1/60 s.
        fill(in, made, keys);
        // A short window mostly, so that it opens and closes within the input's frames.
        if (in.flag()) made["duration"] = static_cast<float>(in.byte() % 8) / 30.0f;
        if (in.flag()) {
            static constexpr Key moves[] = {
                {"absolute", Kind::Switch}, {"position", Kind::Point}, {"angle", Kind::Number}};
            ValueMap transform;
            fill(in, transform, moves);
            made["transform"] = transform;
        }
        if (in.flag()) {
            static constexpr Key moves[] = {
                {"absolute", Kind::Switch}, {"linear", Kind::Point}, {"angular", Kind::Number}};
            ValueMap velocity;
            fill(in, velocity, moves);
            made["velocity"] = velocity;
        }
        if (in.flag()) made["position"] = in.point();
        break;
    }
    case 2:
        made["action"] = "destroy_body";
        // Half of the fades take any number(), the others 0, 0.05, 0.1 or 0.15 s. The longest of
        // these lasts 9 frames, so it can end while the input still has frames to run.
        if (in.flag()) made["fade_out"] = in.flag() ? in.number() : static_cast<float>(in.byte() % 4) / 20.0f;
        break;
    case 3:
        made["action"] = "reset_mass_data";
        break;
    case 4:
        made["action"] = "destroy_joint";
        if (in.byte() % 8) made["user_data"] = static_cast<int>(in.byte() % 5);
        break;
    case 5:
        made["action"] = "add_joint";
        if (in.byte() % 8) made["joint"] = joint(in);
        break;
    case 6: {
        // Names and values are drawn apart, so a property also gets values that suit another, such
        // as dynamic for a density. All the values are text, numbers included, so their parsing is
        // exercised too.
        static const char* const names[] = {"physics_body_type",
                                            "physics_body_reset_mass_data",
                                            "physics_body_set_active",
                                            "physics_body_set_awake",
                                            "physics_body_set_bullet",
                                            "physics_body_set_fixed_rotation",
                                            "physics_body_set_sleeping_allowed",
                                            "physics_body_set_gravity_scale",
                                            "physics_body_set_angular_damping",
                                            "physics_body_set_linear_velocity_x",
                                            "physics_body_set_transform_y",
                                            "physics_body_set_transform_angle",
                                            "fixture_set_density_0",
                                            "fixture_set_friction_1",
                                            "fixture_set_restitution_0",
                                            "fixture_set_filter_set_sensor0",
                                            "fixture_set_filter_data_category_bits0",
                                            "fixture_set_filter_data_mask_bits1",
                                            "fixture_set_filter_data_group_index0"};
        static const char* const values[] = {"dynamic", "static", "kinematic", "0",    "1",
                                             "-3.5",    "nan",    "inf",       "1e30", ""};
        made["action"] = "property";
        made["property"] = names[in.pick(static_cast<int>(std::size(names)))];
        made["value"] = values[in.pick(static_cast<int>(std::size(values)))];
        break;
    }
    default:
        made["action"] = in.text();
        break;
    }
    return made;
}

ValueVector triggers(Bytes& in) {
    ValueVector made;
    for (int count = in.pick(3); count > 0; --count) {
        ValueVector actions;
        for (int each = 1 + in.pick(2); each > 0; --each)
            actions.push_back(command(in));
        const bool collision = in.flag();
        made.push_back(ValueMap{{"type", collision ? "collision" : "separate"},
                                {"trigger_name", collision ? "hit" : "parted"},
                                {"actions", actions}});
    }
    return made;
}

ValueMap object(Bytes& in) {
    ValueMap made{{"type", "image"},
                  {"tag", in.tag()},
                  {"color", "0 0 255"},
                  {"position", ValueMap{{"x", in.number()}, {"y", in.number()}}},
                  {"size", ValueMap{{"width", in.number()}, {"height", in.number()}}},
                  {"triggers", triggers(in)}};
    // About one object in eight has no physics but keeps its triggers. A byte past the end of the
    // input is 0 and leads here, so objects begun there are plain images.
    if (in.byte() % 8 == 0) return made;
    ValueVector fixtures;
    for (int count = 1 + in.pick(3); count > 0; --count)
        fixtures.push_back(fixture(in));
    made["physics"] = ValueMap{{"body", body(in)}, {"fixtures", fixtures}};
    if (in.flag()) made["collision_mask"] = static_cast<int>(in.byte()) << in.pick(9);
    if (in.flag()) made["separation_mask"] = static_cast<int>(in.byte()) << in.pick(9);
    return made;
}

ValueMap settings(Bytes& in) {
    static constexpr Key keys[] = {
        {"allow_sleeping", Kind::Switch},      {"continuous", Kind::Switch},
        {"sub_stepping", Kind::Switch},        {"warm_starting", Kind::Switch},
        {"time_step_factor", Kind::Number},    {"velocity_iterations", Kind::Integer},
        {"position_iterations", Kind::Integer}};
    // Gravity is set for each book, and y is scaled by -10 so that the common draws pull down: 0.5
    // gives -5, while a draw of -2 gives 20 and pulls up. The iteration counts are of kind
    // Integer, so 0 occurs among them.
    ValueMap made{{"enabled", true}, {"gravity", ValueMap{{"x", in.number()}, {"y", -10.0f * in.number()}}}};
    fill(in, made, keys);
    return made;
}

// The page of the input on a scene; the rest of the input runs commands and frames on it.
class Page {
public:
    // Reads the settings, then 2 to 7 objects, then 0 to 5 joints, and leaves the rest of the
    // input to next(). A refused book ends it early with book_ empty; open() is then false and no
    // step runs, but the destructor still does.
    explicit Page(Bytes& in) : in_(in) {
        const ValueMap physics = settings(in);
        ValueVector objects;
        for (int count = 2 + in.pick(6); count > 0; --count)
            objects.push_back(object(in));
        ValueVector joints;
        for (int count = in.pick(6); count > 0; --count)
            joints.push_back(joint(in));
        const ValueMap page{{"objects", objects}, {"joints", joints}};
        book_ = state_.openBook(
            ValueMap{{"title", "Fuzz"}, {"physics", physics}, {"pages", ValueVector{page}}}, "");
        if (!book_) return;
        state_.setBook(book_);
        scene_ = quillon::BookScene::createScene(state_);
        engine::Director::getInstance().runWithScene(scene_);
        engine::Director::getInstance().mainLoop(frame);
    }
    // The pointers are let go here in the body, after the stage is cleared and while state_ is
    // still alive. The Director is asked for only if it exists, since after a refused book the
    // constructor did not get as far as using it.
    ~Page() {
        // The page is left as a turn leaves it, then everything goes.
        if (auto* layer = state_.getBookLayer()) layer->prepareScene();
        if (engine::Director::exists()) engine::Director::getInstance().clearStage();
        quillon::PageWatch::reset();
        actions_.clear();
        scene_.reset();
        book_.reset();
    }
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    // The layer is asked for each time and not kept, so a step that takes it away ends the
    // caller's loop.
    bool open() const { return book_ && state_.getBookLayer(); }

    void next() {
        if (in_.pick(3) == 0) return frames(1 + in_.pick(12));
        // The command's bytes are used up even when the factory gives nothing or an action of
        // another class; such a step does nothing more.
        auto action = std::dynamic_pointer_cast<quillon::QLActionPhysics>(
            quillon::QLActionFactory::createWithValueMap(state_, command(in_)));
        if (!action) return;
        // On the node of an object with the tag, or on none.
        std::shared_ptr<engine::Node> node;
        const int tag = in_.tag();
        // There is no break, so of several objects with the tag the last one's node is used. With
        // 0, or with a tag that no object has, node stays null.
        for (const auto& each : book_->getCurrentPage()->objects) {
            if (each->getTag() == tag && tag != 0) node = each->getNode();
        }
        // node owns a share for the length of the call, so the raw pointer stays valid even if the
        // action takes the node out of the scene.
        action->runAction(state_.getBookLayer(), node.get());
        // Kept so that frames() can go on updating it; only the destructor lets it go.
        actions_.push_back(std::move(action));
    }

private:
    // Each frame first updates the actions run so far and then lets the Director take its step,
    // both by the same 1/60 s. With 64 steps of at most 12 frames, one input costs no more than
    // 768 frames after the opening one.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            for (const auto& action : actions_) {
                if (auto* layer = state_.getBookLayer()) action->updateOnLayer(*layer, frame);
            }
            engine::Director::getInstance().mainLoop(frame);
        }
    }

    static constexpr float frame = 1.0f / 60.0f;
    Bytes& in_;
    quillon::BookManager state_;
    std::shared_ptr<quillon::QLBook> book_;
    std::shared_ptr<engine::Scene> scene_;
    std::vector<std::shared_ptr<quillon::QLActionPhysics>> actions_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    Bytes in(data, size);
    {
        Page page(in);
        for (int commands = 0; page.open() && !in.done() && commands < 64; ++commands)
            page.next();
    }
    // Only after the block has closed, because the page's destructor still uses the Director.
    engine::Director::reset();
    engine::AudioEngine::reset();
    return 0;
}
