#pragma once

// Interactions as a book's author writes them: maps of an object's "interactions", and the actions in
// their lists that leave a mark the player can read back.

#include "Hosts/PlayerRun.h"

#include <string>

namespace player_test {

// The object with the interactions.
inline engine::ValueMap interacting(engine::ValueMap object, engine::ValueVector interactions) {
    object["interactions"] = std::move(interactions);
    return object;
}

// An interaction map of the type, with further keys.
inline engine::ValueMap interaction(const char* type, engine::ValueMap keys = {}) {
    keys["type"] = type;
    return keys;
}

// A global command that gives the variable one value.
inline engine::ValueMap setting(const std::string& variable, const std::string& value) {
    return global("variable", {{"variable", variable}, {"values", engine::ValueVector{value}}});
}

// A turn by the degrees at once: the rotation of the object that a list runs on counts the runs.
inline engine::ValueMap turnBy(float degrees) {
    return engine::ValueMap{{"type", "rotate_by"}, {"angle", degrees}, {"duration", 0}};
}

inline std::string line(const std::string& command, float x, float y) {
    return command + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
}
inline std::string finger(const char* command, int id, float x, float y) {
    return std::string(command) + " " + std::to_string(id) + " " + std::to_string(x) + " " +
           std::to_string(y) + "\n";
}

} // namespace player_test
