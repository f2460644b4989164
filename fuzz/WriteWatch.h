#pragma once

#include <string>
#include <vector>

// Every path that this process makes, opens for writing, renames, links or removes while the watch is
// on, made absolute. The calls are caught on their way to the C library, so that the package manager,
// the standard library's file system and the HTTP client are all seen, whatever they pass.
namespace fuzz {

void startWatching();
// Stops and hands over what was seen.
std::vector<std::string> stopWatching();

} // namespace fuzz
