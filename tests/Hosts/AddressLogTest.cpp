// What the log says of a book's addresses when its download fails: where they lead, never the token
// of a signed address or a login written into it.

#include "Engine/Services/ServicesSupport.h"
#include "Hosts/PlayerRun.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class AddressLog : public player_test::PlayerRun {};

TEST_F(AddressLog, AFailedDownloadLogsItsAddressWithoutTheSecrets) {
    services_test::LoopbackServer server;
    server.routes().Get("/missing.zip",
                        [](const httplib::Request&, httplib::Response& response) { response.status = 404; });
    server.routes().Get("/junk.zip", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("not a package", "application/zip");
    });
    server.routes().Get("/book.version", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("1", "text/plain");
    });
    server.routes().Get("/splash.png", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(test::readFile(QUILLON_SOURCE_DIR "/examples/moon/bookassets/moon.png"),
                             "image/png");
    });
    server.start();
    const auto signedUrl = [&](const std::string& path) { return server.url(path) + "?token=SECRET#SECRET"; };
    const auto withLogin = [&](const std::string& path) {
        std::string url = server.url(path);
        return url.insert(url.find("//") + 2, "reader:SECRET@");
    };

    struct Case {
        std::string package, version, logged;
    };
    const Case cases[] = {
        {signedUrl("/missing.zip"), server.url("/book.version"),
         "PackageManager: cannot download " + server.url("/missing.zip") + ": the server answered 404"},
        {withLogin("/missing.zip"), withLogin("/book.version"),
         "PackageManager: cannot download " + server.url("/missing.zip") + ": the server answered 404"},
        {signedUrl("/junk.zip"), server.url("/book.version"),
         "PackageManager: cannot open the package " + server.url("/junk.zip") + ": "},
        {server.url("/missing.zip"), signedUrl("/missing.version"),
         "PackageManager: cannot fetch the version file " + server.url("/missing.version") +
             ": the server answered 404"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.package + " " + c.version);
        const auto run = quillon({"play", c.package, "--id", "signed", "--version-url", c.version,
                                  "--splash-url", withLogin("/splash.png") + "?token=SECRET", "--storage",
                                  temp.file("storage" + std::to_string(i)), "--headless", "--script", "-"},
                                 "wait 5\n");
        EXPECT_EQ(run.out, "header Loading... | Please Wait\nclose\n");
        EXPECT_TRUE(run.logged(c.logged)) << run.err;
        EXPECT_FALSE(run.logged("SECRET")) << run.err;
    }
}

// The book's id comes from the address's path; an address without one names no book, and a login before
// its host does not become the book's name or its folder.
TEST_F(AddressLog, ALoginInAnAddressWithoutAPathIsNotTakenForTheBooksId) {
    const auto run =
        quillonIn({"play", "http://reader:SECRET@127.0.0.1:9", "--version-url", "http://127.0.0.1:9/v",
                   "--splash-url", "http://127.0.0.1:9/s", "--headless", "--script", "-"},
                  "wait 1\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.logged("give one with --id")) << run.err;
    EXPECT_FALSE(run.logged("SECRET")) << run.err;
}

} // namespace
