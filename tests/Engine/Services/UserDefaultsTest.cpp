#include "ServicesSupport.h"

using namespace engine;
using services_test::LogCapture;

class UserDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override { FileUtils::getInstance().setWritablePath(root.path()); }
    void TearDown() override { services_test::resetServices(); }
    // As when the player starts again: the store reads its file afresh.
    UserDefaults& restarted() {
        UserDefaults::reset();
        return UserDefaults::getInstance();
    }
    std::string file() const { return root.file(UserDefaults::fileName); }

    test::TempDir root;
    UserDefaults& store = UserDefaults::getInstance();
};

TEST_F(UserDefaultsTest, EveryTypeSurvivesARestart) {
    const std::string oddKey = "key with\ttab\nand \\ backslash";
    const std::string oddText = "line one\nline two\t\\t not an escape\r";
    store.setBoolForKey("sound", true);
    store.setIntegerForKey("page", -42);
    store.setFloatForKey("volume", 0.1f);
    store.setDoubleForKey("elapsed", 1.0 / 3.0);
    store.setStringForKey(oddKey, oddText);
    store.setStringForKey("empty", "");

    auto& again = restarted();
    EXPECT_TRUE(again.getBoolForKey("sound"));
    EXPECT_EQ(again.getIntegerForKey("page"), -42);
    EXPECT_EQ(again.getFloatForKey("volume"), 0.1f);
    EXPECT_EQ(again.getDoubleForKey("elapsed"), 1.0 / 3.0);
    EXPECT_EQ(again.getStringForKey(oddKey), oddText);
    EXPECT_TRUE(again.hasKey("empty"));
    EXPECT_EQ(again.getStringForKey("empty", "default"), "");
}

TEST_F(UserDefaultsTest, MissingKeysGiveTheDefaults) {
    EXPECT_TRUE(store.getBoolForKey("none", true));
    EXPECT_EQ(store.getIntegerForKey("none", 7), 7);
    EXPECT_EQ(store.getFloatForKey("none", 2.5f), 2.5f);
    EXPECT_EQ(store.getDoubleForKey("none", -1.0), -1.0);
    EXPECT_EQ(store.getStringForKey("none", "fallback"), "fallback");
    EXPECT_FALSE(store.hasKey("none"));
    EXPECT_FALSE(FileUtils::getInstance().isFileExist(file())) << "reading writes nothing";
}

TEST_F(UserDefaultsTest, AValueReadAsAnotherTypeIsConverted) {
    store.setIntegerForKey("level", 3);
    store.setStringForKey("count", "12");
    EXPECT_EQ(store.getFloatForKey("level"), 3.0f);
    EXPECT_EQ(store.getStringForKey("level"), "3");
    EXPECT_EQ(store.getIntegerForKey("count"), 12);
}

TEST_F(UserDefaultsTest, ADeletedKeyStaysDeleted) {
    store.setIntegerForKey("a", 1);
    store.setIntegerForKey("b", 2);
    store.deleteValueForKey("a");
    auto& again = restarted();
    EXPECT_FALSE(again.hasKey("a"));
    EXPECT_EQ(again.getIntegerForKey("b"), 2);
}

TEST_F(UserDefaultsTest, ADamagedFileIsLoggedAndTheStoreStartsEmpty) {
    const std::vector<std::string> damaged{
        "i\tpage\tnot a number\n",     "b\tflag\t2\n",
        "s\ttext\tbad escape \\q\n",   "x\tkind\t1\n",
        "i\tno newline at the end\t1", std::string("\x89PNG\r\n\x1a\n\0\0", 10),
    };
    for (const auto& content : damaged) {
        test::writeFile(file(), "i\tkept\t1\n" + content);
        LogCapture logs;
        auto& again = restarted();
        EXPECT_FALSE(again.hasKey("kept")) << content;
        EXPECT_TRUE(logs.contains("damaged")) << content;
        again.setIntegerForKey("fresh", 5);
        EXPECT_EQ(restarted().getIntegerForKey("fresh"), 5) << "the next change writes a sound file";
    }
}

TEST_F(UserDefaultsTest, EachChangeIsOnDiskAtOnce) {
    store.setStringForKey("title", "Moon");
    const std::string written = test::readFile(file());
    EXPECT_NE(written.find("Moon"), std::string::npos);
    store.setStringForKey("title", "Moon");
    store.flush();
    EXPECT_EQ(test::readFile(file()), written);
    EXPECT_EQ(services_test::tree(root.path()).size(), 1u) << "no temporary file is left beside it";
}
