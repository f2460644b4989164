/*
 * Feeds broken, oversized and partly unusable skeleton texts to the JSON reader and pins down the
 * exact answer to each. Small builders assemble the texts around a fixed pair of bones and slots,
 * and the parameterised suites hand them to readSkeletonJson with an atlas of one region. A fault
 * or a passed limit must give null data and one exact message. Animations that name missing things
 * must still load, with a warning that counts what was dropped. The last tests go through
 * loadSkeletonJson on real files and catch the log lines with a sink that is put back afterwards.
 */
#include "SkeletonReading.h"

#include "Engine/Core/Limits.h"
#include "Engine/Core/Log.h"
#include "Engine/Services/FileUtils.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace engine;
using namespace engine::skeleton;

namespace {

// The page has the single region "square", so meshes below use it as their path, and an attachment
// such as "hat" has no region to find.
const std::string pageText = "page.png\nsize: 64,64\nsquare\n  xy: 0, 0\n  size: 32, 32\n";

// Bones root and arm, slots front (on root) and back (on arm), and `rest`.
std::string skeletonWith(const std::string& rest) {
    // `rest` must not be empty here: the comma before it is always written, and JSON allows none
    // before the closing brace. Messages and targets count from 0, so root is bone 0, arm is bone
    // 1, front is slot 0 and back is slot 1.
    return R"({"bones": [{"name": "root"}, {"name": "arm", "parent": "root"}],
               "slots": [{"name": "front", "bone": "root"}, {"name": "back", "bone": "arm"}], )" +
           rest + "}";
}

// The four braces close cape, back, default and skins; skeletonWith closes the skeleton itself.
// `fields` follows a comma, so it must hold at least one field.
std::string meshWith(const std::string& fields) {
    return skeletonWith(R"("skins": {"default": {"back": {"cape": {"type": "mesh", "path": "square", )" +
                        fields + "}}}}");
}

// Joins `count` copies with commas and none at the end, so the result can stand straight between
// the brackets of a JSON list. The texts run to megabytes, hence the single reserve up front.
std::string repeated(const std::string& item, std::size_t count) {
    std::string text;
    text.reserve((item.size() + 1) * count);
    for (std::size_t i = 0; i < count; ++i)
        text += (i ? "," : "") + item;
    return text;
}

// b0 is written before the loop and is the parent of all the others, so each parent is an earlier
// bone and the number of bones is the only thing to object to.
std::string manyBones(int count) {
    std::string bones = R"({"name": "b0"})";
    for (int i = 1; i < count; ++i)
        bones += R"(, {"name": "b)" + std::to_string(i) + R"(", "parent": "b0"})";
    return R"({"bones": [)" + bones + "]}";
}

std::string manySlots(int count) {
    std::string slots;
    for (int i = 0; i < count; ++i)
        slots += std::string(i ? ", " : "") + R"({"name": "s)" + std::to_string(i) + R"(", "bone": "root"})";
    return R"({"bones": [{"name": "root"}], "slots": [)" + slots + "]}";
}

// A mesh "cape" of the given fields and linked meshes beside it, each taking a copy of its geometry.
std::string linkedTo(const std::string& cape, std::size_t links) {
    // Each link starts with its own comma because it follows cape inside the same slot. A short
    // text thus grows in memory: the geometry is written once and held `links` + 1 times.
    std::string linked;
    for (std::size_t i = 0; i < links; ++i)
        linked +=
            ", \"l" + std::to_string(i) + R"(": {"type": "linkedmesh", "path": "square", "parent": "cape"})";
    return skeletonWith(R"("skins": {"default": {"back": {"cape": {"type": "mesh", "path": "square", )" +
                        cape + "}" + linked + "}}}");
}

// `skins` empty skins over `slots` slots.
std::string manySkins(int slots, int skins) {
    // manySlots returns a closed map, so its last brace is taken off to add the skins and then
    // written again. The skins are named from k0, which makes k1000 the 1001st.
    std::string list;
    for (int i = 0; i < skins; ++i)
        list += std::string(i ? ", " : "") + R"({"name": "k)" + std::to_string(i) + R"("})";
    std::string text = manySlots(slots);
    text.pop_back();
    return text + R"(, "skins": [)" + list + "]}";
}

// A mesh of 65536 vertices and `keys` deform keys, each holding all its 131072 numbers.
std::string heavyDeform(std::size_t keys) {
    // 131072 numbers are 65536 vertices of two each. A key written as {} still takes the full
    // width of its mesh, so a few characters of text cost 131072 numbers in memory.
    const std::string zeros = repeated("0", 131072);
    return skeletonWith(
        R"("skins": {"default": {"back": {"cape": {"type": "mesh", "path": "square", "uvs": [)" + zeros +
        "], \"vertices\": [" + zeros + R"(]}}}},
        "animations": {"a": {"deform": {"default": {"back": {"cape": [)" +
        repeated("{}", keys) + "]}}}}}");
}

// One case: the text to read and the whole message expected for it. The name also becomes the end
// of the test's name, so it may hold only letters and digits and must differ from the others in
// its suite.
struct BadSkeleton {
    const char* name;
    std::string text;
    std::string error;
};

// GoogleTest prints parameters through this operator, so a listing or a failure shows the short
// name.
std::ostream& operator<<(std::ostream& out, const BadSkeleton& bad) { return out << bad.name; }

class BadSkeletons : public ::testing::TestWithParam<BadSkeleton> {
protected:
    std::unique_ptr<Atlas> atlas = skeletons::atlasOf(pageText);
};

TEST_P(BadSkeletons, FailWithTheirFaultAndKeepNothing) {
    // The message is compared in full, so any change to the reader's wording, quoting or the path
    // it gives to the fault has to be made in these cases too.
    const ReadResult result = readSkeletonJson(GetParam().text, *atlas, 1.0f);
    EXPECT_EQ(result.data, nullptr);
    EXPECT_EQ(result.error, GetParam().error);
}

const std::string boy = test::readFile(skeletons::fixture("boy.json"));

// Faults in the JSON itself, then in bones, slots, skins and attachments. Neighbouring cases keep
// similar faults apart: a parent that comes later is "not an earlier bone", one that is nowhere
// "does not exist". 1e999 is too large for a double and fails in the parser, while -1e39 parses as
// a double and fails as a float, whose largest value is about 3.4e38. LongName shows that a quoted
// name of 150 characters is cut to 100 and "...".
INSTANTIATE_TEST_SUITE_P(
    Structure, BadSkeletons,
    ::testing::Values(
        BadSkeleton{
            "Broken", R"({"bones": [}])",
            "the file is not JSON: parse error at line 1, column 12: syntax error while parsing value - "
            "unexpected '}'; expected '[', '{', or a literal"},
        BadSkeleton{
            "Truncated", boy.substr(0, boy.size() / 2),
            "the file is not JSON: parse error at line 41, column 12: syntax error while parsing value - "
            "unexpected end of input; expected '[', '{', or a literal"},
        BadSkeleton{"NotAMap", "[1, 2]", "the file is not a JSON map"},
        BadSkeleton{"TooDeep", std::string(300, '[') + std::string(300, ']'),
                    "the file nests deeper than 256 lists and maps"},
        BadSkeleton{"OwnParent", R"({"bones": [{"name": "root"}, {"name": "arm", "parent": "arm"}]})",
                    "bone \"arm\": parent \"arm\" is not an earlier bone"},
        BadSkeleton{"LaterParent", R"({"bones": [{"name": "arm", "parent": "root"}, {"name": "root"}]})",
                    "bone \"arm\": parent \"root\" is not an earlier bone"},
        BadSkeleton{"MissingParent", R"({"bones": [{"name": "arm", "parent": "body"}]})",
                    "bone \"arm\": parent \"body\" does not exist"},
        BadSkeleton{"LongName", R"({"bones": [{"name": "b", "parent": ")" + std::string(150, 'p') + R"("}]})",
                    "bone \"b\": parent \"" + std::string(100, 'p') + "...\" does not exist"},
        BadSkeleton{"NamelessBone", R"({"bones": [{"x": 1}]})", "bone 0: it has no name"},
        BadSkeleton{"UnknownInherit", R"({"bones": [{"name": "b", "transform": "all"}]})",
                    "bone \"b\": \"transform\" \"all\" is not one the format knows"},
        BadSkeleton{"MissingSlotBone",
                    R"({"bones": [{"name": "root"}], "slots": [{"name": "hand", "bone": "wrist"}]})",
                    "slot \"hand\": bone \"wrist\" does not exist"},
        BadSkeleton{
            "BadColour",
            R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "color": "red"}]})",
            "slot \"s\": \"color\" is not a colour \"RRGGBBAA\""},
        BadSkeleton{"MissingSkinSlot",
                    skeletonWith(R"("skins": [{"name": "red", "attachments": {"tail": {}}}])"),
                    "skin \"red\": slot \"tail\" does not exist"},
        BadSkeleton{"MissingRegion", skeletonWith(R"("skins": {"default": {"front": {"hat": {}}}})"),
                    "skin \"default\", slot \"front\", attachment \"hat\": the atlas has no region \"hat\""},
        BadSkeleton{"UnknownAttachmentType",
                    skeletonWith(R"("skins": {"default": {"front": {"x": {"type": "blob"}}}})"),
                    "skin \"default\", slot \"front\", attachment \"x\": \"type\" \"blob\" is not one the "
                    "format knows"},
        BadSkeleton{"PastADouble", R"({"bones": [{"name": "root", "x": 1e999}]})",
                    "the file is not JSON: number overflow parsing '1e999'"},
        BadSkeleton{"PastAFloat", R"({"bones": [{"name": "root", "rotation": -1e39}]})",
                    "bone \"root\": \"rotation\" is not a finite number"},
        BadSkeleton{"TextForANumber", R"({"bones": [{"name": "root", "length": "long"}]})",
                    "bone \"root\": \"length\" is not a number"},
        BadSkeleton{
            "LinkedWithoutParent",
            skeletonWith(R"("skins": {"default": {"back": {"l": {"type": "linkedmesh", "path": "square",
                                                                      "parent": "none"}}}})"),
            "skin \"default\", slot \"back\", attachment \"l\": parent mesh \"none\" does not exist in skin "
            "\"default\""}),
    [](const auto& info) { return std::string(info.param.name); });

// A vertex list longer than the uvs is read as weighted: a bone count, then bone, x, y and weight
// for each bone. With one vertex, [1, 2, 0, 0, 1] names bone 2 where only 0 and 1 exist; [2, 0, 0,
// 0, 1] promises two bones, which take 9 numbers, but has 5; [1, 0, 0, 0, 1, 7] has one number too
// many. Triangle indices start at 0, so 3 is already outside a mesh of 3 vertices.
INSTANTIATE_TEST_SUITE_P(
    Meshes, BadSkeletons,
    ::testing::Values(
        BadSkeleton{
            "OddUvs", meshWith(R"("uvs": [0, 0, 1], "vertices": [0, 0, 1])"),
            "skin \"default\", slot \"back\", attachment \"cape\": its uvs are not 2 for each vertex"},
        BadSkeleton{
            "FewerVerticesThanUvs", meshWith(R"("uvs": [0, 0, 1, 1], "vertices": [0, 0])"),
            "skin \"default\", slot \"back\", attachment \"cape\": it has fewer vertex numbers than its uvs "
            "take"},
        BadSkeleton{"WeightedBoneOutOfRange", meshWith(R"("uvs": [0, 0], "vertices": [1, 2, 0, 0, 1])"),
                    "skin \"default\", slot \"back\", attachment \"cape\": vertex 0 names bone 2 of 2"},
        BadSkeleton{"WeightedCountPastItsNumbers", meshWith(R"("uvs": [0, 0], "vertices": [2, 0, 0, 0, 1])"),
                    "skin \"default\", slot \"back\", attachment \"cape\": vertex 0 names more bones than "
                    "its numbers "
                    "hold"},
        BadSkeleton{
            "WeightedNumbersLeftOver", meshWith(R"("uvs": [0, 0], "vertices": [1, 0, 0, 0, 1, 7])"),
            "skin \"default\", slot \"back\", attachment \"cape\": its vertex numbers do not fit its 1 "
            "vertices"},
        BadSkeleton{"HullPastTheVertices", meshWith(R"("uvs": [0, 0], "vertices": [0, 0], "hull": 2)"),
                    "skin \"default\", slot \"back\", attachment \"cape\": its hull of 2 vertices is not one "
                    "of its 1"},
        BadSkeleton{
            "TriangleOutOfRange",
            meshWith(R"("uvs": [0, 0, 1, 1, 1, 0], "vertices": [0, 0, 1, 1, 1, 0], "triangles": [0, 1, 3])"),
            "skin \"default\", slot \"back\", attachment \"cape\": a triangle names vertex 3 of 3"},
        BadSkeleton{
            "TrianglesNotInThrees",
            meshWith(R"("uvs": [0, 0, 1, 1, 1, 0], "vertices": [0, 0, 1, 1, 1, 0], "triangles": [0, 1])"),
            "skin \"default\", slot \"back\", attachment \"cape\": its triangles are not 3 vertices each"}),
    [](const auto& info) { return std::string(info.param.name); });

// Draw order offsets move a slot from its own place: back is slot 1 of 2, so an offset of 1 asks
// for place 2, which is outside. The entries must follow the order of the slots, so front after
// back is refused even with offsets of 0. A deform offset counts numbers, not vertices: two
// numbers from 1 end at 3, past the 2 of a mesh with one vertex.
INSTANTIATE_TEST_SUITE_P(
    Keys, BadSkeletons,
    ::testing::Values(
        BadSkeleton{
            "DrawOrderPastTheSlots",
            skeletonWith(
                R"("animations": {"a": {"drawOrder": [{"offsets": [{"slot": "back", "offset": 1}]}]}})"),
            "animation \"a\", drawOrder, key 0: slot \"back\" moves to a place that is outside the slots or "
            "taken"},
        BadSkeleton{
            "DrawOrderOutOfTheSlotsOrder",
            skeletonWith(R"("animations": {"a": {"drawOrder": [{"offsets": [{"slot": "back", "offset": 0},
                                                                                   {"slot": "front", "offset": 0}]}]}})"),
            "animation \"a\", drawOrder, key 0: slot \"front\" comes out of the slots' order"},
        BadSkeleton{
            "DeformPastTheMesh",
            skeletonWith(R"("skins": {"default": {"back": {"cape": {"type": "mesh", "path": "square",
                                    "uvs": [0, 0], "vertices": [0, 0]}}}},
                                    "animations": {"a": {"deform": {"default": {"back": {"cape": [
                                    {"offset": 1, "vertices": [1, 1]}]}}}}})"),
            "animation \"a\", deform of skin \"default\", slot \"back\", mesh \"cape\", key 0: its vertices "
            "from 1 pass the mesh's 2 numbers"},
        BadSkeleton{"KeysNotAList",
                    skeletonWith(R"("animations": {"a": {"bones": {"arm": {"rotate": {}}}}})"),
                    "animation \"a\", bone \"arm\", rotate: its keys are not a list"}),
    [](const auto& info) { return std::string(info.param.name); });

// These cases hold a function that makes the text instead of the text itself, so each large string
// exists only while its own test runs, not from the moment the suite is registered.
class SkeletonsPastALimit : public ::testing::TestWithParam<skeletons::PastLimit> {};

TEST_P(SkeletonsPastALimit, FailBeforeTheyAreBuilt) {
    auto atlas = skeletons::atlasOf(pageText);
    const ReadResult result = readSkeletonJson(GetParam().text(), *atlas, 1.0f);
    EXPECT_EQ(result.data, nullptr);
    EXPECT_EQ(result.error, GetParam().error);
}

// Each case goes just past one limit and stays under those checked before it. OneMesh gives no
// vertices at all, as the uvs alone set the count. KeyNumbers asks for 33554432 / 131072 = 256
// keys, which use up the whole allowance, so the mesh's own numbers pass it. LinkedNumbers holds
// 300000 triangle indices in cape and 120 links, 36300000 together. SkinPlaces reaches exactly
// 1000000 places with 1000 skins of 1000 slots, so the next skin, k1000, is the one named.
INSTANTIATE_TEST_SUITE_P(
    Limits, SkeletonsPastALimit,
    ::testing::Values(
        skeletons::PastLimit{"Bones", [] { return manyBones(limits::maxSkeletonBones + 1); },
                             "the skeleton has 10001 bones, more than the 10000 allowed"},
        skeletons::PastLimit{"Slots", [] { return manySlots(limits::maxSkeletonSlots + 1); },
                             "the skeleton has 10001 slots, more than the 10000 allowed"},
        skeletons::PastLimit{"Vertices",
                             [] {
                                 // 65536 vertices, as many in each link.
                                 const std::string zeros = repeated("0", 131072);
                                 // 1000000 / 65536 + 1 is 16 links, so with cape itself there are
                                 // 17 meshes and 1114112 vertices. Their uvs and positions come to
                                 // about 4.5 million numbers, well below the limit on numbers, so
                                 // the vertex limit is the one that answers.
                                 return linkedTo("\"uvs\": [" + zeros + "], \"vertices\": [" + zeros + "]",
                                                 limits::maxSkeletonVertices / 65536 + 1);
                             },
                             "the skeleton's attachments have more than the 1000000 vertices allowed"},
        skeletons::PastLimit{
            "OneMesh", [] { return meshWith("\"uvs\": [" + repeated("0", 2 * 65537) + "]"); },
            "skin \"default\", slot \"back\", attachment \"cape\": it has 65537 vertices, more "
            "than the 65536 one mesh may have"},
        skeletons::PastLimit{"Keys",
                             [] {
                                 // An empty map counts as a key, which keeps the text for 1000001
                                 // keys to about 3 MB, far below the file size limit.
                                 return skeletonWith(R"("animations": {"a": {"bones": {"arm": {"rotate": [)" +
                                                     repeated("{}", limits::maxSkeletonKeys + 1) + "]}}}}");
                             },
                             "the animations have more than the 1000000 keys allowed"},
        skeletons::PastLimit{
            "KeyNumbers", [] { return heavyDeform(limits::maxSkeletonNumbers / 131072); },
            "the skeleton's attachments and keys hold more than the 33554432 numbers allowed"},
        skeletons::PastLimit{
            "LinkedNumbers",
            [] {
                // A triangle written 100000 times, copied into every link.
                return linkedTo(R"("uvs": [0, 0, 1, 0, 1, 1], "vertices": [0, 0, 1, 0, 1, 1],
                                                    "triangles": [)" +
                                    repeated("0, 1, 2", 100000) + "]",
                                120);
            },
            "the skeleton's attachments and keys hold more than the 33554432 numbers allowed"},
        skeletons::PastLimit{
            "EventTexts",
            [] {
                // A key without a string of its own takes its event's, so a text written once is
                // held 129 times. That is 129 * 1048576 = 135266304 characters, just over four
                // times the 33554432 numbers allowed.
                return skeletonWith(R"("events": {"say": {"string": ")" + std::string(1 << 20, 'a') +
                                    R"("}}, "animations": {"a": {"events": [)" +
                                    repeated(R"({"name": "say"})", 129) + "]}}");
            },
            "the skeleton's attachments and keys hold more than the 33554432 numbers allowed"},
        skeletons::PastLimit{
            "SkinPlaces", [] { return manySkins(1000, 1001); },
            "skin \"k1000\": the skins keep more than the 1000000 places allowed, one for each "
            "slot in each skin"},
        skeletons::PastLimit{"FileSize", [] { return std::string(limits::maxSkeletonFileBytes + 1, ' '); },
                             "the file is 67108865 bytes, more than the 67108864 allowed"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

// An animation naming what the skeleton lacks loses that timeline alone.
TEST(SkeletonAnimations, TimelinesNamingWhatIsMissingAreDroppedAndTheRestPlays) {
    auto atlas = skeletons::atlasOf(pageText);
    // "walk" mixes usable timelines with ones that name a missing bone, slot, skin, attachment or
    // event, and a deform of "flat", which exists but is no mesh. "rest" is sound and shows that
    // the losses stay within their own animation.
    const ReadResult result = readSkeletonJson(skeletonWith(R"(
        "skins": {"default": {"back": {"cape": {"type": "mesh", "path": "square", "uvs": [0, 0], "vertices": [0, 0]},
                                       "flat": {"path": "square"}}}},
        "events": {"step": {}},
        "animations": {
          "walk": {"bones": {"tail": {"rotate": [{"angle": 5}]}, "arm": {"rotate": [{"time": 2, "angle": 5}]}},
                   "slots": {"cloak": {"color": [{}]}, "back": {"attachment": [{"name": "cape"}]}},
                   "deform": {"blue": {"back": {"cape": [{}]}},
                              "default": {"wing": {"cape": [{}]}, "back": {"flat": [{}], "ghost": [{}], "cape": [{}]}}},
                   "drawOrder": [{"offsets": [{"slot": "cloak", "offset": 0}]}],
                   "events": [{"name": "jump"}]},
          "rest": {"events": [{"time": 1, "name": "step"}]}})"),
                                               *atlas, 1.0f);
    ASSERT_TRUE(result.data) << result.error;
    // Only the first loss is described; the others are counted. After the bone tail come the slot
    // cloak, the deforms of skin blue, slot wing, flat and ghost, the draw order naming cloak, and
    // the event jump: seven more.
    EXPECT_EQ(result.warning,
              "animation \"walk\": bone \"tail\" does not exist, its timeline is left out (7 more "
              "timelines left out likewise)");
    const Animation* walk = result.data->findAnimation("walk");
    ASSERT_TRUE(walk);
    // What remains is the rotation of arm, the attachment of back and the deform of cape, in that
    // order. The size must be asserted before the elements are indexed.
    ASSERT_EQ(walk->timelines.size(), 3u);
    EXPECT_EQ(walk->timelines[0].type, TimelineType::Rotate);
    EXPECT_EQ(walk->timelines[0].target, 1);
    EXPECT_EQ(walk->timelines[1].type, TimelineType::Attachment);
    EXPECT_EQ(walk->timelines[2].type, TimelineType::Deform);
    EXPECT_EQ(walk->timelines[2].attachment->name, "cape");
    // The rotate key of arm at time 2 is the last of the kept keys.
    EXPECT_FLOAT_EQ(walk->duration, 2.0f);
    ASSERT_TRUE(result.data->findAnimation("rest"));
    EXPECT_EQ(result.data->findAnimation("rest")->timelines.size(), 1u);
}

// The file's reader logs once with the file's name.
class SkeletonFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink captures this fixture, so it must not stay installed after the test. setLogSink
        // hands back the one it replaces, which TearDown needs.
        previous_ = setLogSink([this](const std::string& line) { logs.push_back(line); });
    }
    void TearDown() override { setLogSink(std::move(previous_)); }

    test::TempDir root;
    // Gathers one entry for each logged line. A test that loads several files clears it in
    // between, or the earlier lines would count as the later file's.
    std::vector<std::string> logs;
    std::unique_ptr<Atlas> atlas = skeletons::atlasOf(pageText);

private:
    LogSink previous_;
};

TEST_F(SkeletonFiles, LogTheirFaultOrWarningOnce) {
    const std::string broken = root.file("broken.json");
    test::writeFile(broken, R"({"bones": [{"name": "a", "parent": "a"}]})");
    EXPECT_EQ(loadSkeletonJson(broken, *atlas, 1.0f), nullptr);
    // Comparing the whole list checks the text and also that nothing else was logged.
    EXPECT_EQ(logs,
              (std::vector<std::string>{"The skeleton " + broken +
                                        " cannot be read: bone \"a\": parent \"a\" is not an earlier bone"}));

    logs.clear();
    const std::string odd = root.file("odd.json");
    // With a single timeline dropped the warning has no count in brackets. The log line also
    // leaves out "cannot be read", since the skeleton is returned.
    test::writeFile(odd, skeletonWith(R"("animations": {"a": {"bones": {"tail": {"rotate": [{}]}}}})"));
    EXPECT_TRUE(loadSkeletonJson(odd, *atlas, 1.0f));
    EXPECT_EQ(logs,
              (std::vector<std::string>{"The skeleton " + odd +
                                        ": animation \"a\": bone \"tail\" does not exist, its timeline is "
                                        "left out"}));

    logs.clear();
    // This file was never written. Only the number of log lines is checked, so the wording for a
    // file that cannot be opened stays free.
    EXPECT_EQ(loadSkeletonJson(root.file("none.json"), *atlas, 1.0f), nullptr);
    EXPECT_EQ(logs.size(), 1u);
}
