#pragma once

#include "Engine/Render/RenderFixture.h"
#include "Engine/Services/FileUtils.h"

#include <string>

// Drawing tests of tile maps, with the book's folder at the maps of tilemaps/. Each picture in
// tilemaps/expected/ was drawn from the map of its name once, by another renderer of the format, one
// pixel a pixel and without smoothing, and is kept as it came.
class TileMapFixture : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        engine::PathGate::setBookRoot(folder);
    }
    void TearDown() override {
        engine::PathGate::setBookRoot("");
        RenderFixture::TearDown();
    }

    const std::string folder = std::string(QUILLON_SOURCE_DIR) + "/tests/Engine/Nodes/tilemaps/";
};
