#pragma once

#include "Engine/Skeleton/Atlas.h"
#include "Engine/Skeleton/SkeletonJson.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// The test skeleton of tests/Engine/Assets/skeleton, and an atlas read without its pictures.
namespace skeletons {

inline std::string fixture(const std::string& name) {
    return std::string(QUILLON_SOURCE_DIR) + "/tests/Engine/Assets/skeleton/" + name;
}

inline std::unique_ptr<engine::skeleton::Atlas> atlasOf(const std::string& text) {
    std::string error;
    auto atlas = engine::skeleton::Atlas::parse(text, "/nowhere/test.atlas", error);
    EXPECT_TRUE(atlas) << error;
    return atlas;
}

} // namespace skeletons
