/*
 * Fetches URLs one after another on a worker thread and delivers each response on the main thread.
 * send queues a job and starts the worker when none is running; run takes the oldest job, fetches
 * it and hands the response to the director. One mutex guards the queue, the settings and the stop
 * flag, which both ends the worker's wait and cuts off a transfer.
 */
#include "Engine/Services/HttpClient.h"

#include "Engine/Core/Log.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Scheduler.h"
#include "Engine/Services/BackgroundWork.h"

namespace engine {

struct HttpClient::Job {
    std::shared_ptr<HttpRequest> request;
    // Copied when sent: the main thread may change the request meanwhile.
    std::string url;
    TransferSettings settings;
    // Lives as long as the job, so the work stops counting only after the response is queued or
    // the job is dropped.
    BackgroundWork::Token token;
};

HttpClient& HttpClient::getInstance() {
    // The director's holder is made first, so that it is still there while this client shuts down
    // at exit.
    Director::exists();
    static HttpClient client;
    return client;
}

void HttpClient::reset() {
    auto& client = getInstance();
    client.stop();
    std::lock_guard lock(client.mutex_);
    client.queue_.clear();
    // With the flag still up, the worker that the next send starts would return at once.
    client.stopping_ = false;
    client.settings_ = {};
}

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() { stop(); }

void HttpClient::stop() {
    {
        // Setting the flag under the mutex keeps the worker from missing it between testing its
        // condition and falling asleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void HttpClient::setTimeoutForConnect(double seconds) {
    std::lock_guard lock(mutex_);
    settings_.connectTimeoutSeconds = seconds;
}

double HttpClient::getTimeoutForConnect() const {
    std::lock_guard lock(mutex_);
    return settings_.connectTimeoutSeconds;
}

void HttpClient::setTimeoutForRead(long seconds) {
    std::lock_guard lock(mutex_);
    settings_.stallTimeoutSeconds = seconds;
}

long HttpClient::getTimeoutForRead() const {
    std::lock_guard lock(mutex_);
    return settings_.stallTimeoutSeconds;
}

bool HttpClient::hasPendingWork() const { return BackgroundWork::isPending(); }

void HttpClient::waitForPendingWork(double maxSeconds) const { BackgroundWork::waitUntilIdle(maxSeconds); }

void HttpClient::send(std::shared_ptr<HttpRequest> request) {
    if (!request) {
        log("HttpClient: no request to send");
        return;
    }
    // The worker hands its results to the director's scheduler; made here, on the main thread.
    Director::getInstance();
    std::lock_guard lock(mutex_);
    queue_.push_back(Job{request, request->getUrl(), settings_, {}});
    if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
    wake_.notify_one();
}

void HttpClient::run() {
    for (;;) {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        // The transfer runs unlocked so that send does not block meanwhile, and because the
        // progress call-back below locks the same mutex.
        lock.unlock();

        auto response = std::make_shared<HttpResponse>(job.request);
        const auto result = fetchUrl(
            job.url, job.settings,
            [&](const char* data, std::size_t size) {
                response->data_.insert(response->data_.end(), data, data + size);
                return true;
            },
            [this](std::uint64_t, std::uint64_t) {
                std::lock_guard stopLock(mutex_);
                return !stopping_;
            });
        response->code_ = result.status;
        response->succeeded_ = result.succeeded;
        response->error_ = result.error;

        lock.lock();
        // A transfer cut off by stop ends here, without delivering a response.
        if (stopping_) return;
        // The call-back is looked up at delivery, so that clearing it meanwhile cancels the delivery.
        Director::performInMainThread([response] {
            auto* request = response->getHttpRequest();
            if (request && request->getResponseCallback()) {
                // The copy keeps the function alive while it runs, even if it replaces the
                // request's call-back.
                auto callback = request->getResponseCallback();
                callback(&HttpClient::getInstance(), response);
            }
        });
    }
}

} // namespace engine
