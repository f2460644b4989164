#pragma once

#include <string>

namespace quillon::desktop {

// The writable path: the given folder, or $XDG_DATA_HOME/quillon (~/.local/share/quillon without it).
std::string defaultStorage();
// Makes the folder with its parents, checks that a file can be written there, and hands it to the
// engine's file utilities. On failure returns false with the reason in error.
bool useStorage(const std::string& folder, std::string& error);

} // namespace quillon::desktop
