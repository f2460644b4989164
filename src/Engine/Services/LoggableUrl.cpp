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

using Url = std::unique_ptr<CURLU, UrlDeleter>;

// The address read as the transfer reads it: a scheme may be guessed, and any scheme is an address.
Url parse(const std::string& url) {
    Url parsed(curl_url());
    if (parsed && curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(),
                               CURLU_GUESS_SCHEME | CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
        return parsed;
    }
    return nullptr;
}

} // namespace

std::string loggableUrl(const std::string& url) {
    static const std::string unreadable = "(an address that cannot be read)";
    const Url parsed = parse(url);
    if (!parsed) return unreadable;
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

std::string urlWithoutLogin(const std::string& url) {
    const Url parsed = parse(url);
    // Only an address with a login is written anew, so that every other key stays as it was stored.
    if (!parsed || (!partOf(parsed.get(), CURLUPART_USER) && !partOf(parsed.get(), CURLUPART_PASSWORD)))
        return url;
    if (curl_url_set(parsed.get(), CURLUPART_USER, nullptr, 0) != CURLUE_OK ||
        curl_url_set(parsed.get(), CURLUPART_PASSWORD, nullptr, 0) != CURLUE_OK) {
        return url;
    }
    const Text whole = partOf(parsed.get(), CURLUPART_URL);
    return whole ? std::string(whole.get()) : url;
}

} // namespace engine
