#include "ImageStage.h"
#include "Model/Objects/QLImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

using engine::ValueMap;
using namespace displaytest;

namespace {

using ColourPick = ImageStage;

std::shared_ptr<quillon::QLImage> picture(quillon::BookManager& book, const std::string& file) {
    return quillon::QLImage::createWithValueMap(book, ValueMap{{"type", "image"}, {"image_path", file}});
}

// A picture of 4 x 4 pixels: top left red, top right green, bottom left blue, bottom right white. Points
// count from the bottom left, and those beyond the picture read its nearest pixel.
TEST_F(ColourPick, ThePixelUnderAPointCountsRowsFromTheBottomAndStaysInsideThePicture) {
    savePicture("quarters.png", pictures::quadrantImage(4));
    const auto image = picture(book(), "quarters.png");
    ASSERT_TRUE(image);
    const struct {
        engine::Vec2 point;
        const char* colour;
    } cases[] = {
        {{0.0f, 0.0f}, "0,0,255,255"}, {{3.9f, 3.9f}, "0,255,0,255"},   {{3.0f, 0.5f}, "255,255,255,255"},
        {{4.0f, 4.0f}, "0,255,0,255"}, {{-3.0f, 10.0f}, "255,0,0,255"}, {{1.99f, 1.99f}, "0,0,255,255"},
        {{2.0f, 2.0f}, "0,255,0,255"},
    };
    for (const auto& pick : cases)
        EXPECT_EQ(image->getPixelColorAtPoint(pick.point), pick.colour)
            << pick.point.x << ", " << pick.point.y;
    EXPECT_TRUE(logged("R: 0 G: 255 B: 0 A: 255"));
}

TEST_F(ColourPick, APictureWithoutAlphaGivesThreeNumbers) {
    savePicture("red.jpg", pictures::solidImage(8, 8, pictures::red));
    const auto image = picture(book(), "red.jpg");
    ASSERT_TRUE(image);
    const std::string colour = image->getPixelColorAtPoint({4.0f, 4.0f});
    EXPECT_EQ(std::count(colour.begin(), colour.end(), ','), 2) << colour;
    EXPECT_EQ(colour.rfind("25", 0), 0u) << colour;
    EXPECT_TRUE(logged("R: ")) << "logged without alpha";
}

// Nothing to read: a file that is not there, a name that leaves the book's folder, a coloured square.
TEST_F(ColourPick, APictureWithoutAFileToReadGivesNoColour) {
    for (const char* file : {"missing.png", "../outside.png"}) {
        const auto image = picture(book(), file);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->getPixelColorAtPoint({1.0f, 1.0f}), "") << file;
    }
    const auto square = quillon::QLImage::createWithValueMap(book(), ValueMap{{"type", "image"}});
    ASSERT_TRUE(square);
    EXPECT_EQ(square->getPixelColorAtPoint({1.0f, 1.0f}), "");
}

} // namespace
