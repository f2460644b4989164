/*
 * Starts the player as a separate program and judges it by its exit status, its two outputs and
 * the files it leaves behind. Runs made through quillonIn in one test share that test's storage,
 * so a later run sees what an earlier one installed or deleted. Tests that need another storage
 * folder pass --storage to quillon themselves. Statuses separate the outcomes: 2 for arguments,
 * storage or script lines that are refused, 1 for a book that is not there or a page that never
 * came. The later tests serve packages from a loopback server inside the test process and follow a
 * book from its source to its first page.
 */
#include "Engine/Services/ServicesSupport.h"
#include "Hosts/PlayerRun.h"
#include "support/TestSupport.h"

#include "Engine/Render/Image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

using player_test::Result;

namespace {
class PlayerTest : public player_test::PlayerRun {
protected:
    // Puts a book straight into the storage, with no player run and no install. The description is
    // an empty dictionary, enough for has and delete, which are asked about the book but never
    // play it.
    void book(const std::string& id) {
        test::writeFile(storage() + "/books/" + id + "/bookassets/bookmap.plist", "<plist><dict/></plist>");
    }
};

// The fault goes to standard error as one plain line that names it.
void expectOneLine(const Result& run, const std::string& naming) {
    const auto lines = run.errLines();
    // An ASSERT in a helper returns from the helper alone, so the calling test carries on. Here it
    // keeps lines[0] from being read when nothing was logged.
    ASSERT_EQ(lines.size(), 1u) << run.err;
    EXPECT_NE(lines[0].find(naming), std::string::npos) << lines[0];
}
} // namespace

TEST_F(PlayerTest, HasAnswersByExitStatusAndDeleteRemoves) {
    book("alpha");
    book("beta");
    EXPECT_EQ(quillonIn({"has", "alpha"}).status, 0);
    const Result missing = quillonIn({"has", "gamma"});
    EXPECT_EQ(missing.status, 1);
    expectOneLine(missing, "gamma");

    EXPECT_EQ(quillonIn({"delete", "alpha"}).status, 0);
    EXPECT_FALSE(fs::exists(storage() + "/books/alpha"));
    EXPECT_EQ(quillonIn({"has", "alpha"}).status, 1);
    // Deleting one book must leave its neighbour alone; beta is also what gives the --all below
    // something to remove.
    EXPECT_EQ(quillonIn({"has", "beta"}).status, 0);

    EXPECT_EQ(quillonIn({"delete", "--all"}).status, 0);
    EXPECT_EQ(quillonIn({"has", "beta"}).status, 1);
    // Deleting all the books empties the books folder but keeps the folder itself.
    EXPECT_TRUE(fs::is_directory(storage() + "/books"));
}

TEST_F(PlayerTest, MakesTheStorageFolderWithItsParents) {
    const std::string deep = temp.path() + "/a/b/c";
    // The status is 1, not 2: a storage that had to be made first is no fault, it just holds no
    // alpha. Even a mere question creates the folders.
    EXPECT_EQ(quillon({"has", "--storage", deep, "alpha"}).status, 1);
    EXPECT_TRUE(fs::is_directory(deep + "/books"));
}

TEST_F(PlayerTest, AStorageFolderThatCannotBeMadeIsAClearLine) {
    // A plain file stands where a parent folder is needed, so making "file/sub" fails whatever the
    // permissions of the user running the test.
    test::writeFile(temp.file("file"), "in the way");
    for (const auto& command : std::vector<std::vector<std::string>>{
             {"has", "alpha"}, {"delete", "--all"}, {"play", exampleBook(), "--headless", "--script", "-"}}) {
        std::vector<std::string> args = command;
        // The option goes right after the command word, as quillonIn would put it, but names the
        // blocked folder instead of this test's storage.
        args.insert(args.begin() + 1, {"--storage", temp.file("file") + "/sub"});
        const Result run = quillon(args, "frames 1\n");
        EXPECT_EQ(run.status, 2) << command[0];
        expectOneLine(run, "storage");
        EXPECT_EQ(run.out, "") << command[0];
    }
}

TEST_F(PlayerTest, BadArgumentsEndWithStatusTwoAndOneLine) {
    const std::string book = exampleBook();
    struct Case {
        std::vector<std::string> args;
        std::string naming;
    };
    // Each entry pairs a command line with a word that its one line of error must hold. Several
    // entries are valid but for one missing partner, such as --headless without --script or a
    // package URL without --version-url, so adding that partner to an entry would stop it testing
    // anything.
    const std::vector<Case> cases{
        {{"play", "--storage", storage()}, "BOOK"},
        {{"play", "--storage", storage(), temp.file("nowhere")}, "nowhere"},
        {{"play", "--storage", storage(), "http://127.0.0.1:9/book.zip"}, "--version-url"},
        {{"play", "--storage", storage(), book, "--headless"}, "--headless needs --script"},
        {{"play", "--storage", storage(), book, "--window", "0x640", "--headless", "--script", "-"},
         "--window"},
        {{"play", "--storage", storage(), book, "--window", "big"}, "--window"},
        {{"play", "--storage", storage(), book, "--effects-volume", "2"}, "effects-volume"},
        {{"play", "--storage", storage(), book, "--audio-out", temp.file("a.wav")},
         "--audio-out needs --headless"},
        {{"play", "--storage", storage(), book, "--headless", "--script", temp.file("none.txt")}, "none.txt"},
        {{"play", "--storage", storage(), book, "--id", "a/b", "--headless", "--script", "-"}, "a/b"},
        {{"delete", "--storage", storage()}, "--all"},
        {{"delete", "--storage", storage(), "alpha", "--all"}, "--all"},
        {{"delete", "--storage", storage(), ".."}, ".."},
        {{"shelve", "alpha"}, "shelve"},
    };
    for (const auto& [args, naming] : cases) {
        // Called through quillon, because the entries carry their own --storage, and "shelve" must
        // be refused as a command without one.
        const Result run = quillon(args);
        EXPECT_EQ(run.status, 2) << args[0] << " " << naming;
        expectOneLine(run, naming);
    }
}

TEST_F(PlayerTest, ABadScriptLineStopsTheRunBeforeItStarts) {
    struct Case {
        std::string script;
        std::string naming;
    };
    const std::vector<Case> cases{
        {"wait-page\njump 1\n", "script line 2: unknown command \"jump\""},
        {"# a comment\n\ntap 0.5\n", "script line 3: tap: too few arguments"},
        {"tap 0.5 0.5 0.5\n", "script line 1: tap: too many arguments"},
        {"frames -1\n", "script line 1: frames"},
        {"wait soon\n", "script line 1: wait: \"soon\" is not a number"},
        {"frames 1\nkey home\n", "script line 2: key"},
        {"snapshot shot.jpg\n", "script line 1: snapshot"},
        {"down one 0.5 0.5\n", "script line 1: down"},
        {"get 12\n", "script line 1: get"},
        {"tilt 0 0 nan\n", "script line 1: tilt"},
        {"tap 0.5 1e39\n", "script line 1: tap: \"1e39\" is too large"},
    };
    for (const auto& [script, naming] : cases) {
        const Result run = quillonIn({"play", exampleBook(), "--headless", "--script", "-"}, script);
        EXPECT_EQ(run.status, 2) << script;
        expectOneLine(run, naming);
        // Even the loading header is missing, which shows that the whole script was read first: in
        // "frames 1\nkey home" the good first line does not run either.
        EXPECT_EQ(run.out, "") << "nothing ran: " << script;
    }
}

TEST_F(PlayerTest, AFingerThatIsNotDownIsAFaultOfItsLine) {
    // The line is well formed, so it passes the check before the start, and the fault shows once
    // the script runs. The log may hold other lines by then, hence a search instead of
    // expectOneLine.
    const Result run =
        quillonIn({"play", exampleBook(), "--headless", "--script", "-"}, "frames 2\nup 3 0.5 0.5\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("script line 2: finger 3 is not down"), std::string::npos) << run.err;
}

TEST_F(PlayerTest, AHeadlessRunShowsTheLoadingHeaderAndSavesASnapshot) {
    const std::string shot = temp.file("shot.png");
    const Result run = quillonIn({"play", exampleBook(), "--headless", "--script", "-"},
                                 "wait 0.1\nsnapshot " + shot + "\n");
    // rfind with position 0 can match at the very start and nowhere else, so the header must be
    // the first thing printed.
    EXPECT_EQ(run.out.rfind("header Loading... | Please Wait\n", 0), 0u) << run.out;
    const std::string png = test::readFile(shot);
    // 24 bytes reach to the end of the height in a PNG: 8 of signature, 4 of chunk length, 4 of
    // chunk type, then 4 each for width and height.
    ASSERT_GE(png.size(), 24u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // The surface's size, 1136 x 640, from the header.
    EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x04\x70\0\0\x02\x80", 8));
    // A tenth of a second is too soon for the first page, which comes a second after the package: the
    // run says so.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("no page was ever shown"), std::string::npos) << run.err;
}

TEST_F(PlayerTest, PrintAnswersTheValueLanguageOnARunningPage) {
    const Result run = quillonIn({"play", exampleBook(), "--headless", "--script", "-"},
                                 "wait-page\nprint {taps}\nprint 3::3\nprint {stars}\nprint plain words\n"
                                 "print $nothing$\nprint {nobody}\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // The rest of the line is read as text: a range stays as it is written, a variable of several values
    // gives one of them.
    const auto answers = run.out.substr(run.out.find("= "));
    // The value picked from {stars} differs from run to run, so it is cut out of the output: "=
    // 3::3\n" is 7 characters long, and the next 4 are an answer such as "= 6\n".
    const std::string pick = answers.substr(answers.find("= 3::3\n") + 7, 4);
    EXPECT_TRUE(pick == "= 5\n" || pick == "= 6\n" || pick == "= 7\n") << answers;
    // With the pick put back, all the answers are compared at once, order included. The two
    // unknown names at the end answer with empty text and do not stop the script.
    EXPECT_EQ(answers, "= 0\n= 3::3\n" + pick + "= plain words\n= \n= \n");
}

TEST_F(PlayerTest, ASnapshotHasTheSurfacesSize) {
    const std::string shot = temp.file("small.png");
    // The status is not looked at: one frame is over long before a first page can come, yet the
    // snapshot is still saved.
    quillonIn({"play", exampleBook(), "--headless", "--window", "320x200", "--script", "-"},
              "frames 1\nsnapshot " + shot + "\n");
    const std::string png = test::readFile(shot);
    ASSERT_GE(png.size(), 24u);
    // Width and height are big-endian: 0x0140 is 320 and 0xc8 is 200. The explicit length of 8 is
    // needed because the text begins with zero bytes, where a plain literal would end.
    EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x01\x40\0\0\0\xc8", 8));
}

TEST_F(PlayerTest, AudioOutWritesTheRunsSoundAsWav) {
    const std::string wav = temp.file("run.wav");
    quillonIn({"play", exampleBook(), "--headless", "--audio-out", wav, "--script", "-"}, "wait 0.5\n");
    const std::string sound = test::readFile(wav);
    // 44 bytes is the size of a plain WAV header. Without this check the unsigned subtraction
    // below would wrap around on a shorter file and pass.
    ASSERT_GE(sound.size(), 44u);
    EXPECT_EQ(sound.substr(0, 4), "RIFF");
    EXPECT_EQ(sound.substr(8, 4), "WAVE");
    // Half a second of 16-bit stereo at 44.1 kHz: 30 frames of 735 sample frames, 4 bytes each.
    EXPECT_GE(sound.size() - 44, 30u * 735u * 4u);
}

TEST_F(PlayerTest, AWaitPageThatRunsOutEndsTheRunWithStatusOne) {
    // A book without pages: its page scene comes, but no page is ever on it.
    const std::string book = temp.path() + "/empty";
    test::writeFile(book + "/bookassets/bookmap.plist", "<plist><dict/></plist>");
    const Result run = quillonIn({"play", book, "--headless", "--window", "64x36", "--script", "-"},
                                 "wait-page\nprint never\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("script line 1: wait-page"), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("= "), std::string::npos) << "the rest of the script is not run";
}

namespace {
// The example book's files, as its package holds them.
std::vector<services_test::ZipItem> examplePackage() {
    // The folder has an entry of its own ahead of its files. The loop does not go into subfolders,
    // so a file placed deeper in the example would be missing from the package.
    std::vector<services_test::ZipItem> items{{"bookassets/", ""}};
    for (const auto& entry : fs::directory_iterator(QUILLON_SOURCE_DIR "/examples/moon/bookassets")) {
        items.push_back(
            {"bookassets/" + entry.path().filename().string(), test::readFile(entry.path().string())});
    }
    return items;
}

// The first page of the example book: the moon high in a night sky over a dark hill.
void expectFirstPageOfTheExample(const std::string& snapshot) {
    engine::Image shot;
    ASSERT_TRUE(shot.initWithImageFile(snapshot));
    ASSERT_EQ(shot.getWidth(), 1136);
    // The moon's middle, 0.62 of the stage up: row 243 from the top.
    const engine::Color4B moon = shot.getPixel(568, 243);
    // Bounds instead of exact colours leave room for scaling and blending: a bright, slightly warm
    // moon here, and below it a sky clearly more blue than red.
    EXPECT_GT(moon.r, 220);
    EXPECT_GT(moon.g, 220);
    EXPECT_GT(moon.b, 180);
    const engine::Color4B sky = shot.getPixel(100, 300);
    EXPECT_GT(sky.b, sky.r + 30);
    EXPECT_LT(sky.r, 60);
}
} // namespace

TEST_F(PlayerTest, EveryKindOfBookTakesTheRoadToItsFirstPage) {
    const std::string zip = temp.file("moon.zip");
    test::writeFile(zip, services_test::makeZip(examplePackage()));
    services_test::LoopbackServer server;
    // The handlers run on the server's side while the player is running, and this one holds zip by
    // reference, so zip is declared before the server and outlives it.
    server.routes().Get("/moon.zip", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content(test::readFile(zip), "application/zip");
    });
    server.routes().Get("/moon.version", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("1", "text/plain");
    });
    server.routes().Get("/moon.png", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content(test::readFile(QUILLON_SOURCE_DIR "/examples/moon/bookassets/moon.png"),
                             "image/png");
    });
    server.start();

    // The first word of each kind is the book as given to play, the rest are options that only
    // this kind needs. A package from a URL brings its version and splash addresses.
    const std::vector<std::vector<std::string>> kinds{
        {exampleBook()},
        {zip},
        {server.url("/moon.zip"), "--version-url", server.url("/moon.version"), "--splash-url",
         server.url("/moon.png")},
    };
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        SCOPED_TRACE(kinds[i][0]);
        const std::string shot = temp.file("kind" + std::to_string(i) + ".png");
        std::vector<std::string> args{"play", kinds[i][0]};
        args.insert(args.end(), kinds[i].begin() + 1, kinds[i].end());
        // Each kind gets a fresh storage. All three end up as the book "moon", so in a shared one
        // the second and third would find the first one's copy.
        args.insert(args.end(),
                    {"--storage", temp.file("storage" + std::to_string(i)), "--headless", "--script", "-"});
        const Result run = quillon(args, "wait-page\nsnapshot " + shot + "\n");
        EXPECT_EQ(run.status, 0) << run.err;
        // The whole output is compared, so the three kinds must report the same events in the same
        // order, with nothing in between.
        EXPECT_EQ(
            run.out,
            "header Loading... | Please Wait\ntitle-bar shown\nheader Good Night, Moon | Page 1 of 2\n");
        expectFirstPageOfTheExample(shot);
        EXPECT_TRUE(
            fs::exists(temp.file("storage" + std::to_string(i)) + "/books/moon/bookassets/bookmap.plist"));
    }
}

TEST_F(PlayerTest, AnUnchangedLocalBookIsNotUnpackedAgain) {
    // An id of this test's own, so that no other test's player prefers the same port.
    const std::vector<std::string> play{"play",       exampleBook(), "--id", "lonemoon",
                                        "--headless", "--script",    "-"};
    const std::string script = "wait-page\n";
    const std::string known = "Book with ID: lonemoon Already Exists At :";
    // The first run installs the book and stores its version and address; the second must find
    // both in the same storage.
    ASSERT_EQ(quillonIn(play, script).status, 0);
    const Result again = quillonIn(play, script);
    EXPECT_EQ(again.status, 0);
    EXPECT_NE(again.err.find(known), std::string::npos) << again.err;

    // Another program now holds the port the book was served on: the book moves to a new address and
    // is still known by its stored version.
    const std::string settings = test::readFile(storage() + "/UserDefaults.txt");
    const std::string marker = "local-package-url lonemoon\thttp://127.0.0.1:";
    const auto at = settings.find(marker);
    ASSERT_NE(at, std::string::npos) << settings;
    // stoi stops at the first character that is no digit, so it reads the port alone out of the
    // rest of the settings.
    const int port = std::stoi(settings.substr(at + marker.size()));
    httplib::Server holder;
    // Binding is enough to keep the port from the next player, and holder keeps it until the test
    // ends. Another program may have taken it since the last run, which says nothing about the
    // player, so the test is skipped.
    if (!holder.bind_to_port("127.0.0.1", port)) GTEST_SKIP() << "port " << port << " was taken meanwhile";
    const Result moved = quillonIn(play, script);
    EXPECT_EQ(moved.status, 0);
    EXPECT_NE(moved.err.find(known), std::string::npos) << moved.err;
    // The slash after the port makes the match exact: without it, a new port 51234 would be taken
    // for an old port 5123.
    EXPECT_EQ(test::readFile(storage() + "/UserDefaults.txt").find("127.0.0.1:" + std::to_string(port) + "/"),
              std::string::npos);
}

TEST_F(PlayerTest, APackageThatNeverArrivesIsTriedTwiceAndThenTheBookCloses) {
    services_test::LoopbackServer server;
    // Atomic, because the server's handlers count while the test's own thread is waiting for the
    // player.
    std::atomic<int> splashes{0}, packages{0};
    server.routes().Get("/book.zip", [&](const httplib::Request&, httplib::Response& response) {
        ++packages;
        // The version and the splash are served normally, so the package is the one thing that
        // fails.
        response.status = 404;
    });
    server.routes().Get("/book.version", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("1", "text/plain");
    });
    server.routes().Get("/splash.png", [&](const httplib::Request&, httplib::Response& response) {
        ++splashes;
        response.set_content(test::readFile(QUILLON_SOURCE_DIR "/examples/moon/bookassets/moon.png"),
                             "image/png");
    });
    server.start();
    const Result run =
        quillonIn({"play", server.url("/book.zip"), "--version-url", server.url("/book.version"),
                   "--splash-url", server.url("/splash.png"), "--headless", "--script", "-"},
                  "wait 5\nprint never\n");
    // The loading header appears once although there are two tries, and "print never" gives no
    // answer: the closing of the book ends the script.
    EXPECT_EQ(run.out, "header Loading... | Please Wait\nclose\n");
    // Each try fetches the splash anew along with the package. The counts are final here, since
    // quillon returns after the player has exited.
    EXPECT_EQ(splashes, 2);
    EXPECT_EQ(packages, 2);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("no page was ever shown"), std::string::npos) << run.err;
}
