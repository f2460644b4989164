/*
 * Adds each frame's time to the book and scene clocks, logging a launch while a clock still reads
 * exactly zero, before the addition.
 */
#include "Runtime/BookManager.h"

#include "Engine/Core/Log.h"

#include <ctime>

namespace quillon {

void BookManager::advanceBookTime(double frameTime) {
    if (play_.bookTime == 0.0) engine::log("LAUNCHED BOOK AT: %d", static_cast<int>(std::time(nullptr)));
    if (play_.currentSceneTime == 0.0)
        engine::log("LAUNCHED SCENE AT: %d", static_cast<int>(std::time(nullptr)));
    play_.bookTime += frameTime;
    play_.currentSceneTime += frameTime;
}

} // namespace quillon
