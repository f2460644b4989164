#pragma once

#include "Engine/Core/Limits.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

// How one GET may behave. The first address may be http, https or a local file (a host that plays
// a book from its own disk); a redirect may only lead to http or https.
struct TransferSettings {
    double connectTimeoutSeconds = 15.0;
    // A transfer that receives nothing for this long fails: a server that accepts and then hangs.
    long stallTimeoutSeconds = 30;
    std::uint64_t maxBodyBytes = limits::maxHttpBodyBytes;
};

struct TransferResult {
    // The whole body arrived and the server's answer was a success.
    bool succeeded = false;
    long status = 0;
    // Empty when succeeded.
    std::string error;
    // The body sink refused a piece (as opposed to a failure of the network).
    bool sinkFailed = false;
};

// Receives the body piece by piece; false stops the transfer.
using BodySink = std::function<bool(const char* data, std::size_t size)>;
// Bytes received and expected (0 when the server did not say); false cancels the transfer.
using TransferProgress = std::function<bool(std::uint64_t received, std::uint64_t expected)>;

// One blocking GET on the calling thread. Certificates are verified.
TransferResult fetchUrl(const std::string& url, const TransferSettings& settings, const BodySink& sink,
                        const TransferProgress& progress);

} // namespace engine
