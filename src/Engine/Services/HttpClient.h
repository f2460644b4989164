#pragma once

#include "Engine/Services/Transfer.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class HttpClient;
class HttpResponse;

// One GET request. Its call-back is read on the main thread when the response arrives, so replacing
// it with an empty one cancels the delivery of a response that is still on its way.
class HttpRequest {
public:
    enum class Type { Get };
    using Callback = std::function<void(HttpClient* client, std::shared_ptr<HttpResponse> response)>;

    const std::string& getUrl() const { return url_; }
    void setUrl(std::string url) { url_ = std::move(url); }
    // Free text that travels with the request, for whoever reads the response.
    const std::string& getTag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    Type getRequestType() const { return type_; }
    void setRequestType(Type type) { type_ = type; }
    const Callback& getResponseCallback() const { return callback_; }
    void setResponseCallback(Callback callback) { callback_ = std::move(callback); }

private:
    std::string url_;
    std::string tag_;
    Type type_ = Type::Get;
    Callback callback_;
};

class HttpResponse {
public:
    explicit HttpResponse(std::shared_ptr<HttpRequest> request) : request_(std::move(request)) {}

    HttpRequest* getHttpRequest() const { return request_.get(); }
    // The server's status code; 0 when no answer came.
    long getResponseCode() const { return code_; }
    // The whole body arrived with a status of the 200s.
    bool isSucceed() const { return succeeded_; }
    const std::string& getErrorBuffer() const { return error_; }
    const std::vector<char>& getResponseData() const { return data_; }

private:
    friend class HttpClient;
    std::shared_ptr<HttpRequest> request_;
    long code_ = 0;
    bool succeeded_ = false;
    std::string error_;
    std::vector<char> data_;
};

// Sends requests one at a time on a thread of its own and hands every response back on the main
// thread, through the scheduler's queue, at the start of a frame.
class HttpClient {
public:
    static HttpClient& getInstance();
    // Stops the worker (a transfer under way is cut off), drops what is queued and restores the
    // defaults. Responses already handed to the main thread stay queued there.
    static void reset();

    void send(std::shared_ptr<HttpRequest> request);

    // Seconds to wait for a connection; 15 by default.
    void setTimeoutForConnect(double seconds);
    double getTimeoutForConnect() const;
    // Seconds without a byte received after which a transfer fails; 30 by default.
    void setTimeoutForRead(long seconds);
    long getTimeoutForRead() const;

    // Whether any of the services' threads has work under way: requests of this client and the
    // package managers' updates.
    bool hasPendingWork() const;
    // Blocks until all that work has queued its results for the main thread, or the time ran out.
    void waitForPendingWork(double maxSeconds) const;

    ~HttpClient();

private:
    struct Job;
    HttpClient();
    void run();
    void stop();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    std::thread worker_;
    bool stopping_ = false;
    TransferSettings settings_;
};

} // namespace engine
