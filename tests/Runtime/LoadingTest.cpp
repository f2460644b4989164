/*
 * Launches books from a loopback server and checks what the host bridge, the log, the request
 * counts and the book folder show afterwards. The usual order is publish, launch, then frames
 * until a condition holds, after which the assertions read the state of the book launched last.
 * Within one test the storage folder and the server stay the same, so a second launch meets what
 * the first left on the device, and request counts add up. Server answers and download limits are
 * set before the launch they are meant for.
 */
#include "LoadingFixture.h"

#include "Engine/Nodes/Sprite.h"
#include "Engine/Scene/EventListener.h"
#include "Model/QLBook.h"
#include "Model/QLPage.h"

#include <filesystem>

using namespace loadingtest;
using services_test::ZipItem;
namespace fs = std::filesystem;

namespace {

// Puts the test's own entries last, so a refused entry stands behind a good folder and
// description. The checks that no book folder is left therefore also cover entries that were fine
// by themselves.
std::vector<ZipItem> packageOf(const std::string& description, std::vector<ZipItem> more = {}) {
    std::vector<ZipItem> items{{"bookassets/", ""}, {"bookassets/bookmap.plist", description}};
    items.insert(items.end(), more.begin(), more.end());
    return items;
}

// The extra keys are pasted as raw XML between the title and the pages, at the root of the
// description; this is how a test sets start_page, variables or physics. Nothing is escaped, so a
// title must hold no markup.
std::string titled(const std::string& title, const std::string& pages, const std::string& more = {}) {
    return bookmap("<key>title</key><string>" + title + "</string>" + more + "<key>pages</key><array>" +
                   pages + "</array>");
}

const std::string onePage = rectanglePage("night", "255 0 0", 0.5f, 0.5f, 0.25f, 0.25f);

class Loading : public LoadingFixture {
protected:
    // Every value that the loading percentage takes from now on.
    std::shared_ptr<std::vector<int>> recordPercentages() {
        // The listener shares ownership of the list because it can outlive the test body: the
        // caller's pointer goes when the body returns, and the application is shut down later, in
        // TearDown.
        auto seen = std::make_shared<std::vector<int>>();
        auto listener = engine::EventListenerCustom::create(
            quillon::LoadingScene::progressVariable, [this, seen](engine::EventCustom*) {
                const auto& values =
                    state().variables().globalVariables().at(quillon::LoadingScene::progressVariable);
                seen->push_back(static_cast<int>(values.front().asInt()));
            });
        // The listener is added to the variables of the book launched last, so this must follow
        // launch() and be repeated after another one. Called before the first frame runs, it
        // catches the percentages from 0 on.
        state().variables().addGlobalVariableListener(listener, quillon::LoadingScene::progressVariable, 1);
        return seen;
    }
    bool logged(const std::string& text) const { return log.contains(text); }
    // Compares whole calls, so a header has to be given with its title and subtitle exactly as the
    // bridge records them.
    int count(const std::string& call) const {
        return static_cast<int>(std::count(bridge->calls.begin(), bridge->calls.end(), call));
    }
};

TEST_F(Loading, ABookComesWithItsSplashAndProgressAndOpensAtItsStartPage) {
    // The start page is read through the value language: here from one of the book's own variables.
    const std::string startPage = "<key>variables</key><array><dict><key>variable</key><string>first</string>"
                                  "<key>values</key><array><integer>1</integer></array></dict></array>"
                                  "<key>start_page</key><string>{first}</string>";
    // Page numbers count from 0, so {first}, which is 1, opens the second page, "day". The current
    // page number is then 1 while the header tells the reader "Page 2 of 2".
    server.publish("1",
                   packageOf(titled("Moon", onePage + rectanglePage("day", "0 255 0", 0.5f, 0.5f, 0.2f, 0.2f),
                                    startPage)));
    launch();
    const auto percentages = recordPercentages();

    // Stops as soon as the sprite exists, while the fade is still under way; after more frames the
    // opacity check below could find it finished.
    ASSERT_TRUE(runUntil([this] { return loadingLayer() && loadingLayer()->getBackgroundSprite(); }));
    // Borrowed from the loading layer, so it must not be read once the page has come. The picture
    // is 64 by 36, so a scale of 1136 / 64 = 17.75 makes it 1136 by 639 on a stage 640 high.
    const engine::Sprite* splash = loadingLayer()->getBackgroundSprite();
    // 64 points wide, scaled to the stage's width, on the window's centre, fading in from nothing.
    EXPECT_FLOAT_EQ(splash->getScale(), 1136.0f / 64.0f);
    EXPECT_EQ(splash->getPosition(), engine::Vec2(568.0f, 320.0f));
    EXPECT_LT(splash->getOpacity(), 255);

    ASSERT_TRUE(runUntilPage());
    // front() and back() need an element, so an empty list ends the test here. is_sorted accepts
    // equal neighbours: the percentage may stand still but not fall back.
    ASSERT_FALSE(percentages->empty());
    EXPECT_EQ(percentages->front(), 0);
    EXPECT_EQ(percentages->back(), 100);
    EXPECT_TRUE(std::is_sorted(percentages->begin(), percentages->end()));

    EXPECT_TRUE(books().isLoadedBookWithId("moon"));
    EXPECT_EQ(state().getBook()->getCurrentPageNumber(), 1u);
    EXPECT_EQ(bridge->calls, (std::vector<std::string>{"header Loading... | Please Wait", "hidden",
                                                       "header Moon | Page 2 of 2"}));
    EXPECT_EQ(server.requests("/splash.png"), 1);
    EXPECT_EQ(server.requests("/book.version"), 1);
    EXPECT_EQ(server.requests("/book.zip"), 1);
    EXPECT_TRUE(logged("Book with ID: moon Uncompressed At : " + bookFolder() + "/"));
}

// The book's physics map comes first; the page that the book opens on replaces it with its own, each
// setting that its map leaves out at its default.
TEST_F(Loading, TheStartPageRunsWithItsOwnPhysicsSettingsOrElseTheBooks) {
    // The book's map sets both enabled and gravity, the page's map gravity alone. Opening on page
    // 1 must therefore give -20 with physics off: had the two maps been merged, enabled would have
    // stayed true from the book.
    const std::string bookPhysics = "<key>physics</key><dict><key>enabled</key><true/><key>gravity</key>"
                                    "<dict><key>y</key><integer>-5</integer></dict></dict>";
    const std::string falling = "<dict><key>physics</key><dict><key>gravity</key><dict><key>y</key>"
                                "<integer>-20</integer></dict></dict><key>objects</key><array/></dict>";
    const auto publish = [&](const std::string& version, int startPage) {
        server.publish(version, packageOf(titled("Moon", onePage + falling,
                                                 bookPhysics + "<key>start_page</key><integer>" +
                                                     std::to_string(startPage) + "</integer>")));
    };
    publish("1", 1);
    launch();
    ASSERT_TRUE(runUntilPage());
    EXPECT_EQ(state().getPhysicsGravity(), engine::Vec2(0.0f, -20.0f));
    EXPECT_FALSE(state().getPhysicsEnabled());

    // The version has to change too, or the copy on the device would be used and the new start
    // page would not be seen. Page 0 has no physics map, so the book's -5 and enabled stay in
    // force.
    publish("2", 0);
    launch();
    ASSERT_TRUE(runUntilPage());
    EXPECT_EQ(state().getPhysicsGravity(), engine::Vec2(0.0f, -5.0f));
    EXPECT_TRUE(state().getPhysicsEnabled());
}

TEST_F(Loading, TheSameVersionIsNotFetchedAgainAndANewOneIs) {
    server.publish("1", packageOf(titled("Moon", onePage)));
    launch();
    ASSERT_TRUE(runUntilPage());

    // Nothing is published in between: the version file is asked for a second time, finds the same
    // "1", and the package request is saved.
    launch();
    ASSERT_TRUE(runUntilPage());
    EXPECT_EQ(server.requests("/book.version"), 2);
    EXPECT_EQ(server.requests("/book.zip"), 1) << "the copy on the device is read again";
    EXPECT_TRUE(logged("Book with ID: moon Already Exists At : " + bookFolder() + "/"));

    server.publish("2", packageOf(titled("Sun", onePage)));
    launch();
    ASSERT_TRUE(runUntilPage());
    EXPECT_EQ(server.requests("/book.zip"), 2);
    EXPECT_EQ(state().getBook()->getTitle(), "Sun");
    EXPECT_EQ(bridge->calls.back(), "header Sun | Page 1 of 1");
}

// The book has closed itself, so its release waits half a second on its page scene, when the host
// launches another: the page leaves the stage before its state goes, and nothing of it reaches the new one.
TEST_F(Loading, ALaunchOverABookClosingItselfStartsFromAFreshState) {
    server.publish("1", packageOf(titled("Moon", onePage)));
    launch();
    ASSERT_TRUE(runUntilPage());
    // A mark on the old state; its absence at the end shows that the new launch did not take over
    // the old variables.
    state().variables().setGlobalVariable("score", 3);
    // Shared ownership keeps the old scene alive after it has left the stage, so that isRunning()
    // can still be asked.
    const auto oldPage = director().getRunningSceneShared();
    state().getBook()->getCurrentPage()->onCloseBook();
    ASSERT_EQ(bridge->calls.back(), "close");

    launch("sun");
    // Checked before another frame runs, so it is the launch itself that must take the old page
    // off the stage.
    EXPECT_FALSE(oldPage->isRunning());
    ASSERT_TRUE(runUntilPage());
    // 60 frames of 1/60 second make one second, twice the delay of the old book's release, so a
    // release still pending would have struck by now.
    for (int i = 0; i < 60; ++i)
        frame();
    EXPECT_EQ(state().getBookID(), "sun");
    ASSERT_NE(state().getBook(), nullptr) << "the old book's release did not reach the new state";
    // The server hands out the same package whatever the id, so the book launched as "sun" still
    // has the title "Moon".
    EXPECT_EQ(state().getBook()->getTitle(), "Moon");
    EXPECT_EQ(state().variables().getGlobalVariables().count("score"), 0u);
    EXPECT_TRUE(quillon::PageWatch::isPageOnScreen());
}

TEST_F(Loading, AFolderThatIsNotAWholeBookIsFetchedWhateverTheVersionSays) {
    server.publish("1", packageOf(titled("Moon", onePage)));
    launch();
    ASSERT_TRUE(runUntilPage());
    // The version still matches, so the missing description is the one thing that can make the
    // second launch fetch the package again.
    fs::remove(bookFolder() + "/bookassets/bookmap.plist");

    launch();
    ASSERT_TRUE(runUntilPage());
    EXPECT_EQ(server.requests("/book.zip"), 2);
    EXPECT_TRUE(books().isLoadedBookWithId("moon"));
}

TEST_F(Loading, AFailedDownloadIsTriedOnceMoreFromTheSplashAndThenTheHostIsAskedToClose) {
    server.answerPackage(BookServer::Answer::Missing);
    launch();
    ASSERT_TRUE(runUntilClosed());
    // Two more seconds of frames give a third attempt or a second close request time to show up in
    // the counts below.
    for (int i = 0; i < 120; ++i)
        frame();

    EXPECT_EQ(server.requests("/splash.png"), 2);
    EXPECT_EQ(server.requests("/book.zip"), 2) << "one retry, and no attempt after the second failure";
    EXPECT_EQ(count("close"), 1);
    EXPECT_EQ(bridge->calls.back(), "close");
    EXPECT_TRUE(logged("Download Book Error : 1"));
    EXPECT_TRUE(logged("Splash image request canceled"));
    EXPECT_TRUE(logged("Download and Uncompress Failed.  Trying one more time..."));
    EXPECT_FALSE(books().isLoadedBookWithId("moon"));
    ASSERT_NE(loadingLayer(), nullptr) << "the scene stays until the host replaces it";
    EXPECT_TRUE(loadingLayer()->getRetryAllowed());
}

TEST_F(Loading, AFailedSplashLeavesOnlyTheCloseButtonWhoseTapAsksTheHostToClose) {
    server.answerSplash(BookServer::Answer::Missing);
    launch();
    ASSERT_TRUE(runUntil([this] { return logged("onHttpRequestCompleted - Response failed"); }));
    // A second and a half of frames after the failure, so that a load going on without the splash
    // would show in the request counts.
    for (int i = 0; i < 90; ++i)
        frame();
    EXPECT_TRUE(logged("onHttpRequestCompleted - Response code: 404"));
    EXPECT_EQ(server.requests("/book.version"), 0);
    EXPECT_EQ(server.requests("/book.zip"), 0);
    EXPECT_FALSE(bridge->closed());

    const auto* layer = loadingLayer();
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->getChildrenCount(), 1u);
    const engine::Node* button = layer->getChildByTag(quillon::LoadingScene::closeButtonTag);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getOpacity(), 125);
    // Its top left corner at the window's left edge, nine tenths up.
    const engine::Rect box = button->getBoundingBox();
    EXPECT_FLOAT_EQ(box.getMinX(), 0.0f);
    EXPECT_FLOAT_EQ(box.getMaxY(), 576.0f);

    // The centre of the box is sure to hit the button; until this tap the host has not been asked
    // to close.
    tap({box.getMidX(), box.getMidY()});
    EXPECT_EQ(bridge->calls.back(), "close");
    EXPECT_EQ(count("close"), 1);
}

TEST_F(Loading, ASplashThatNeverComesLeavesTheCloseButtonToo) {
    server.answerSplash(BookServer::Answer::Hang);
    // The server accepts the request and then sends nothing. Without a short read timeout, a frame
    // could wait up to 20 seconds for the pending request.
    engine::HttpClient::getInstance().setTimeoutForRead(1);
    launch();
    ASSERT_TRUE(runUntil([this] { return logged("onHttpRequestCompleted - Response failed"); }));
    EXPECT_EQ(server.requests("/book.version"), 0);
    ASSERT_NE(loadingLayer(), nullptr);
    EXPECT_EQ(loadingLayer()->getChildrenCount(), 1u);
    EXPECT_FALSE(bridge->closed());
}

TEST_F(Loading, ASplashThatIsNoPictureOnlyLeavesThePictureOut) {
    // The request itself succeeds here, unlike a 404, which stops the load: it is the decoding
    // that fails, and the book still opens.
    server.setSplash("<html>moved</html>");
    server.publish("1", packageOf(titled("Moon", onePage)));
    launch();
    ASSERT_TRUE(runUntilPage());
    EXPECT_TRUE(logged("the splash picture cannot be shown; the book is loaded without it"));
    EXPECT_EQ(bridge->calls.back(), "header Moon | Page 1 of 1");
}

TEST_F(Loading, TheCloseButtonWorksWhileTheBookDownloads) {
    server.publish("1", packageOf(titled("Moon", onePage)));
    server.answerPackage(BookServer::Answer::Hang);
    // A frame would otherwise wait for the hanging download before it runs, and the tap could not
    // come in the middle of it. Each frame now pauses 5 ms, so the 2000 frames below allow at
    // least ten seconds.
    waitForNetwork = false;
    launch();
    ASSERT_TRUE(runUntil([this] { return server.requests("/book.zip") == 1; }, 2000));
    // The button's top left corner is at 0,576, so this point lies 10 to the right of it and 16
    // below, inside the button.
    tap({10.0f, 560.0f});
    EXPECT_EQ(bridge->calls.back(), "close");

    // The host replaces the scene: the download is cut off and leaves nothing that looks like a book.
    app.closeBook();
    director().mainLoop(1.0f / 60.0f);
    EXPECT_EQ(loadingLayer(), nullptr);
    EXPECT_FALSE(books().isLoadedBookWithId("moon"));
    EXPECT_FALSE(fs::exists(bookFolder())) << "not even an empty folder";
    EXPECT_FALSE(fs::exists(temp.file("storage/books/.moon.download")));
}

TEST_F(Loading, AHostThatClosesBeforeTheBookIsReadKeepsItUnread) {
    server.publish("1", packageOf(titled("Moon", onePage)));
    launch();
    // This line is logged when the package is in place but the book is not yet read, which is the
    // gap that the close must fall into.
    ASSERT_TRUE(runUntil([this] { return logged("Uncompressed At"); }));
    app.closeBook();
    for (int i = 0; i < 120; ++i)
        frame();
    EXPECT_EQ(state().getBook(), nullptr);
    EXPECT_EQ(bridge->calls, std::vector<std::string>{"header Loading... | Please Wait"});
    EXPECT_TRUE(books().isLoadedBookWithId("moon")) << "the package is in place for the next time";
}

TEST_F(Loading, AFailedUpdateKeepsTheCopyOnTheDeviceAndTheReadersFiles) {
    const std::string first = titled("Moon", onePage);
    server.publish("1", packageOf(first));
    launch();
    ASSERT_TRUE(runUntilPage());
    // This file is in no package, so an update that cleared the folder before it had a good
    // replacement would lose it.
    test::writeFile(bookFolder() + "/bookassets/screenshot.png", "the reader's picture");

    // A new version whose package is cut short: both attempts fail.
    const std::string whole = services_test::makeZip(packageOf(titled("Sun", onePage)));
    // The half is served as a complete answer, so the download succeeds and the unpacking fails.
    // With the first launch's request, the two attempts make three.
    server.publishBytes("2", whole.substr(0, whole.size() / 2));
    launch();
    ASSERT_TRUE(runUntilClosed());
    EXPECT_EQ(server.requests("/book.zip"), 3);

    EXPECT_TRUE(books().isLoadedBookWithId("moon"));
    EXPECT_EQ(test::readFile(bookFolder() + "/bookassets/bookmap.plist"), first);
    EXPECT_EQ(test::readFile(bookFolder() + "/bookassets/screenshot.png"), "the reader's picture");
    for (const auto& entry : fs::directory_iterator(temp.file("storage/books")))
        EXPECT_EQ(entry.path().filename(), "moon") << "nothing is left beside the book";
}

TEST_F(Loading, HostilePackagesAreRefusedWithALineAndLeaveNoBookBehind) {
    const std::string description = titled("Moon", onePage);
    const std::string outside = temp.file("outside");
    const std::string whole = services_test::makeZip(packageOf(description));
    struct Case {
        std::string name;
        std::string package;
        BookServer::Answer answer;
        std::string line;
    };
    // "truncated" and "cut" fail at different stages: the first is half a package delivered in
    // full, which cannot be opened, the second a whole package whose connection ends half-way, so
    // the download itself fails.
    const std::vector<Case> cases{
        {"climbing", services_test::makeZip(packageOf(description, {{"../escaped", "out"}})),
         BookServer::Answer::Whole, "the package entry \"../escaped\" is refused: it leaves the folder"},
        {"absolute", services_test::makeZip(packageOf(description, {{outside, "out"}})),
         BookServer::Answer::Whole, "is refused: an absolute name"},
        {"link", services_test::makeZip(packageOf(description, {{"bookassets/passwd", "/etc/passwd", true}})),
         BookServer::Answer::Whole, "the package entry \"bookassets/passwd\" is refused: a symbolic link"},
        {"large",
         services_test::makeZip(packageOf(description, {{"bookassets/big.bin", std::string(100000, 'a')}})),
         BookServer::Answer::Whole, "the package unpacks to more than 50000 bytes"},
        {"truncated", whole.substr(0, whole.size() / 2), BookServer::Answer::Whole,
         "cannot open the package"},
        {"cut", whole, BookServer::Answer::Cut, "PackageManager: cannot download"},
        {"hanging", whole, BookServer::Answer::Hang, "PackageManager: cannot download"},
    };
    // Both limits must stand before the first launch: 100000 bytes of 'a' exceed the 50000
    // allowed, and the stall timeout ends the hanging case. TearDown puts the defaults back.
    quillon::LoadingScene::downloads().maxUnpackedBytes = 50000;
    quillon::LoadingScene::downloads().stallTimeout = 1;
    for (const auto& [name, package, answer, line] : cases) {
        SCOPED_TRACE(name);
        // closed() searches the whole list, so a "close" left from the previous case would end the
        // wait below at once.
        bridge->calls.clear();
        // The case's name serves as both version and book id, so each case has a folder of its own
        // and finds no copy from an earlier one.
        server.publishBytes(name, package);
        server.answerPackage(answer);
        launch(name);
        ASSERT_TRUE(runUntilClosed());
        EXPECT_TRUE(logged(line));
        EXPECT_FALSE(books().isLoadedBookWithId(name));
        // "../escaped" taken from a folder directly inside storage/books would land here.
        EXPECT_FALSE(fs::exists(temp.file("storage/books/escaped")));
        EXPECT_FALSE(fs::exists(outside));
        EXPECT_FALSE(fs::exists(bookFolder(name))) << "no part of the package, nor an empty folder";
    }
}

TEST_F(Loading, ADescriptionNestedTooDeepOpensAsABookWithoutPages) {
    std::string nested;
    for (int i = 0; i < 100000; ++i)
        nested += "<array>";
    // Each array is closed again, so the XML is well formed and its depth is all that is wrong
    // with it.
    for (int i = 0; i < 100000; ++i)
        nested += "</array>";
    server.publish("1", packageOf(bookmap("<key>pages</key>" + nested)));
    launch();
    // Waits for the log line because no page will come to wait for.
    ASSERT_TRUE(runUntil([this] { return logged("book does not have any page"); }));
    EXPECT_TRUE(logged("nested deeper than"));
    EXPECT_EQ(bridge->calls.back(), "header  | ");
    EXPECT_FALSE(quillon::PageWatch::isPageOnScreen());
}

TEST_F(Loading, APictureNamedOutsideTheBookIsRefusedAndThePageGoesOn) {
    // The file exists and is a real picture. From storage/books/moon/bookassets, three steps up
    // lead to storage, so the path does reach it, and the missing node comes from the refusal, not
    // from a failed read.
    test::writeFile(temp.file("storage/secret.png"), pngOf(4, 4, {255, 255, 255, 255}));
    const std::string escaping =
        "<dict><key>objects</key><array><dict><key>type</key><string>image</string>"
        "<key>tag</key><integer>3</integer>"
        "<key>image_path</key><string>../../../secret.png</string></dict>"
        "<dict><key>type</key><string>image</string><key>tag</key><integer>4</integer>"
        "<key>color</key><string>0 0 255</string></dict></array></dict>";
    server.publish("1", packageOf(titled("Moon", escaping)));
    launch();
    ASSERT_TRUE(runUntilPage());
    EXPECT_TRUE(logged("PathGate: refused \"../../../secret.png\""));
    EXPECT_EQ(state().getBookLayer()->getChildByTag(3), nullptr);
    EXPECT_NE(state().getBookLayer()->getChildByTag(4), nullptr);
}

TEST_F(Loading, ALaunchWhoseIdCannotNameAFolderIsRefused) {
    // Joined to storage/books, ".." would name the storage folder itself and "a/b" a folder inside
    // another, so neither names a book's own folder.
    for (const std::string id : {"..", "a/b", ""}) {
        SCOPED_TRACE(id);
        // Cleared so that the last call checked below belongs to this id.
        bridge->calls.clear();
        launch(id);
        for (int i = 0; i < 10; ++i)
            frame();
        EXPECT_EQ(bridge->calls.back(), "close");
        EXPECT_TRUE(logged("the book id \"" + id + "\" cannot name a folder"));
    }
    EXPECT_EQ(server.requests("/splash.png"), 0);
    EXPECT_EQ(server.requests("/book.version"), 0);
    EXPECT_FALSE(fs::exists(temp.file("storage/books"))) << "nothing is made";
}

} // namespace
