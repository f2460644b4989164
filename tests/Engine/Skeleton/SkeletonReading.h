#pragma once

#include "Engine/Core/Log.h"
#include "Engine/Skeleton/Atlas.h"
#include "Engine/Skeleton/SkeletonJson.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

// The test skeleton of tests/Engine/Assets/skeleton, and an atlas read without its pictures.
namespace skeletons {

inline std::string fixture(const std::string& name) {
    return std::string(QUILLON_SOURCE_DIR) + "/tests/Engine/Assets/skeleton/" + name;
}

// Its pages lie in no book: the gate's line about them is not kept.
inline std::unique_ptr<engine::skeleton::Atlas> parseAtlas(const std::string& text, std::string& error) {
    engine::LogSink previous = engine::setLogSink([](const std::string&) {});
    auto atlas = engine::skeleton::Atlas::parse(text, "/nowhere/test.atlas", error);
    engine::setLogSink(std::move(previous));
    return atlas;
}

inline std::unique_ptr<engine::skeleton::Atlas> atlasOf(const std::string& text) {
    std::string error;
    auto atlas = parseAtlas(text, error);
    EXPECT_TRUE(atlas) << error;
    return atlas;
}

// An input past a limit, made only when its test runs: some are megabytes long.
struct PastLimit {
    const char* name;
    std::function<std::string()> text;
    const char* error;
};

inline std::ostream& operator<<(std::ostream& out, const PastLimit& past) { return out << past.name; }

} // namespace skeletons
