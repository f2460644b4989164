/*
 * Reads well-formed skeleton texts and checks every kind of value the reader derives from them:
 * bones, slots, skins, mesh geometry, uvs on the atlas page, animation keys and events. Most tests
 * wrap a fragment of JSON in the same two bones and two slots, read it through the Reading fixture
 * and look up the result with helpers that record a failure and return an empty object when
 * something is missing. Region corners run as a parameterised table. Several tests read at scale
 * 2, which shows which numbers are lengths and which are not.
 */
#include "SkeletonReading.h"

#include "Engine/Core/Log.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using namespace engine;
using namespace engine::skeleton;

namespace {

// One page of 256 x 128: a square, a region stripped of whitespace, one packed turned, and two for meshes.
const std::string pageText = "page.png\n"
                             "size: 256,128\n"
                             "square\n  xy: 0, 0\n  size: 32, 32\n"
                             "trimmed\n  xy: 40, 0\n  size: 20, 10\n  orig: 40, 30\n  offset: 5, 8\n"
                             "turned\n  rotate: true\n  xy: 100, 0\n  size: 30, 10\n"
                             "skin\n  xy: 0, 64\n  size: 64, 64\n"
                             "patch\n  xy: 128, 64\n  size: 64, 64\n";

// A skeleton of two bones and two slots around `rest`, which adds skins, events or animations.
std::string skeletonWith(const std::string& rest) {
    // `rest` may be empty, as its comma is written only along with it. Bones and slots are later
    // checked by index: root 0 and arm 1, front 0 and back 1. The arm's x and length are there for
    // the scale test.
    return R"({"skeleton": {"width": 32},
        "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 10, "length": 20}],
        "slots": [{"name": "front", "bone": "root", "attachment": "square"},
                  {"name": "back", "bone": "arm"}])" +
           (rest.empty() ? "" : ", " + rest) + "}";
}

// A mesh of four vertices on the "skin" region, the quad split in two.
const std::string quadMesh = R"("type": "mesh", "path": "skin", "uvs": [0, 1, 1, 1, 1, 0, 0, 0],
    "triangles": [0, 1, 2, 2, 3, 0], "vertices": [0, 0, 10, 0, 10, 10, 0, 10], "hull": 4)";

class Reading : public ::testing::Test {
protected:
    // A function that returns a value cannot use ASSERT, so a failed read is only recorded here.
    // Each test therefore asserts result.data again before it follows the pointer.
    ReadResult read(const std::string& text, float scale = 1.0f) {
        const ReadResult result = readSkeletonJson(text, *atlas, scale);
        EXPECT_TRUE(result.data) << result.error;
        return result;
    }
    // Made anew for each test, so a test may replace it with another atlas before it reads.
    std::unique_ptr<Atlas> atlas = skeletons::atlasOf(pageText);
};

// Finds an attachment by skin, slot and name. The reference points into `data`, so the ReadResult
// must outlive it.
const Attachment& attachmentOf(const SkeletonData& data, const std::string& skin, const std::string& slot,
                               const std::string& name) {
    const Skin* found = data.findSkin(skin);
    // Static because a reference to it is returned. With it a failed lookup is reported and the
    // test goes on with an empty attachment instead of following a null pointer.
    static const Attachment none;
    // The comma operator records the failure first and then yields `none` as the value to return.
    if (!found) return ADD_FAILURE() << "no skin " << skin, none;
    const Attachment* attachment = found->find(data.findSlot(slot), name);
    if (!attachment) return ADD_FAILURE() << "no attachment " << name, none;
    return *attachment;
}

// The size is asserted first so that the loop cannot index past the shorter list. That assertion
// leaves only this helper; the calling test carries on.
void expectFloats(const std::vector<float>& actual, const std::vector<float>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-4f) << "at " << i;
}

// Gives the first timeline of the type, so it suits animations with one of each kind. Where two
// deforms stand side by side, the test walks the timelines itself.
const Timeline& timelineOf(const Animation& animation, TimelineType type) {
    for (const Timeline& timeline : animation.timelines)
        if (timeline.type == type) return timeline;
    static const Timeline none;
    return ADD_FAILURE() << "no such timeline", none;
}

} // namespace

TEST_F(Reading, TheTestSkeletonStandsAsWritten) {
    // The fixture's own atlas does not belong to this skeleton, so it is replaced before the read
    // looks up any region.
    atlas = skeletons::atlasOf(test::readFile(skeletons::fixture("boy.atlas")));
    const ReadResult result = read(test::readFile(skeletons::fixture("boy.json")));
    ASSERT_TRUE(result.data);
    const SkeletonData& data = *result.data;
    EXPECT_FLOAT_EQ(data.height, 48.0f);
    ASSERT_EQ(data.bones.size(), 4u);
    EXPECT_EQ(data.bones[2].parent, 1);
    EXPECT_FLOAT_EQ(data.bones[2].y, 32.0f);
    EXPECT_EQ(data.bones[3].parent, 0);
    ASSERT_EQ(data.slots.size(), 3u);
    EXPECT_EQ(data.slots[2].bone, 2);
    EXPECT_EQ(data.slots[1].attachment, "cape");
    EXPECT_EQ(data.slots[0].blend, BlendMode::Normal);
    // Both must be the same object inside the skeleton's data, not an equal copy.
    ASSERT_EQ(data.defaultSkin, data.findSkin("default"));

    const Attachment& body = attachmentOf(data, "default", "body", "body");
    EXPECT_EQ(body.vertexCount, 4u);
    expectFloats({std::begin(body.offsets), std::end(body.offsets)}, {-8, 0, 8, 0, -8, 32, 8, 32});
    EXPECT_EQ(attachmentOf(data, "blue", "head", "head").path, "head-blue");

    // Its left side held by the body alone, its right side half by the body and half by the tail.
    const Attachment& cape = attachmentOf(data, "default", "cape", "cape");
    EXPECT_TRUE(cape.weighted);
    EXPECT_EQ(cape.vertexCount, 4u);
    // Runs of a bone count followed by that many bone indices, one run for each vertex: 1 bone
    // (1), 2 bones (1, 3), 2 bones (1, 3), 1 bone (1). A reader of this list has to step by the
    // counts, as the runs differ in length.
    EXPECT_EQ(cape.weightBones, (std::vector<int>{1, 1, 2, 1, 3, 2, 1, 3, 1, 1}));
    // Three numbers for each bone named above, x, y and weight, with the position relative to that
    // bone. Six weights make 18 numbers. The second vertex is (24, 0) seen from bone 1 and (8, 0)
    // seen from bone 3, half from each.
    expectFloats(cape.weightValues, {8, 0, 1, 24, 0, 0.5f, 8, 0, 0.5f, 24, 16, 0.5f, 8, 16, 0.5f, 8, 16, 1});
    // The cape region's bottom left, 16 across and 32 down the 64 x 64 page.
    expectFloats({cape.uvs.begin(), cape.uvs.begin() + 2}, {0.25f, 0.5f});
    EXPECT_EQ(cape.triangles, (std::vector<std::uint16_t>{0, 1, 2, 2, 3, 0}));
    // The file counts the hull in vertices, the data in numbers: 4 vertices are 8 numbers.
    EXPECT_EQ(cape.hullLength, 8);
    // The sum over the slots of the largest attachment each can show: three slots of 4 vertices
    // make 12. The blue head adds nothing, since it would stand in the same slot as the default
    // one.
    EXPECT_EQ(data.maxVertices, 12u);

    ASSERT_EQ(data.events.size(), 1u);
    EXPECT_EQ(data.events[0].intValue, 1);
    EXPECT_EQ(data.events[0].stringValue, "eye");
    const Animation* nod = data.findAnimation("nod");
    ASSERT_TRUE(nod);
    EXPECT_FLOAT_EQ(nod->duration, 1.0f);
    const Timeline& blink = timelineOf(*nod, TimelineType::Event);
    ASSERT_EQ(blink.events.size(), 1u);
    // The key points at the skeleton's own event, so the event data has to stay in place as long
    // as the animation is used.
    EXPECT_EQ(blink.events[0].data, &data.events[0]);
    EXPECT_FLOAT_EQ(blink.events[0].time, 0.5f);
    EXPECT_EQ(blink.events[0].stringValue, "eye");
    const Timeline& swap = timelineOf(*data.findAnimation("swap"), TimelineType::Attachment);
    EXPECT_EQ(swap.names, (std::vector<std::string>{"head", "", "head"}));
    EXPECT_EQ(swap.target, 2);
}

TEST_F(Reading, SkinsAsAMapBefore38) {
    // The skins form a map from skin name to slots here, where the newer form is a list of maps
    // with "name" and "attachments". Both must end up as the same data.
    const ReadResult result = read(skeletonWith(R"("skins": {
        "default": {"front": {"square": {"width": 32, "height": 32}}},
        "red": {"front": {"square": {"path": "trimmed", "width": 40, "height": 30}},
                "back": {"cape": {"type": "boundingbox", "vertexCount": 2, "vertices": [0, 0, 1, 1]}}}})"));
    ASSERT_TRUE(result.data);
    const SkeletonData& data = *result.data;
    ASSERT_EQ(data.skins.size(), 2u);
    EXPECT_EQ(data.defaultSkin, data.findSkin("default"));
    // The attachment keeps its key "square" as its name, and "path" only chooses another region.
    // That lets two skins answer to the same name with different pictures.
    EXPECT_EQ(attachmentOf(data, "red", "front", "square").path, "trimmed");
    // Kinds that draw nothing need no region and hold no vertices.
    const Attachment& box = attachmentOf(data, "red", "back", "cape");
    EXPECT_EQ(box.type, AttachmentType::Other);
    EXPECT_EQ(box.vertexCount, 0u);
    // Front counts 4 although two skins fill it, and the bounding box in back counts 0.
    EXPECT_EQ(data.maxVertices, 4u);
}

// Corners of region attachments (bottom left, bottom right, top left, top right in bone space).
struct RegionCase {
    const char* name;
    // The fields inside the attachment's braces. It may be empty, as nothing else stands between
    // them.
    std::string attachment;
    float scale;
    std::vector<float> corners;
};

std::ostream& operator<<(std::ostream& out, const RegionCase& c) { return out << c.name; }

class RegionCorners : public ::testing::TestWithParam<RegionCase> {};

// Each case goes in as "square" on the slot front, and its "path", if given, picks the region.
TEST_P(RegionCorners, PlaceThePackedPixels) {
    auto atlas = skeletons::atlasOf(pageText);
    const ReadResult result = readSkeletonJson(
        skeletonWith(R"("skins": [{"name": "default", "attachments": {"front": {"square": {)" +
                     GetParam().attachment + "}}}}]"),
        *atlas, GetParam().scale);
    ASSERT_TRUE(result.data) << result.error;
    const Attachment& square = attachmentOf(*result.data, "default", "front", "square");
    expectFloats({std::begin(square.offsets), std::end(square.offsets)}, GetParam().corners);
}

// Whitespace, traced: 40 x 30 centred on the bone starts at (-20, -15); the packed pixels begin 5
// right and 8 up, at (-15, -7), and end at (5, 3). Stretched to 80 x 60, all of it doubles, and
// scaleY 0.5 takes the height back. Turned by 90 degrees, (x, y) becomes (-y, x), so the bottom
// left (-15, -7) lands on (7, -15). Scaled adds x before the scale: (-15 + 1) * 2 = -28.
INSTANTIATE_TEST_SUITE_P(
    Reading, RegionCorners,
    ::testing::Values(
        RegionCase{"Centred", R"("width": 32, "height": 32)", 1, {-16, -16, 16, -16, -16, 16, 16, 16}},
        RegionCase{"DefaultSize", "", 1, {-16, -16, 16, -16, -16, 16, 16, 16}},
        RegionCase{"Placed",
                   R"("x": 5, "y": -3, "width": 32, "height": 32)",
                   1,
                   {-11, -19, 21, -19, -11, 13, 21, 13}},
        // 40 x 30 originally, 20 x 10 packed 5 from the left and 8 from the bottom.
        RegionCase{"Whitespace",
                   R"("path": "trimmed", "width": 40, "height": 30)",
                   1,
                   {-15, -7, 5, -7, -15, 3, 5, 3}},
        RegionCase{"WhitespaceStretched",
                   R"("path": "trimmed", "width": 80, "height": 60, "scaleY": 0.5)",
                   1,
                   {-30, -7, 10, -7, -30, 3, 10, 3}},
        RegionCase{"Turned",
                   R"("path": "trimmed", "width": 40, "height": 30, "rotation": 90)",
                   1,
                   {7, -15, 7, 5, -3, -15, -3, 5}},
        RegionCase{"Scaled",
                   R"("path": "trimmed", "x": 1, "width": 40, "height": 30)",
                   2,
                   {-28, -14, 12, -14, -28, 6, 12, 6}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Reading, AnUnweightedMeshTakesItsUvsFromThePage) {
    const ReadResult result =
        read(skeletonWith(R"("skins": [{"name": "default", "attachments": {"back": {"quad": {)" + quadMesh +
                          R"(, "width": 64, "height": 64}}}}])"),
             2.0f);
    ASSERT_TRUE(result.data);
    const Attachment& quad = attachmentOf(*result.data, "default", "back", "quad");
    EXPECT_EQ(quad.type, AttachmentType::Mesh);
    EXPECT_FALSE(quad.weighted);
    EXPECT_EQ(quad.vertexCount, 4u);
    // There are as many vertex numbers as uvs, which marks the mesh as unweighted. The scale of 2
    // doubles the positions, while the uvs below depend on the page alone.
    expectFloats(quad.vertices, {0, 0, 20, 0, 20, 20, 0, 20});
    // The "skin" region spans 0..0.25 across and 0.5..1 down the page.
    expectFloats(quad.uvs, {0, 1, 0.25f, 1, 0.25f, 0.5f, 0, 0.5f});
    // A mesh's written width is a length as well, so 64 becomes 128.
    EXPECT_FLOAT_EQ(quad.width, 128.0f);
    EXPECT_EQ(quad.deformParent, nullptr);
    EXPECT_EQ(result.data->maxVertices, 4u);
}

TEST_F(Reading, AMeshOnATurnedRegionTurnsItsUvs) {
    // Two opposite corners are enough to fix the mapping, so the mesh has two vertices and no
    // triangles. Being turned, the region covers 10 pixels across and 30 down on the page, from x
    // 100 to 110 and y 0 to 30.
    const ReadResult result = read(skeletonWith(
        R"("skins": [{"name": "default", "attachments": {"back": {"quad": {"type": "mesh", "path": "turned",
            "uvs": [0, 0, 1, 1], "triangles": [], "vertices": [0, 0, 1, 1]}}}}])"));
    ASSERT_TRUE(result.data);
    // 30 x 10 packed turned counter-clockwise: its top left lies at the packed pixels' bottom left, its
    // bottom right at their top right.
    expectFloats(attachmentOf(*result.data, "default", "back", "quad").uvs,
                 {100 / 256.0f, 30 / 128.0f, 110 / 256.0f, 0});
}

TEST_F(Reading, ALinkedMeshTakesItsParentsGeometryAndItsOwnRegion) {
    // Three ways to link. "quad" names no skin and finds its parent in the default one, "still"
    // names that skin and refuses its deforms, and "second" has as its parent the linked "quad" of
    // its own skin.
    const ReadResult result = read(skeletonWith(R"("skins": [
        {"name": "default", "attachments": {"back": {"quad": {)" +
                                                quadMesh + R"(}}}},
        {"name": "spots", "attachments": {"back": {
            "quad": {"type": "linkedmesh", "path": "patch", "parent": "quad"},
            "still": {"type": "linkedmesh", "path": "patch", "parent": "quad", "skin": "default", "deform": false},
            "second": {"type": "linkedmesh", "path": "skin", "parent": "quad", "skin": "spots"}}}}])"));
    ASSERT_TRUE(result.data);
    const Attachment& parent = attachmentOf(*result.data, "default", "back", "quad");
    const Attachment& linked = attachmentOf(*result.data, "spots", "back", "quad");
    EXPECT_EQ(linked.type, AttachmentType::Mesh);
    EXPECT_EQ(linked.vertices, parent.vertices);
    EXPECT_EQ(linked.triangles, parent.triangles);
    EXPECT_EQ(linked.hullLength, 8);
    // The "patch" region: 0.5..0.75 across, 0.5..1 down.
    expectFloats(linked.uvs, {0.5f, 1, 0.75f, 1, 0.75f, 0.5f, 0.5f, 0.5f});
    // Compared by address: the link refers to the parent attachment itself, which must therefore
    // stay where it is while the link is in use.
    EXPECT_EQ(linked.deformParent, &parent);
    EXPECT_EQ(attachmentOf(*result.data, "spots", "back", "still").deformParent, nullptr);
    // Linked to a linked mesh: its deform keys are still the first parent's.
    const Attachment& second = attachmentOf(*result.data, "spots", "back", "second");
    EXPECT_EQ(second.deformParent, &parent);
    // "second" lies on the "skin" region as the first parent does, so the uvs must agree. They are
    // worked out from the fractions in the file; starting from the page uvs of its direct parent,
    // which lies on "patch", would give others.
    expectFloats(second.uvs, parent.uvs);
    // The largest of the slot's attachments in any skin.
    EXPECT_EQ(result.data->maxVertices, 4u);
}

TEST_F(Reading, CurvesInTheirThreeForms) {
    // A list gives all four control numbers, a plain number gives the first with "c2" to "c4"
    // beside it, and "stepped" holds the value. The last key has neither a curve nor an angle, so
    // it shows both defaults: linear and 0.
    const ReadResult result = read(skeletonWith(R"("animations": {"turn": {"bones": {"arm": {"rotate": [
        {"time": 0, "angle": 10, "curve": [0.1, 0.2, 0.3, 0.4]},
        {"time": 0.5, "angle": 20, "curve": 0.5, "c2": 0.6, "c4": 0.8},
        {"time": 1, "angle": 30, "curve": "stepped"},
        {"time": 2}]}}}})"));
    ASSERT_TRUE(result.data);
    const Animation& turn = result.data->animations.at(0);
    EXPECT_FLOAT_EQ(turn.duration, 2.0f);
    const Keys& keys = timelineOf(turn, TimelineType::Rotate).keys;
    EXPECT_EQ(keys.width, 1);
    expectFloats(keys.times, {0, 0.5f, 1, 2});
    expectFloats(keys.values, {10, 20, 30, 0});
    // There is one curve for each key, the last included, so curves and times share their indices.
    ASSERT_EQ(keys.curves.size(), 4u);
    // Checks the kind and the control points of a Bezier curve. The stepped and linear keys below
    // are checked by kind alone.
    const auto expectCurve = [](const Curve& curve, Curve::Kind kind, std::vector<float> points) {
        EXPECT_EQ(curve.kind, kind);
        expectFloats({curve.cx1, curve.cy1, curve.cx2, curve.cy2}, points);
    };
    expectCurve(keys.curves[0], Curve::Kind::Bezier, {0.1f, 0.2f, 0.3f, 0.4f});
    // "c3" left out: 1, as for a linear end.
    expectCurve(keys.curves[1], Curve::Kind::Bezier, {0.5f, 0.6f, 1, 0.8f});
    EXPECT_EQ(keys.curves[2].kind, Curve::Kind::Stepped);
    EXPECT_EQ(keys.curves[3].kind, Curve::Kind::Linear);
}

TEST_F(Reading, BoneAndSlotKeysWithTheirDefaultsAndScale) {
    // Each key leaves something out. A missing x or y is 0 for translate and shear but 1 for
    // scale, a missing time is 0 and a missing colour is opaque white.
    const ReadResult result = read(skeletonWith(R"("animations": {"move": {
        "bones": {"arm": {"translate": [{"time": 1, "x": 3}], "scale": [{"time": 2, "y": 3}],
                          "shear": [{"x": 4}]}},
        "slots": {"front": {"color": [{"time": 0.25, "color": "ff000080"}, {"time": 0}]}}}})"),
                                   2.0f);
    ASSERT_TRUE(result.data);
    const Animation& move = result.data->animations.at(0);
    // The longest timeline decides: the scale key at 2 outlasts the translate key at 1 and the
    // colour at 0.25.
    EXPECT_FLOAT_EQ(move.duration, 2.0f);
    // Positions are lengths; scales and shears are not.
    expectFloats(timelineOf(move, TimelineType::Translate).keys.values, {6, 0});
    expectFloats(timelineOf(move, TimelineType::Scale).keys.values, {1, 3});
    expectFloats(timelineOf(move, TimelineType::Shear).keys.values, {4, 0});
    const Timeline& colour = timelineOf(move, TimelineType::Color);
    EXPECT_EQ(colour.target, 0);
    EXPECT_EQ(colour.keys.width, 4);
    // Written out of order, the keys are put in time order with their colours.
    expectFloats(colour.keys.times, {0, 0.25f});
    // Four numbers for each key, red, green, blue and alpha. The white key at 0 comes first, then
    // ff000080, whose alpha 80 is 128 of 255.
    expectFloats(colour.keys.values, {1, 1, 1, 1, 1, 0, 0, 128 / 255.0f});
    EXPECT_FLOAT_EQ(result.data->bones[1].x, 20.0f);
    EXPECT_FLOAT_EQ(result.data->bones[1].length, 40.0f);
}

TEST_F(Reading, DeformKeysPlaceTheirVerticesAtTheirOffset) {
    // "ffd" is accepted as another name for "deform". "quad" is unweighted with four vertices;
    // "held" has two weighted vertices, the first on two bones and the second on one.
    const ReadResult result = read(skeletonWith(R"("skins": [{"name": "default", "attachments": {"back": {
            "quad": {)" + quadMesh + R"(},
            "held": {"type": "mesh", "path": "skin", "uvs": [0, 0, 1, 1], "triangles": [],
                     "vertices": [2, 0, 1, 1, 0.5, 1, 2, 2, 0.5, 1, 1, 3, 3, 1]}}}}],
        "animations": {"bend": {"ffd": {"default": {"back": {
            "quad": [{"time": 0}, {"time": 1, "offset": 3, "vertices": [1, 2, 3]}],
            "held": [{"vertices": [1, 1, 1, 1, 1, 1]}]}}}}})"),
                                   2.0f);
    ASSERT_TRUE(result.data);
    const Animation& bend = result.data->animations.at(0);
    ASSERT_EQ(bend.timelines.size(), 2u);
    for (const Timeline& timeline : bend.timelines) {
        ASSERT_TRUE(timeline.attachment);
        EXPECT_EQ(timeline.target, 1);
        // The order of the two timelines is left open, so each is recognised by its attachment's
        // name.
        if (timeline.attachment->name == "quad") {
            EXPECT_EQ(timeline.keys.width, 8);
            // Each key holds the mesh's full 8 numbers. The first gives none and is all 0; the
            // second puts 1, 2, 3 at places 3 to 5, doubled by the scale to 2, 4, 6, with 0 around
            // them.
            expectFloats(timeline.keys.values, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 4, 6, 0, 0});
        } else {
            // Three bone weights, two numbers each.
            EXPECT_TRUE(timeline.attachment->weighted);
            // A weighted mesh is deformed for each weight instead of each vertex, as every bone
            // has its own position for the vertex: 2 + 1 weights, two numbers each, make 6.
            EXPECT_EQ(timeline.keys.width, 6);
            expectFloats(timeline.keys.values, {2, 2, 2, 2, 2, 2});
        }
    }
}

TEST_F(Reading, DrawOrderKeysHoldTheWholeOrder) {
    // Offsets are few but the stored order is complete: place by place, the index of the slot
    // drawn there. Moved slots take their own index plus the offset, and the others fill the gaps
    // in their old order. In the second key b goes to 1 + 2 = 3 and c to 2 - 2 = 0, so a and d
    // take places 1 and 2: {2, 0, 3, 1}.
    const ReadResult result = read(R"({"bones": [{"name": "root"}],
        "slots": [{"name": "a", "bone": "root"}, {"name": "b", "bone": "root"}, {"name": "c", "bone": "root"},
                  {"name": "d", "bone": "root"}],
        "animations": {"shuffle": {"draworder": [
            {"time": 0, "offsets": [{"slot": "a", "offset": 2}]},
            {"time": 1, "offsets": [{"slot": "b", "offset": 2}, {"slot": "c", "offset": -2}]},
            {"time": 2, "offsets": [{"slot": "d", "offset": -3}]},
            {"time": 3}]}}})");
    ASSERT_TRUE(result.data);
    const Timeline& order = timelineOf(result.data->animations.at(0), TimelineType::DrawOrder);
    ASSERT_EQ(order.drawOrders.size(), 4u);
    EXPECT_EQ(order.drawOrders[0], (std::vector<int>{1, 2, 0, 3}));
    EXPECT_EQ(order.drawOrders[1], (std::vector<int>{2, 0, 3, 1}));
    EXPECT_EQ(order.drawOrders[2], (std::vector<int>{3, 0, 1, 2}));
    // A key without offsets keeps an empty list, not 0, 1, 2, 3, so code that uses these orders
    // must handle the empty one.
    EXPECT_TRUE(order.drawOrders[3].empty());
}

TEST_F(Reading, EventKeysTakeTheirEventsValuesUnlessTheyGiveTheirOwn) {
    // The first key gives only its name and copies all three values from "step", the second
    // overrides all three, and the third names an event that has none of its own.
    const ReadResult result =
        read(skeletonWith(R"("events": {"step": {"int": 2, "float": 0.5, "string": "left"},
                                                          "hop": {}},
        "animations": {"walk": {"events": [{"time": 0.2, "name": "step"},
                                           {"time": 0.7, "name": "step", "int": 3, "float": 1.5, "string": "right"},
                                           {"time": 0.9, "name": "hop"}]}})"));
    ASSERT_TRUE(result.data);
    const Timeline& events = timelineOf(result.data->animations.at(0), TimelineType::Event);
    ASSERT_EQ(events.events.size(), 3u);
    EXPECT_EQ(events.events[0].data->name, "step");
    EXPECT_EQ(events.events[0].intValue, 2);
    EXPECT_FLOAT_EQ(events.events[0].floatValue, 0.5f);
    EXPECT_EQ(events.events[0].stringValue, "left");
    EXPECT_EQ(events.events[1].intValue, 3);
    EXPECT_FLOAT_EQ(events.events[1].floatValue, 1.5f);
    EXPECT_EQ(events.events[1].stringValue, "right");
    EXPECT_EQ(events.events[2].data->name, "hop");
    // Event keys count towards the duration like any others, here up to the last at 0.9.
    EXPECT_FLOAT_EQ(result.data->animations[0].duration, 0.9f);
}

TEST_F(Reading, BonesInheritAsTheirModeOrTheOlderFlagsSay) {
    // a and b use the named mode, c to e the older flags. Switching off rotation gives
    // NoRotationOrReflection, switching off scale gives NoScale, and both together leave
    // OnlyTranslation. The order of the bones matters, since the checks go by index.
    const ReadResult result = read(R"({"bones": [{"name": "root"},
        {"name": "a", "parent": "root", "transform": "onlyTranslation"},
        {"name": "b", "parent": "root", "transform": "noScaleOrReflection"},
        {"name": "c", "parent": "root", "inheritRotation": false},
        {"name": "d", "parent": "root", "inheritScale": false},
        {"name": "e", "parent": "root", "inheritScale": false, "inheritRotation": false}],
        "slots": [{"name": "s", "bone": "e", "blend": "screen", "color": "00ff0080", "dark": "000000"}]})");
    ASSERT_TRUE(result.data);
    const auto& bones = result.data->bones;
    EXPECT_EQ(bones[0].inherit, Inherit::Normal);
    EXPECT_EQ(bones[1].inherit, Inherit::OnlyTranslation);
    EXPECT_EQ(bones[2].inherit, Inherit::NoScaleOrReflection);
    EXPECT_EQ(bones[3].inherit, Inherit::NoRotationOrReflection);
    EXPECT_EQ(bones[4].inherit, Inherit::NoScale);
    EXPECT_EQ(bones[5].inherit, Inherit::OnlyTranslation);
    EXPECT_EQ(result.data->slots[0].blend, BlendMode::Screen);
    EXPECT_FLOAT_EQ(result.data->slots[0].color.g, 1.0f);
    EXPECT_FLOAT_EQ(result.data->slots[0].color.a, 128 / 255.0f);
}
