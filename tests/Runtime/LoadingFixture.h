#pragma once

#include "Engine/Services/ServicesSupport.h"

#include "Engine/Audio/AudioEngine.h"
#include "Engine/Render/HeadlessSurface.h"
#include "Engine/Render/Image.h"
#include "Engine/Render/Program.h"
#include "Engine/Render/TextureCache.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/EventDispatcher.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Services/HttpClient.h"
#include "Model/Sound/QLAudioManager.h"
#include "Model/Triggers/QLTriggerManager.h"
#include "Runtime/BookApplication.h"
#include "Runtime/BookManager.h"
#include "Runtime/BookResourceManager.h"
#include "Runtime/BookScene.h"
#include "Runtime/HostBridge.h"
#include "Runtime/LoadingScene.h"
#include "Runtime/PageWatch.h"

#include "support/Pictures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace loadingtest {

class RecordingBridge : public quillon::HostBridge {
public:
    std::vector<std::string> calls;
    void updateBookHeader(const std::string& title, const std::string& subtitle) override {
        calls.push_back("header " + title + " | " + subtitle);
    }
    void closeBook() override { calls.push_back("close"); }
    void setTitleBarHidden(bool hidden) override { calls.push_back(hidden ? "hidden" : "shown"); }
    void saveImage(const std::string& path) override { calls.push_back("image " + path); }
    bool closed() const {
        for (const auto& call : calls)
            if (call == "close") return true;
        return false;
    }
};

// A picture of one colour, as PNG bytes.
inline std::string pngOf(int width, int height, engine::Color4B color) {
    test::TempDir folder;
    pictures::solidImage(width, height, color).saveToFile(folder.file("picture.png"));
    return test::readFile(folder.file("picture.png"));
}

// A book description: the root keys as XML, inside the plist's dict.
inline std::string bookmap(const std::string& keys) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + keys +
           "</dict></plist>\n";
}

// One page holding one coloured rectangle (stage fractions) of the given colour text.
inline std::string rectanglePage(const std::string& name, const std::string& color, float x, float y,
                                 float width, float height) {
    const auto real = [](float v) { return "<real>" + std::to_string(v) + "</real>"; };
    return "<dict><key>name</key><string>" + name +
           "</string><key>objects</key><array><dict>"
           "<key>type</key><string>image</string><key>tag</key><integer>7</integer>"
           "<key>color</key><string>" +
           color + "</string><key>position</key><dict><key>x</key>" + real(x) + "<key>y</key>" + real(y) +
           "</dict><key>size</key><dict><key>width</key>" + real(width) + "<key>height</key>" + real(height) +
           "</dict></dict></array></dict>";
}

// The book on a loopback server: its splash picture, version file and package, each counted as it is
// asked for. What each answer is can be changed while the test runs.
class BookServer {
public:
    enum class Answer { Whole, Missing, Cut, Hang };

    BookServer() {
        route("/splash.png", splash_, splashAnswer_, "image/png");
        route("/book.version", version_, versionAnswer_, "text/plain");
        route("/book.zip", package_, packageAnswer_, "application/zip");
        server_.start();
    }

    void publish(const std::string& version, const std::vector<services_test::ZipItem>& items) {
        publishBytes(version, services_test::makeZip(items));
    }
    void publishBytes(const std::string& version, std::string package) {
        std::lock_guard lock(mutex_);
        version_ = version;
        package_ = std::move(package);
    }
    void setSplash(std::string png) {
        std::lock_guard lock(mutex_);
        splash_ = std::move(png);
    }
    void answerSplash(Answer answer) { splashAnswer_ = answer; }
    void answerPackage(Answer answer) { packageAnswer_ = answer; }

    int requests(const std::string& path) const {
        std::lock_guard lock(mutex_);
        const auto found = counts_.find(path);
        return found == counts_.end() ? 0 : found->second;
    }
    std::string url(const std::string& path) const { return server_.url(path); }

private:
    void route(const std::string& path, std::string& body, std::atomic<Answer>& answer, const char* type) {
        server_.routes().Get(path, [this, path, &body, &answer, type](const httplib::Request&,
                                                                      httplib::Response& response) {
            std::string content;
            {
                std::lock_guard lock(mutex_);
                ++counts_[path];
                content = body;
            }
            switch (answer.load()) {
            case Answer::Whole:
                response.set_content(content, type);
                break;
            case Answer::Missing:
                response.status = 404;
                break;
            case Answer::Cut:
                // Promises the whole body and ends the connection half-way through it.
                response.set_content_provider(
                    content.size(), type,
                    [content](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                        if (offset >= content.size() / 2) return false;
                        sink.write(content.data(), content.size() / 2);
                        return true;
                    });
                break;
            case Answer::Hang:
                // Accepts, promises a body and sends nothing until the client gives up.
                response.set_content_provider(content.size() + 1, type,
                                              [](std::size_t, std::size_t, httplib::DataSink& sink) {
                                                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
                                                  return sink.is_writable();
                                              });
                break;
            }
        });
    }

    mutable std::mutex mutex_;
    std::map<std::string, int> counts_;
    std::string splash_ = pngOf(64, 36, {255, 128, 0, 255});
    std::string version_ = "1";
    std::string package_;
    std::atomic<Answer> splashAnswer_{Answer::Whole};
    std::atomic<Answer> versionAnswer_{Answer::Whole};
    std::atomic<Answer> packageAnswer_{Answer::Whole};
    services_test::LoopbackServer server_;
};

// The application launched as a host launches it, with its storage in a fresh folder, its book on a
// loopback server, and frames run as a scripted host runs them: each waits first for the network work
// under way. With a surface, frames are drawn and can be read back.
class LoadingFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance().setWritablePath(temp.file("storage"));
        engine::FileUtils::getInstance().setAppAssetsPath(QUILLON_BINARY_DIR "/assets");
        quillon::HostBridge::install(bridge);
    }
    void TearDown() override {
        quillon::HostBridge::install(nullptr);
        // The scene on the stage leaves while the book state that it reads is there, as at the end of a run.
        app.shutDown();
        quillon::BookResourceManager::reset();
        quillon::PageWatch::reset();
        quillon::LoadingScene::downloads() = {};
        services_test::resetServices();
        engine::TextureCache::getInstance().removeAllTextures();
        engine::ProgramCache::getInstance().purge();
        surface.reset();
        engine::AudioEngine::reset();
    }

    // Draws into an off-screen surface of the design size.
    void drawOffScreen() {
        surface = engine::HeadlessSurface::create(1136, 640);
        ASSERT_TRUE(surface);
        engine::Director::getInstance().setSurface(surface);
    }

    void launch(const std::string& id = "moon") {
        if (!launched_) {
            ASSERT_TRUE(app.applicationDidFinishLaunching());
            launched_ = true;
        }
        app.launchBook(id, "The Moon", server.url("/book.zip"), server.url("/book.version"),
                       server.url("/splash.png"), 1.0f, 1.0f, true, true);
    }

    engine::Director& director() { return engine::Director::getInstance(); }
    // The state of the book launched last: the one that the engine plays.
    quillon::BookManager& state() { return *app.getBookState(); }
    quillon::BookResourceManager& books() { return quillon::BookResourceManager::getInstance(); }

    // Off, frames run at once and a short real pause stands between them: for a server that hangs.
    bool waitForNetwork = true;
    void frame() {
        if (waitForNetwork) {
            engine::HttpClient::getInstance().waitForPendingWork(20.0);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        director().mainLoop(1.0f / 60.0f);
    }
    // Frames until the condition holds, at most the given number; whether it came to hold.
    bool runUntil(const std::function<bool()>& done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }
    bool runUntilPage() {
        return runUntil([] { return quillon::PageWatch::isPageOnScreen(); });
    }
    bool runUntilClosed() {
        return runUntil([this] { return bridge->closed(); });
    }

    // The loading layer of the running scene, or none.
    quillon::LoadingScene* loadingLayer() {
        auto* scene = director().getRunningScene();
        if (!scene || scene->getChildrenCount() == 0) return nullptr;
        return dynamic_cast<quillon::LoadingScene*>(scene->getChildren().front().get());
    }
    void tap(engine::Vec2 at) {
        engine::Touch touch(0, at);
        director().getEventDispatcher().dispatchTouches(engine::EventTouch::Code::Began, {&touch});
        frame();
        director().getEventDispatcher().dispatchTouches(engine::EventTouch::Code::Ended, {&touch});
        frame();
    }

    std::string bookFolder(const std::string& id = "moon") const { return temp.file("storage/books/" + id); }

    test::TempDir temp;
    services_test::LogCapture log;
    BookServer server;
    std::shared_ptr<RecordingBridge> bridge = std::make_shared<RecordingBridge>();
    quillon::BookApplication app;
    std::shared_ptr<engine::HeadlessSurface> surface;

private:
    bool launched_ = false;
};

} // namespace loadingtest
