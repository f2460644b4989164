#pragma once

#include <string>

namespace engine {

// An address as it may stand in the log: scheme, host, port and path. A query, a fragment, a user and a
// password may carry secrets (a signed package's token, a login) and are left out. A text that cannot
// be read as an address gives a placeholder rather than itself.
std::string loggableUrl(const std::string& url);

} // namespace engine
