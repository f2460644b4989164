#include "Engine/Services/LoggableUrl.h"

#include <curl/curl.h>

#include <memory>

namespace engine {

namespace {

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct TextDeleter {
    void operator()(char* text) const { curl_free(text); }
};
using Text = std::unique_ptr<char, TextDeleter>;

// The part, or nothing when the address has none.
Text partOf(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK) return nullptr;
    return Text(text);
}

} // namespace

std::string loggableUrl(const std::string& url) {
    static const std::string unreadable = "(an address that cannot be read)";
    const std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
    // Read as the transfer reads it: a scheme may be guessed, and any scheme is an address.
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(),
                                CURLU_GUESS_SCHEME | CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        return unreadable;
    }
    const Text scheme = partOf(parsed.get(), CURLUPART_SCHEME);
    const Text host = partOf(parsed.get(), CURLUPART_HOST);
    const Text port = partOf(parsed.get(), CURLUPART_PORT);
    const Text path = partOf(parsed.get(), CURLUPART_PATH);
    if (!scheme) return unreadable;
    std::string text = std::string(scheme.get()) + "://";
    if (host) text += host.get();
    if (port) text += std::string(":") + port.get();
    if (path) text += path.get();
    return text;
}

} // namespace engine
