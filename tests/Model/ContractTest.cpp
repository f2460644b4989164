/*
 * Pins down how a QLArchive class reads itself from a ValueMap and what state a failed reading
 * leaves behind. initWithValueMap reaches the parseAndUpdateFromValueMap override of Sample or
 * Derived, which does its required reads inside guardedRead; a failure ends with cleanup or setup
 * putting the defaults back. The Contract fixture diverts the engine log into a list, so the tests
 * can compare fields, return values and logged lines.
 */
#include "Engine/Core/Log.h"
#include "Model/GuardedRead.h"
#include "Model/QLArchive.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

using engine::ValueMap;
using quillon::guardedRead;
using quillon::requireKey;
using testing::HasSubstr;

namespace {

// A model class with a required "count" and an optional "title", owning children that cleanup lets go.
class Sample : public quillon::QLArchive {
public:
    // Raised in the default constructor and lowered in the destructor; it is static, so a test
    // compares it with an earlier reading instead of with zero.
    static inline int alive = 0;
    static inline std::string parseSignature;

    Sample() { ++alive; }
    // Delegating first raises the counter once and has the fields ready before the map is read.
    // While this body runs, virtual calls stop at Sample, so Derived has to call initWithValueMap
    // from its own constructor.
    explicit Sample(const ValueMap& map) : Sample() { initWithValueMap(map); }
    ~Sample() override {
        Sample::setup();
        --alive;
    }
    static std::shared_ptr<Sample> createWithValueMap(const ValueMap& map) {
        return quillon::createFromValueMap<Sample>(map);
    }

    void setup() override {
        QLArchive::setup();
        fields = {};
    }
    void cleanup() override {
        QLArchive::cleanup();
        children.clear();
        // This call is virtual, so cleaning up a live Derived clears its extra as well.
        setup();
    }
    bool parseAndUpdateFromValueMap(const ValueMap& map) override {
        // Taken outside the lambda, where __PRETTY_FUNCTION__ would name the lambda's call
        // operator instead; kept so that a test can compare the log line without spelling out the
        // signature.
        parseSignature = __PRETTY_FUNCTION__;
        const bool read = guardedRead(__PRETTY_FUNCTION__, [&] {
            // The required key comes first: when it is missing, requireKey throws and the title is
            // not looked at.
            fields.count = requireKey(map, "count").asInt();
            if (const auto title = map.find("title"); title != map.end())
                fields.title = title->second.asString();
        });
        // guardedRead undoes nothing, so whatever was read before the error is reset here.
        if (!read) cleanup();
        return read;
    }

    struct Fields {
        // Not zero, so a reset to the defaults can be told from a zeroed number.
        int count = 7;
        std::string title = "untitled";
        bool operator==(const Fields&) const = default;
        friend void PrintTo(const Fields& f, std::ostream* out) {
            *out << "{" << f.count << ", " << f.title << "}";
        }
    } fields;
    std::vector<std::shared_ptr<Sample>> children;
};

// Reads its base's keys first, then its own "extra"; a "reject" key makes it report failure without
// cleaning up, which leaves the putting back to initWithValueMap.
class Derived : public Sample {
public:
    Derived() = default;
    explicit Derived(const ValueMap& map) { initWithValueMap(map); }
    ~Derived() override { Derived::setup(); }

    void setup() override {
        Sample::setup();
        extra.clear();
    }
    bool parseAndUpdateFromValueMap(const ValueMap& map) override {
        // By now the base has cleaned up, and the virtual setup has cleared extra too; returning
        // here leaves the own keys unread and ownReadings unchanged.
        if (!Sample::parseAndUpdateFromValueMap(map)) return false;
        ++ownReadings;
        if (const auto found = map.find("extra"); found != map.end()) extra = found->second.asString();
        // The presence of the key decides, not its value.
        return map.count("reject") == 0;
    }

    std::string extra;
    // Kept across resets: how often this class came to read its own keys.
    int ownReadings = 0;
};

const Sample::Fields defaults{};

class Contract : public testing::Test {
protected:
    void SetUp() override {
        // The sink captures this fixture, so TearDown must put the former one back before the
        // fixture is destroyed.
        previous_ = engine::setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override { engine::setLogSink(std::move(previous_)); }

    std::vector<std::string> lines;

private:
    engine::LogSink previous_;
};

} // namespace

TEST_F(Contract, FailedReadingLeavesTheDefaults) {
    Sample sample;
    sample.fields = {99, "changed"};
    EXPECT_FALSE(sample.initWithValueMap({{"title", "ignored"}}));
    EXPECT_EQ(sample.fields, defaults);

    EXPECT_TRUE(sample.initWithValueMap({{"count", 3}, {"title", "read"}}));
    EXPECT_EQ(sample.fields, (Sample::Fields{3, "read"}));

    const Sample built(ValueMap{{"title", "ignored"}});
    EXPECT_EQ(built.fields, defaults);
}

TEST_F(Contract, ParserThatReportsFailureIsPutBackByItsOwnSetup) {
    Derived derived;
    // The count becomes 1 and extra "given" before the override returns false; the reset then
    // gives {7, "untitled"} and an empty extra, while ownReadings stays 1 as proof that the keys
    // were read.
    EXPECT_FALSE(derived.initWithValueMap({{"count", 1}, {"extra", "given"}, {"reject", true}}));
    EXPECT_EQ(derived.ownReadings, 1);
    EXPECT_EQ(derived.extra, "");
    EXPECT_EQ(derived.fields, defaults);
}

TEST_F(Contract, FactoryGivesNoneForAFailedReadingAndLeavesNothingBehind) {
    const int before = Sample::alive;
    EXPECT_EQ(Sample::createWithValueMap({{"title", "no count"}}), nullptr);
    EXPECT_EQ(Sample::alive, before);

    const auto made = Sample::createWithValueMap({{"count", 4}});
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->fields, (Sample::Fields{4, "untitled"}));
}

TEST_F(Contract, CleanupLetsGoOfChildrenAndKeepsDefaults) {
    Sample sample;
    sample.cleanup();
    EXPECT_EQ(sample.fields, defaults);

    sample.initWithValueMap({{"count", 2}});
    const auto child = std::make_shared<Sample>();
    sample.children.push_back(child);
    sample.cleanup();
    EXPECT_EQ(sample.fields, defaults);
    EXPECT_TRUE(sample.children.empty());
    // Only the local pointer is left, so the parent has given up its share.
    EXPECT_EQ(child.use_count(), 1);
}

TEST_F(Contract, DerivedClassReadsNoneOfItsKeysWhenItsBaseFails) {
    const Derived failed(ValueMap{{"extra", "given"}});
    EXPECT_EQ(failed.ownReadings, 0);
    EXPECT_EQ(failed.extra, "");
    EXPECT_EQ(failed.fields, defaults);

    const Derived read(ValueMap{{"count", 1}, {"extra", "given"}});
    EXPECT_EQ(read.ownReadings, 1);
    EXPECT_EQ(read.extra, "given");
    EXPECT_EQ(read.fields.count, 1);
}

TEST_F(Contract, FailedParserLogsItsSignatureAndTheMissingKey) {
    Sample sample;
    sample.initWithValueMap({});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], Sample::parseSignature + ", key not found: count");
    EXPECT_THAT(lines[0], HasSubstr("Sample::parseAndUpdateFromValueMap("));

    lines.clear();
    sample.initWithValueMap({{"count", 5}});
    EXPECT_TRUE(lines.empty());
}

TEST_F(Contract, GuardedReadStopsAtTheFirstErrorAndKeepsWhatItRead) {
    struct Case {
        std::function<void()> failing;
        std::string logged;
    };
    const ValueMap map{{"angle", 30}};
    const std::vector<Case> cases{
        {[&] { requireKey(map, "delta"); }, "reading, key not found: delta"},
        {[] { throw std::runtime_error("not a key"); }, "reading, unknown exception"},
        {[] { throw 42; }, "reading, unknown exception"},
    };
    // An int is no std::exception, so the last case holds only if guardedRead catches anything
    // thrown.
    for (const auto& c : cases) {
        lines.clear();
        int before = 0, after = 0;
        EXPECT_FALSE(guardedRead("reading", [&] {
            // Written before the failing step, so it stays 30; after keeps its 0 because the
            // exception leaves the lambda between the two.
            before = requireKey(map, "angle").asInt();
            c.failing();
            after = 1;
        }));
        EXPECT_EQ(before, 30);
        EXPECT_EQ(after, 0);
        EXPECT_EQ(lines, std::vector<std::string>{c.logged});
    }
}
