/*
 * Exercises the texture cache with real picture files and a live render surface. Tests write
 * solid-colour squares into a temporary folder with the fixture's helper and hand the returned
 * path to the cache, where it is both the file to load and the key to look up afterwards. Much of
 * what they check turns on who still holds a texture: a shared pointer in the test or a sprite in
 * the running scene counts as use, while a texture whose returned pointer was dropped is the
 * cache's to let go.
 */
#include "Engine/Render/RenderFixture.h"

#include "Engine/Nodes/Sprite.h"

#include "support/TestSupport.h"

#include <filesystem>

using namespace engine;

class TextureCacheTest : public RenderFixture {
protected:
    TextureCache& cache = TextureCache::getInstance();
    test::TempDir dir;

    std::string picture(const std::string& name, int side, Color4B color = {255, 0, 0, 255}) {
        const std::string path = dir.file(name);
        EXPECT_TRUE(solidImage(side, side, color).saveToFile(path));
        return path;
    }
};

TEST_F(TextureCacheTest, OnePathGivesOneTexture) {
    const std::string path = picture("a.png", 4);
    auto texture = cache.addImage(path);
    ASSERT_TRUE(texture);
    // The detour through "." names the same file, so it must come to the same entry.
    EXPECT_EQ(cache.addImage(dir.path() + "/./a.png"), texture);
    EXPECT_EQ(cache.getTextureForKey(path), texture);
    EXPECT_EQ(cache.getTextureCount(), 1u);
    EXPECT_FALSE(cache.addImage(dir.file("missing.png")));
    EXPECT_TRUE(logged("missing.png"));
}

TEST_F(TextureCacheTest, ARewrittenFileIsLoadedAgain) {
    const std::string path = picture("a.png", 4);
    auto before = cache.addImage(path);
    ASSERT_TRUE(before);
    picture("a.png", 8); // another size
    auto bigger = cache.addImage(path);
    ASSERT_TRUE(bigger);
    // The test still holds the old texture, so a new one cannot take its address and the
    // comparison means something.
    EXPECT_NE(bigger, before);
    EXPECT_EQ(bigger->getPixelsWide(), 8);

    // Same size, other pixels: the modification time tells.
    const auto stamp = std::filesystem::last_write_time(path);
    picture("a.png", 8, {0, 0, 255, 255});
    // Two writes this close together can get the same time stamp, so it is moved on by hand.
    std::filesystem::last_write_time(path, stamp + std::chrono::seconds(2));
    auto repainted = cache.addImage(path);
    EXPECT_NE(repainted, bigger);
    auto sprite = Sprite::createWithTexture(repainted);
    sprite->setPosition(50, 50);
    scene->addChild(sprite);
    EXPECT_TRUE(near(at(frame(), 50, 50), blue));
}

TEST_F(TextureCacheTest, BeyondTheBudgetTheLongestUnusedGoesFirst) {
    // 16 x 16 RGBA: 1 KiB each; room for two.
    cache.setBudget(2500);
    auto held = cache.addImage(picture("held.png", 16));
    // The returned pointer is dropped, so nothing outside the cache holds this one. The third
    // picture brings the total to 3 x 1024 = 3072 bytes, over 2500, and letting one go leaves
    // 2048. The first picture is older still, but the test holds it.
    cache.addImage(picture("older.png", 16));
    cache.addImage(picture("newer.png", 16));
    EXPECT_EQ(cache.getTextureCount(), 2u);
    EXPECT_TRUE(cache.getTextureForKey(dir.file("held.png")));
    EXPECT_FALSE(cache.getTextureForKey(dir.file("older.png")));
    EXPECT_TRUE(cache.getTextureForKey(dir.file("newer.png")));
    EXPECT_LE(cache.getBytesInCache(), 2500u);

    // Everything in use stays, whatever the budget.
    auto newer = cache.getTextureForKey(dir.file("newer.png"));
    cache.setBudget(0);
    EXPECT_EQ(cache.getTextureCount(), 2u);
}

TEST_F(TextureCacheTest, TexturesBeyondTheBudgetGoWithTheSceneThatHeldThem) {
    cache.setBudget(0);
    const auto shown = [&](const std::string& name) {
        auto next = Scene::create();
        next->addChild(Sprite::createWithTexture(cache.addImage(picture(name, 16))));
        Director::getInstance().replaceScene(next);
        frame();
    };
    shown("first.png");
    // Once the first scene is replaced no sprite holds its picture, and a budget of 0 leaves no
    // room for it.
    shown("second.png");
    EXPECT_EQ(cache.getTextureCount(), 1u);
    EXPECT_TRUE(cache.getTextureForKey(dir.file("second.png")));
}

TEST_F(TextureCacheTest, RemovingByFolderAndByUse) {
    auto inBook = cache.addImage(picture("book/pages/a.png", 4));
    cache.addImage(picture("book/b.png", 4));
    cache.addImage(picture("bookshelf/c.png", 4)); // shares the start of the name, not the folder
    auto kept = cache.addImage(picture("other/d.png", 4));
    cache.removeTexturesUnder(dir.file("book"));
    EXPECT_FALSE(cache.getTextureForKey(dir.file("book/pages/a.png")));
    EXPECT_FALSE(cache.getTextureForKey(dir.file("book/b.png")));
    EXPECT_TRUE(cache.getTextureForKey(dir.file("bookshelf/c.png")));
    EXPECT_TRUE(inBook->isValid()); // whoever holds it keeps it

    // Of the two still cached, only the one in bookshelf has no holder outside the cache.
    cache.removeUnusedTextures();
    EXPECT_FALSE(cache.getTextureForKey(dir.file("bookshelf/c.png")));
    EXPECT_EQ(cache.getTextureForKey(dir.file("other/d.png")), kept);
}

TEST_F(TextureCacheTest, TexturesOfAGoneContextAreMadeAgain) {
    const std::string path = picture("a.png", 4);
    auto first = cache.addImage(path);
    ASSERT_TRUE(first && first->isValid());
    // A new surface is a new context.
    scene.reset();
    Director::reset();
    surface.reset();
    EXPECT_FALSE(first->isValid());
    startStage();
    auto second = cache.addImage(path);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->isValid());
    EXPECT_NE(second, first);
}
