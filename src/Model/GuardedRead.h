#pragma once

#include "Engine/Core/Log.h"
#include "Engine/Core/Value.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace quillon {

// The value of a key that a reading needs: a missing key raises std::out_of_range, which the reading's
// guard catches and logs. Keys that may be missing are tested for presence instead.
const engine::Value& requireKey(const engine::ValueMap& map, const std::string& key);

// Runs one reading of a book map. A missing required key (std::out_of_range) is logged as
// "<signature>, <what>", anything else raised as "<signature>, unknown exception"; the rest of the
// reading is skipped and what it filled so far stays. Pass __PRETTY_FUNCTION__ of the reading
// operation, so that the log names it by its full signature. Returns whether the reading ran to its end;
// a parser cleans up and reports failure when it did not.
template <class Reading> bool guardedRead(const char* signature, Reading&& reading) {
    try {
        std::forward<Reading>(reading)();
        return true;
    } catch (const std::out_of_range& error) {
        engine::log("%s, %s", signature, error.what());
    } catch (...) {
        engine::log("%s, unknown exception", signature);
    }
    return false;
}

} // namespace quillon
