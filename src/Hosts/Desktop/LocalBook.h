#pragma once

#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace quillon::desktop {

// A book package made from a local zip or folder, with a version that changes whenever its content does.
struct LocalPackage {
    std::string zip;
    std::string version;
};

// A folder that holds "bookassets/" is packed as a zip of that folder; links are left out.
std::optional<LocalPackage> packFolder(const std::string& folder, std::string& error);
std::optional<LocalPackage> readPackage(const std::string& zipPath, std::string& error);
// A small plain picture (PNG) for the loading screen of a local book.
std::string plainSplashPicture();

// Serves a local book on the loopback interface, so that it takes the same road through the package
// manager as a book from the network. The port is chosen from the book id where it is free, so that the
// package's address, under which its installed version is remembered, stays the same from run to run.
class LocalBookServer {
public:
    LocalBookServer();
    ~LocalBookServer();
    LocalBookServer(const LocalBookServer&) = delete;
    LocalBookServer& operator=(const LocalBookServer&) = delete;

    bool start(const std::string& bookId, LocalPackage package, std::string splash, std::string& error);
    void stop();

    std::string packageUrl() const { return base_ + "/package.zip"; }
    std::string versionUrl() const { return base_ + "/package.version"; }
    std::string splashUrl() const { return base_ + "/splash.png"; }

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    LocalPackage package_;
    std::string splash_;
    std::string base_;
};

} // namespace quillon::desktop
