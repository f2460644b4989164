// Pages that ask for a great many objects, played through the player: a small book of a million copies
// opens with the page's cap of objects and says once what it left out; copies stand by z-order, then
// by arrival.

#include "Hosts/PlayerRun.h"
#include "Hosts/Snapshots.h"

#include "Engine/Core/Limits.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <string>

using engine::ValueMap;
using engine::ValueVector;

namespace {

class ManyObjectsPlay : public player_test::PlayerRun {};

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t found = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++found;
    return found;
}

ValueMap copies(int tag, const char* colour, float x, int instances) {
    ValueMap map = player_test::rectangle(tag, colour, x, 0.5f, 0.02f);
    map["instances"] = instances;
    return map;
}

// The largest set that the player's process and its children have reached, in bytes.
long largestChildMemory() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss * 1024L;
}

} // namespace

// A hundred pictures of ten thousand copies each, about 36 KB of description, after a square that adds
// one more when tapped: the first hundred thousand objects are made and drawn, the rest are refused with
// one line, and so is the addition; the run ends as a reader ends it.
TEST_F(ManyObjectsPlay, AMillionCopiesOpenWithThePagesCapAndOneLine) {
    constexpr int pictures = 100, each = 10000;
    static_assert(engine::limits::maxPageObjects % each == 0);
    constexpr int kept = static_cast<int>(engine::limits::maxPageObjects) / each;
    const ValueMap add{{"type", "add"},
                       {"additions", ValueMap{{"objects", ValueVector{player_test::rectangle(
                                                              3000000, "40 40 200", 0.9f, 0.2f, 0.05f)}}}}};
    ValueVector objects{player_test::rectangle(2000000, "40 200 40", 0.9f, 0.8f, 0.1f, {add})};
    for (int i = 0; i < pictures; ++i)
        objects.push_back(copies(1 + i * each, i < kept ? "200 40 40" : "40 40 200", 0.01f * i, each));
    const std::string book = writePage("million", objects);
    // The tapping square takes the place of the last copy of the last picture kept.
    const std::string last = std::to_string(kept * each - 1), refused = std::to_string(kept * each);
    const auto run = play(book, "wait-page\nget " + last + " tag\nget " + refused +
                                    " tag\ntap 0.9 0.8\nwait 0.1\nget 3000000 tag\nsnapshot " +
                                    temp.file("page.png") + "\nbackground\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(run.sanitizerSpoke()) << run.err;
    EXPECT_EQ(count(run.err, "a page holds at most 100000 objects"), 2u) << run.err;
    EXPECT_EQ(run.answers(), "= " + last + "\n= \n= \n");
    // Far beneath what the million would take without the cap (2.5 GB in the release player), even with
    // the sanitizer's own share (1.2 GB here).
    EXPECT_LT(largestChildMemory(), 2L << 30);

    const engine::Image shot = player_test::snapshotAt(temp.file("page.png"));
    // The copies of the last kept picture are drawn; nothing of the refused ones is, nor the addition.
    EXPECT_TRUE(player_test::alike(player_test::pixelAt(shot, static_cast<int>(0.09f * 1136.0f), 320),
                                   {200, 40, 40, 255}));
    EXPECT_TRUE(player_test::boxOfColour(shot, {40, 40, 200, 255}).empty());
}

// Copies count on from their picture's z-order: ten of a green square (z 0 to 9) stand over a red square
// of z-order 0 that comes after them in the book, but under a blue one of z-order 9 that comes later
// still, since at one z-order the later arrival is drawn on top.
TEST_F(ManyObjectsPlay, CopiesStandByZOrderThenArrival) {
    ValueMap red = player_test::rectangle(100, "200 40 40", 0.3f, 0.5f, 0.1f);
    ValueMap blue = player_test::rectangle(200, "40 40 200", 0.7f, 0.5f, 0.1f);
    blue["zorder"] = 9;
    const ValueVector objects{copies(1, "40 200 40", 0.3f, 10), red, copies(11, "40 200 40", 0.7f, 10), blue};
    // The green copies have a size of their own: a square of 0.02 at 0.3 and 0.7, inside each of the others.
    const auto run = play(writePage("order", objects),
                          "wait-page\nget 10 zorder\nsnapshot " + temp.file("order.png") + "\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.answers(), "= 9\n");
    const engine::Image shot = player_test::snapshotAt(temp.file("order.png"));
    const auto at = [&](float x) {
        return player_test::pixelAt(shot, static_cast<int>(x * 1136.0f), static_cast<int>(0.5f * 639.0f));
    };
    EXPECT_TRUE(player_test::alike(at(0.3f), {40, 200, 40, 255})) << "green over red";
    EXPECT_TRUE(player_test::alike(at(0.7f), {40, 40, 200, 255})) << "blue over green";
}
