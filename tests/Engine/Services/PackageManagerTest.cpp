#include "ServicesSupport.h"

#include "Engine/Services/PackageManager.h"

using namespace engine;
using services_test::ZipItem;
namespace fs = std::filesystem;

namespace {

struct Recorder : PackageManagerDelegate {
    std::vector<std::string> events;
    void onError(int code) override { events.push_back("error " + std::to_string(code)); }
    void onProgress(int percent) override { events.push_back("progress " + std::to_string(percent)); }
    void onSuccess() override { events.push_back("success"); }
    // The answer, with the progress reports left out.
    std::string outcome() const {
        for (const auto& event : events)
            if (event.rfind("progress", 0) != 0) return event;
        return "none";
    }
};

} // namespace

class PackageManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::getInstance().setWritablePath(root.file("writable"));
        server.routes().Get("/version.txt", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(mutex);
            res.set_content(version, "text/plain");
        });
        server.routes().Get("/package.zip", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(mutex);
            res.set_content(package, "application/zip");
        });
        // Promises a whole package and closes the connection half-way through it.
        server.routes().Get("/cut.zip", [this](const httplib::Request&, httplib::Response& res) {
            std::string whole;
            {
                std::lock_guard lock(mutex);
                whole = package;
            }
            res.set_content_provider(whole.size(), "application/zip",
                                     [whole](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         if (offset >= whole.size() / 2) return false;
                                         sink.write(whole.data(), whole.size() / 2);
                                         return true;
                                     });
        });
        server.routes().Get("/slow.zip", [](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(1000000, "application/zip",
                                     [](std::size_t, std::size_t, httplib::DataSink& sink) {
                                         std::this_thread::sleep_for(std::chrono::milliseconds(20));
                                         return sink.is_writable() && sink.write("0123456789", 10);
                                     });
        });
        server.start();
        fs::create_directories(storage);
    }
    void TearDown() override { services_test::resetServices(); }

    void publish(const std::string& text, const std::vector<ZipItem>& items) {
        std::lock_guard lock(mutex);
        version = text;
        package = services_test::makeZip(items);
    }
    void publishBytes(const std::string& text, std::string bytes) {
        std::lock_guard lock(mutex);
        version = text;
        package = std::move(bytes);
    }

    std::unique_ptr<PackageManager> manager(const std::string& packagePath = "/package.zip") {
        auto made =
            std::make_unique<PackageManager>(server.url(packagePath), server.url("/version.txt"), storage);
        made->setDelegate(&recorder);
        return made;
    }

    // Runs an update to its end and gives its answer.
    std::string update(PackageManager& packages) {
        recorder.events.clear();
        packages.update();
        services_test::runFrame();
        return recorder.outcome();
    }

    // The books folder holds the storage folder and nothing else: no staging copy, nothing unpacked
    // outside it.
    void expectNothingBesideTheStorage() {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(root.file("books")))
            names.insert(entry.path().filename());
        EXPECT_EQ(names, (std::set<std::string>{"one"}));
        EXPECT_FALSE(fs::exists(root.file("evil.txt")));
        EXPECT_FALSE(fs::exists(root.file("books/evil.txt")));
    }

    const std::vector<ZipItem> firstEdition{
        {"bookassets/", ""},
        {"bookassets/bookmap.plist", "<plist>first</plist>"},
        {"bookassets/pics/cover.png", std::string(300000, 'c')},
    };

    test::TempDir root;
    const std::string storage = root.file("books/one/");
    services_test::LoopbackServer server;
    std::mutex mutex;
    std::string version;
    std::string package;
    Recorder recorder;
};

TEST_F(PackageManagerTest, AFirstDownloadIsUnpackedWithProgressThenSuccess) {
    publish(" 1.0\n", firstEdition);
    auto packages = manager();
    packages->update();
    EXPECT_TRUE(HttpClient::getInstance().hasPendingWork());
    HttpClient::getInstance().waitForPendingWork(10.0);
    EXPECT_TRUE(recorder.events.empty()) << "nothing before the main thread runs its queue";
    Director::getInstance().mainLoop(1.0f / 60.0f);

    ASSERT_GE(recorder.events.size(), 3u);
    EXPECT_EQ(recorder.events.front(), "progress 0");
    EXPECT_EQ(recorder.events[recorder.events.size() - 2], "progress 100");
    EXPECT_EQ(recorder.events.back(), "success");
    int last = -1;
    for (std::size_t i = 0; i + 1 < recorder.events.size(); ++i) {
        const int percent = std::stoi(recorder.events[i].substr(9));
        EXPECT_GT(percent, last) << "progress only grows";
        last = percent;
    }
    EXPECT_EQ(test::readFile(storage + "bookassets/bookmap.plist"), "<plist>first</plist>");
    EXPECT_EQ(fs::file_size(storage + "bookassets/pics/cover.png"), 300000u);
    EXPECT_EQ(packages->getVersion(), "1.0");
    expectNothingBesideTheStorage();
}

TEST_F(PackageManagerTest, TheSameVersionAnswersNoNewVersion) {
    publish("7", firstEdition);
    auto packages = manager();
    ASSERT_EQ(update(*packages), "success");
    publish("\t7 \r\n", firstEdition);
    EXPECT_EQ(update(*packages), "error 2");
    EXPECT_EQ(recorder.events.size(), 1u);

    // Another manager for the same package knows the stored version too.
    EXPECT_EQ(update(*manager()), "error 2");
    packages->deleteVersion();
    EXPECT_EQ(update(*packages), "success");
}

TEST_F(PackageManagerTest, ANewVersionReplacesTheContentAndKeepsTheReaderFiles) {
    publish("1", firstEdition);
    auto packages = manager();
    ASSERT_EQ(update(*packages), "success");
    test::writeFile(storage + "bookassets/screenshot.png", "the reader's picture");
    test::writeFile(storage + "bookassets/saved/page2.png", "another");

    publish("2", {{"bookassets/bookmap.plist", "<plist>second</plist>"},
                  {"bookassets/pics/cover.png", "new cover"},
                  {"bookassets/pics/back.png", "back"}});
    ASSERT_EQ(update(*packages), "success");
    EXPECT_EQ(services_test::tree(storage), (std::set<std::string>{
                                                "bookassets/",
                                                "bookassets/bookmap.plist=<plist>second</plist>",
                                                "bookassets/pics/",
                                                "bookassets/pics/cover.png=new cover",
                                                "bookassets/pics/back.png=back",
                                                "bookassets/screenshot.png=the reader's picture",
                                                "bookassets/saved/",
                                                "bookassets/saved/page2.png=another",
                                            }));
    EXPECT_EQ(packages->getVersion(), "2");
    expectNothingBesideTheStorage();
}

// Each package below fails; the copy already there stays as it was, with its version.
TEST_F(PackageManagerTest, AFailedUpdateLeavesTheStorageAsItWas) {
    publish("1", firstEdition);
    auto packages = manager();
    ASSERT_EQ(update(*packages), "success");
    test::writeFile(storage + "bookassets/screenshot.png", "kept");
    const auto before = services_test::tree(storage);

    const std::string whole = services_test::makeZip({{"bookassets/bookmap.plist", std::string(5000, 'x')},
                                                      {"bookassets/more.png", std::string(5000, 'y')}});
    std::string noise(20000, '\0');
    unsigned seed = 1;
    for (auto& c : noise)
        c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 16);
    std::string damaged =
        services_test::makeZip({{"bookassets/bookmap.plist", "m"}, {"bookassets/noise.bin", noise}});
    damaged[damaged.size() / 2] = static_cast<char>(~damaged[damaged.size() / 2]);
    struct Case {
        std::string what;
        std::string bytes;
        std::string answer;
    };
    const std::vector<Case> cases{
        {"climbs out", services_test::makeZip({{"bookassets/a.png", "a"}, {"../evil.txt", "evil"}}),
         "error 3"},
        {"climbs out later", services_test::makeZip({{"bookassets/../../evil.txt", "evil"}}), "error 3"},
        {"absolute", services_test::makeZip({{"bookassets/a.png", "a"}, {root.file("evil.txt"), "evil"}}),
         "error 3"},
        {"symbolic link", services_test::makeZip({{"bookassets/link", "../../../evil.txt", true}}),
         "error 3"},
        {"truncated", whole.substr(0, whole.size() / 2), "error 3"},
        {"not a zip", "plain text", "error 3"},
        {"damaged inside", damaged, "error 3"},
    };
    for (const auto& c : cases) {
        publishBytes("2", c.bytes);
        EXPECT_EQ(update(*packages), c.answer) << c.what;
        EXPECT_EQ(services_test::tree(storage), before) << c.what;
        EXPECT_EQ(packages->getVersion(), "1") << c.what;
        expectNothingBesideTheStorage();
    }
}

// Files are unpacked several at once: each of many arrives whole, and a damaged one after them all fails
// the update and leaves the copy there as it was.
TEST_F(PackageManagerTest, ManyFilesArriveWholeAndALateDamagedOneFailsTheWhole) {
    std::vector<ZipItem> items{{"bookassets/", ""}};
    std::set<std::string> expected{"bookassets/", "bookassets/pics/"};
    for (int i = 0; i < 40; ++i) {
        const std::string name = "bookassets/pics/p" + std::to_string(i) + ".png";
        const std::string content =
            std::string(1000 + static_cast<std::size_t>(i) * 3700, static_cast<char>('a' + i % 26)) +
            std::to_string(i);
        items.push_back({name, content});
        expected.insert(name + "=" + content);
    }
    publish("1", items);
    auto packages = manager();
    ASSERT_EQ(update(*packages), "success");
    EXPECT_EQ(services_test::tree(storage), expected);

    std::string noise(20000, '\0');
    unsigned seed = 7;
    for (auto& c : noise)
        c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 16);
    items.push_back({"bookassets/noise.bin", noise});
    std::string damaged = services_test::makeZip(items);
    const auto inside = damaged.find(noise.substr(10000, 32));
    ASSERT_NE(inside, std::string::npos);
    damaged[inside] = static_cast<char>(~damaged[inside]);
    publishBytes("2", damaged);
    EXPECT_EQ(update(*packages), "error 3");
    EXPECT_EQ(services_test::tree(storage), expected);
    EXPECT_EQ(packages->getVersion(), "1");
    expectNothingBesideTheStorage();
}

TEST_F(PackageManagerTest, TheUnpackLimitsStopAPackageThatIsTooLarge) {
    publish("1", {{"bookassets/bookmap.plist", std::string(600, 'm')},
                  {"bookassets/b.png", std::string(600, 'b')}});
    auto packages = manager();
    packages->setUnpackLimits(1000, 10);
    EXPECT_EQ(update(*packages), "error 3");
    EXPECT_TRUE(services_test::tree(storage).empty());
    expectNothingBesideTheStorage();

    publish("1", {{"bookassets/", ""}, {"bookassets/bookmap.plist", "m"}, {"bookassets/b.png", "b"}});
    packages->setUnpackLimits(10000, 2);
    EXPECT_EQ(update(*packages), "error 3") << "three entries with the folder";
    expectNothingBesideTheStorage();
    packages->setUnpackLimits(10000, 3);
    EXPECT_EQ(update(*packages), "success");
}

TEST_F(PackageManagerTest, NetworkFailuresAnswerOne) {
    publish("1", firstEdition);
    auto cut = manager("/cut.zip");
    EXPECT_EQ(update(*cut), "error 1") << "a body cut short";
    EXPECT_TRUE(services_test::tree(storage).empty());
    expectNothingBesideTheStorage();

    auto missing = manager("/missing.zip");
    EXPECT_EQ(update(*missing), "error 1") << "a package that is not there";

    PackageManager noVersion(server.url("/package.zip"), server.url("/no-version.txt"), storage);
    noVersion.setDelegate(&recorder);
    EXPECT_EQ(update(noVersion), "error 1") << "a version file that is not there";
    EXPECT_EQ(noVersion.getVersion(), "");
}

TEST_F(PackageManagerTest, AHangingServerFailsAfterTheStallTimeout) {
    services_test::SilentListener hanging;
    PackageManager packages(hanging.url("/package.zip"), hanging.url("/version.txt"), storage);
    packages.setDelegate(&recorder);
    packages.setConnectionTimeout(1);
    packages.setStallTimeout(1);
    EXPECT_EQ(update(packages), "error 1");
}

TEST_F(PackageManagerTest, DroppingTheManagerMidDownloadDeliversNothingAndChangesNothing) {
    publish("1", firstEdition);
    auto packages = manager("/slow.zip");
    packages->update();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(packages->isUpdating());
    packages.reset();
    services_test::runFrame();
    // Progress reported before the drop was queued already; it is not delivered either.
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_TRUE(services_test::tree(storage).empty());
    expectNothingBesideTheStorage();
}

TEST_F(PackageManagerTest, ClearingTheDelegateStopsLateDeliveries) {
    publish("1", firstEdition);
    auto packages = manager();
    packages->update();
    packages->setDelegate(nullptr);
    services_test::runFrame();
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_EQ(test::readFile(storage + "bookassets/bookmap.plist"), "<plist>first</plist>")
        << "the work itself went on";
}

TEST_F(PackageManagerTest, AnUpdateCutOffByTheProcessIsPutRightNextTime) {
    publish("1", firstEdition);
    auto packages = manager();
    ASSERT_EQ(update(*packages), "success");
    // As if the process ended between the two renames: the old copy aside, nothing in its place.
    fs::rename(root.file("books/one"), root.file("books/.one.previous"));
    test::writeFile(root.file("books/.one.download/content/bookassets/half.png"), "half");
    packages->deleteVersion();
    publishBytes("2", "broken");
    EXPECT_EQ(update(*packages), "error 3");
    EXPECT_EQ(test::readFile(storage + "bookassets/bookmap.plist"), "<plist>first</plist>");
    expectNothingBesideTheStorage();
}

// A host that plays a book from its own disk gives file addresses.
TEST_F(PackageManagerTest, APackageOnTheLocalDiskTakesTheSameRoad) {
    test::writeFile(root.file("local/version.txt"), "local 1\n");
    test::writeFile(root.file("local/book.zip"), services_test::makeZip(firstEdition));
    PackageManager packages("file://" + root.file("local/book.zip"),
                            "file://" + root.file("local/version.txt"), storage);
    packages.setDelegate(&recorder);
    EXPECT_EQ(update(packages), "success");
    EXPECT_EQ(test::readFile(storage + "bookassets/bookmap.plist"), "<plist>first</plist>");
    EXPECT_EQ(update(packages), "error 2");
    PackageManager missing("file://" + root.file("local/none.zip"),
                           "file://" + root.file("local/version.txt"), root.file("books/two"));
    missing.setDelegate(&recorder);
    EXPECT_EQ(update(missing), "error 1");
}
