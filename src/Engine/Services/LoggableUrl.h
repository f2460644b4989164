#pragma once

#include <string>

namespace engine {

// An address as it may stand in the log: scheme, host, port and path. A query, a fragment, a user and a
// password may carry secrets (a signed package's token, a login) and are left out. A text that cannot
// be read as an address gives a placeholder rather than itself.
std::string loggableUrl(const std::string& url);

// The address without its user and password, for what is stored; the rest, query included, stays, since
// it may tell two packages apart. An address without a login, or a text that cannot be read as an
// address, is given back as it is.
std::string urlWithoutLogin(const std::string& url);

} // namespace engine
