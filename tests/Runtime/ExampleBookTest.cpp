/*
 * Reads the example book's description from the source tree and checks its title, its two pages
 * and that every picture an object names is there, so a renamed or forgotten picture fails with
 * its name.
 */
#include "Engine/Services/FileUtils.h"

#include <gtest/gtest.h>

// The example book is read by the same reader as any downloaded book.
TEST(ExampleBook, ItsDescriptionReadsWithTwoPagesAndEveryPictureItNames) {
    const engine::ValueMap book = engine::FileUtils::getInstance().getValueMapFromFile(
        QUILLON_SOURCE_DIR "/examples/moon/bookassets/bookmap.plist");
    ASSERT_EQ(book.count("pages"), 1u);
    EXPECT_EQ(book.at("title").asString(), "Good Night, Moon");
    const auto& pages = book.at("pages").asValueVector();
    ASSERT_EQ(pages.size(), 2u);
    for (const auto& page : pages) {
        for (const auto& object : page.asValueMap().at("objects").asValueVector()) {
            const auto& map = object.asValueMap();
            // Objects without a picture are allowed and have nothing to look up.
            if (!map.count("image_path")) continue;
            const std::string picture = map.at("image_path").asString();
            EXPECT_TRUE(engine::FileUtils::getInstance().isFileExist(
                QUILLON_SOURCE_DIR "/examples/moon/bookassets/" + picture))
                << picture;
        }
    }
}
