/*
 * Fetches one address with a blocking libcurl transfer on the calling thread, handing the body
 * piece by piece to the caller's sink instead of holding it. The callbacks share a context on the
 * stack of the fetch, where they note why they stopped the transfer; once it ends, those notes,
 * curl's code and the HTTP status are weighed into one result.
 */
#include "Engine/Services/Transfer.h"

#include <curl/curl.h>

#include <mutex>
#include <strings.h>

namespace engine {

namespace {

struct Context {
    const TransferSettings& settings;
    const BodySink& sink;
    const TransferProgress& progress;
    std::uint64_t received = 0;
    bool tooLarge = false;
    bool sinkFailed = false;
};

// Returning fewer bytes than were offered makes curl end the transfer with a write error. The
// limit is checked before the sink sees the piece: with a limit of 100 and 90 received, 10 more
// pass, while 11 are refused whole.
std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& context = *static_cast<Context*>(user);
    const std::size_t bytes = size * count;
    if (context.received + bytes > context.settings.maxBodyBytes) {
        context.tooLarge = true;
        return 0;
    }
    context.received += bytes;
    if (context.sink && !context.sink(data, bytes)) {
        context.sinkFailed = true;
        return 0;
    }
    return bytes;
}

// A non-zero answer aborts the transfer, which is how a caller cancels. An expected size of 0
// means it is not known.
int onProgress(void* user, curl_off_t expected, curl_off_t received, curl_off_t, curl_off_t) {
    auto& context = *static_cast<Context*>(user);
    if (!context.progress) return 0;
    const bool goOn = context.progress(static_cast<std::uint64_t>(received < 0 ? 0 : received),
                                       static_cast<std::uint64_t>(expected < 0 ? 0 : expected));
    return goOn ? 0 : 1;
}

void initialiseOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

TransferResult fetchUrl(const std::string& url, const TransferSettings& settings, const BodySink& sink,
                        const TransferProgress& progress) {
    initialiseOnce();
    TransferResult result;
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = "the transfer could not be set up";
        return result;
    }
    Context context{settings, sink, progress};
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    // Keeps curl from using signals for its timeouts, which is unsafe when transfers run on
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &context);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &context);
    // Whole milliseconds, so 15.0 gives 15000; anything under 0.001 becomes 0, which curl reads as
    // its own default.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(settings.connectTimeoutSeconds * 1000.0));
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, settings.stallTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // A file address may be asked for directly, but no redirect may lead to one.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS, CURLPROTO_HTTP | CURLPROTO_HTTPS | CURLPROTO_FILE);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS, CURLPROTO_HTTP | CURLPROTO_HTTPS);
#endif

    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    const char* scheme = nullptr;
    curl_easy_getinfo(curl, CURLINFO_SCHEME, &scheme);
    // Compared before the cleanup, which frees the scheme's text.
    const bool localFile = scheme && strcasecmp(scheme, "file") == 0;
    curl_easy_cleanup(curl);

    result.sinkFailed = context.sinkFailed;
    // Tested first, since curl's code would only report a write error here.
    if (context.tooLarge) {
        result.error = "the body is larger than " + std::to_string(settings.maxBodyBytes) + " bytes";
    } else if (code != CURLE_OK) {
        result.error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
    } else if (!localFile && (result.status < 200 || result.status > 299)) {
        result.error = "the server answered " + std::to_string(result.status);
    } else {
        result.succeeded = true;
    }
    return result;
}

} // namespace engine
