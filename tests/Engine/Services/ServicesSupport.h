#pragma once

#include "Engine/Core/Log.h"
#include "Engine/Scene/Director.h"
#include "Engine/Services/FileUtils.h"
#include "Engine/Services/HttpClient.h"
#include "Engine/Services/UserDefaults.h"
#include "support/TestSupport.h"

#include <httplib.h>
#include <zip.h>

#include <arpa/inet.h>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>
#include <netinet/in.h>
#include <set>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace services_test {

// Collects the engine's log lines while it lives.
class LogCapture {
public:
    LogCapture() {
        previous_ = engine::setLogSink([this](const std::string& line) {
            std::lock_guard lock(mutex_);
            lines_.push_back(line);
        });
    }
    ~LogCapture() { engine::setLogSink(previous_); }
    std::vector<std::string> lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    bool contains(const std::string& text) const {
        for (const auto& line : lines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    engine::LogSink previous_;
};

// An HTTP server on 127.0.0.1 and a free port; routes are added before start().
class LoopbackServer {
public:
    ~LoopbackServer() {
        if (thread_.joinable()) {
            server_.stop();
            thread_.join();
        }
    }
    httplib::Server& routes() { return server_; }
    void start() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

// A socket that listens and never accepts: connections complete in the kernel and then hear nothing.
class SilentListener {
public:
    SilentListener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), size);
        ::listen(fd_, 8);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
    }
    ~SilentListener() { ::close(fd_); }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

struct ZipItem {
    std::string name;
    std::string content;
    bool symlink = false; // content is the link's target
};

inline std::string makeZip(const std::vector<ZipItem>& items) {
    test::TempDir folder;
    const std::string path = folder.file("package.zip");
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    EXPECT_NE(zip, nullptr);
    for (const auto& item : items) {
        if (!item.name.empty() && item.name.back() == '/') {
            EXPECT_GE(zip_dir_add(zip, item.name.c_str(), ZIP_FL_ENC_UTF_8), 0);
            continue;
        }
        zip_source_t* source = zip_source_buffer(zip, item.content.data(), item.content.size(), 0);
        const zip_int64_t index = zip_file_add(zip, item.name.c_str(), source, ZIP_FL_ENC_UTF_8);
        EXPECT_GE(index, 0) << item.name;
        if (item.symlink) {
            zip_file_set_external_attributes(zip, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
        }
    }
    EXPECT_EQ(zip_close(zip), 0);
    return test::readFile(path);
}

// Every path below a folder with its content ("/" after a folder), for comparing trees.
inline std::set<std::string> tree(const std::string& folder) {
    std::set<std::string> entries;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const std::string name = std::filesystem::relative(it->path(), folder).string();
        entries.insert(it->is_directory() ? name + "/" : name + "=" + test::readFile(it->path().string()));
    }
    return entries;
}

// Settings and services back to their defaults, so that each test starts afresh.
inline void resetServices() {
    engine::HttpClient::reset();
    engine::Director::reset();
    engine::UserDefaults::reset();
    engine::PathGate::setBookRoot("");
    engine::FileUtils::getInstance().setWritablePath("");
    engine::FileUtils::getInstance().setAppAssetsPath("");
}

// What a scripted host does between frames: wait for the services' threads, then run one frame.
inline void runFrame() {
    engine::HttpClient::getInstance().waitForPendingWork(10.0);
    engine::Director::getInstance().mainLoop(1.0f / 60.0f);
}

} // namespace services_test
