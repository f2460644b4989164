#include "ServicesSupport.h"

#include "Engine/Scene/Scheduler.h"

#include <atomic>

using namespace engine;
using services_test::LoopbackServer;

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.routes().Get("/book.txt", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("once upon a time", "text/plain");
        });
        server.routes().Get(
            "/old", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/new"); });
        server.routes().Get("/new", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("moved here", "text/plain");
        });
        server.routes().Get("/to-file", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file://" + secret.file("secret.txt"));
        });
        // Ten bytes every 50 ms, for a long while.
        server.routes().Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(100000, "text/plain",
                                     [](std::size_t, std::size_t, httplib::DataSink& sink) {
                                         std::this_thread::sleep_for(std::chrono::milliseconds(50));
                                         return sink.is_writable() && sink.write("0123456789", 10);
                                     });
        });
        server.start();
        test::writeFile(secret.file("secret.txt"), "the secret");
    }
    void TearDown() override { services_test::resetServices(); }

    // Sends a GET and returns its response after one frame; none when nothing was delivered.
    std::shared_ptr<HttpResponse> get(const std::string& url) {
        auto request = std::make_shared<HttpRequest>();
        request->setUrl(url);
        std::shared_ptr<HttpResponse> received;
        request->setResponseCallback(
            [&](HttpClient*, std::shared_ptr<HttpResponse> response) { received = response; });
        HttpClient::getInstance().send(request);
        services_test::runFrame();
        return received;
    }
    static std::string body(const HttpResponse& response) {
        return std::string(response.getResponseData().begin(), response.getResponseData().end());
    }

    LoopbackServer server;
    test::TempDir secret;
};

TEST_F(HttpClientTest, TheResponseArrivesOnTheMainThreadWhenItsQueueRuns) {
    auto request = std::make_shared<HttpRequest>();
    request->setUrl(server.url("/book.txt"));
    request->setTag("GET splash");
    std::shared_ptr<HttpResponse> received;
    std::thread::id deliveredOn;
    request->setResponseCallback([&](HttpClient* client, std::shared_ptr<HttpResponse> response) {
        EXPECT_EQ(client, &HttpClient::getInstance());
        deliveredOn = std::this_thread::get_id();
        received = response;
    });
    HttpClient::getInstance().send(request);
    EXPECT_TRUE(HttpClient::getInstance().hasPendingWork());
    HttpClient::getInstance().waitForPendingWork(10.0);
    EXPECT_FALSE(HttpClient::getInstance().hasPendingWork());
    EXPECT_EQ(received, nullptr) << "not before the main thread runs its queue";

    Director::getInstance().getScheduler().runFunctionsFromOtherThreads();
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(deliveredOn, std::this_thread::get_id());
    EXPECT_TRUE(received->isSucceed());
    EXPECT_EQ(received->getResponseCode(), 200);
    EXPECT_EQ(body(*received), "once upon a time");
    EXPECT_EQ(received->getHttpRequest()->getTag(), "GET splash");
    EXPECT_TRUE(received->getErrorBuffer().empty());
}

TEST_F(HttpClientTest, ANotFoundIsAFailureWithItsCode) {
    auto response = get(server.url("/missing.png"));
    ASSERT_NE(response, nullptr);
    EXPECT_FALSE(response->isSucceed());
    EXPECT_EQ(response->getResponseCode(), 404);
    EXPECT_FALSE(response->getErrorBuffer().empty());
}

TEST_F(HttpClientTest, RedirectsAreFollowedOnlyToHttp) {
    auto moved = get(server.url("/old"));
    ASSERT_NE(moved, nullptr);
    EXPECT_TRUE(moved->isSucceed());
    EXPECT_EQ(body(*moved), "moved here");

    auto escape = get(server.url("/to-file"));
    ASSERT_NE(escape, nullptr);
    EXPECT_FALSE(escape->isSucceed());
    EXPECT_EQ(body(*escape).find("secret"), std::string::npos);
    EXPECT_FALSE(escape->getErrorBuffer().empty());
}

TEST_F(HttpClientTest, NoServerIsAFailureWithoutACode) {
    std::string url;
    {
        services_test::SilentListener closed; // a free port, given back at once
        url = closed.url("/nothing-listens-here");
    }
    auto response = get(url);
    ASSERT_NE(response, nullptr);
    EXPECT_FALSE(response->isSucceed());
    EXPECT_EQ(response->getResponseCode(), 0);
    EXPECT_FALSE(response->getErrorBuffer().empty());
}

TEST_F(HttpClientTest, AServerThatHangsFailsAfterTheReadTimeout) {
    services_test::SilentListener hanging;
    HttpClient::getInstance().setTimeoutForRead(1);
    auto response = get(hanging.url("/never"));
    ASSERT_NE(response, nullptr);
    EXPECT_FALSE(response->isSucceed());
    EXPECT_FALSE(response->getErrorBuffer().empty());
}

TEST_F(HttpClientTest, ClearingTheCallBackCancelsTheDelivery) {
    auto request = std::make_shared<HttpRequest>();
    request->setUrl(server.url("/book.txt"));
    int calls = 0;
    request->setResponseCallback([&](HttpClient*, std::shared_ptr<HttpResponse>) { ++calls; });
    HttpClient::getInstance().send(request);
    request->setResponseCallback(nullptr);
    services_test::runFrame();
    EXPECT_EQ(calls, 0);
}

TEST_F(HttpClientTest, ResetCutsOffATransferAndTheClientWorksAfterwards) {
    auto request = std::make_shared<HttpRequest>();
    request->setUrl(server.url("/slow"));
    std::atomic<int> calls = 0;
    request->setResponseCallback([&](HttpClient*, std::shared_ptr<HttpResponse>) { ++calls; });
    HttpClient::getInstance().send(request);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    HttpClient::reset();
    EXPECT_FALSE(HttpClient::getInstance().hasPendingWork());
    Director::getInstance().mainLoop(1.0f / 60.0f);
    EXPECT_EQ(calls, 0);

    auto response = get(server.url("/book.txt"));
    ASSERT_NE(response, nullptr);
    EXPECT_TRUE(response->isSucceed());
}
