#pragma once

// Joysticks as a book's author writes them, dragged by fingers of a script on the player's stage. The
// stick stands at the stage's centre, (568, 319.5) points from the surface's bottom left.

#include "Hosts/InteractionsPlay.h"
#include "Hosts/PhysicsPlay.h"

#include <string>
#include <vector>

namespace player_test {

inline constexpr float stickX = 0.5f, stickY = 0.5f;

// A joystick of the tag at the stage's centre, with further keys.
inline engine::ValueMap joystick(int tag, engine::ValueMap keys = {}) {
    keys["type"] = "joystick";
    keys["tag"] = tag;
    keys["position"] = point(stickX, stickY);
    return keys;
}

// A control entry driving the objects of the tag, with further keys.
inline engine::ValueMap controlling(int tag, const char* mode, engine::ValueMap keys = {}) {
    keys["tag"] = tag;
    keys["mode"] = mode;
    return keys;
}

// A finger's command at an offset in points from the stick's centre.
inline std::string onStick(const char* command, float dx, float dy, int id = 0) {
    return finger(command, id, stickX + dx / stageWidth, stickY + dy / stageHeight);
}

class JoystickPlay : public PlayerRun {
protected:
    // The answers of a run of the book, ended by the script's end, leak checks on.
    std::vector<std::string> answersOf(const engine::ValueMap& book, const std::string& script) {
        const auto folder = writeBook("stick", book);
        const LeakChecks on;
        last = play(folder, "wait-page\nframes 1\n" + script);
        EXPECT_EQ(last.status, 0) << last.err;
        EXPECT_FALSE(last.sanitizerSpoke()) << last.err;
        return answerList(last);
    }
    std::vector<std::string> answersOf(const engine::ValueVector& objects, const std::string& script) {
        return answersOf(bookOf({pageOf(objects)}), script);
    }
    std::string shot(const std::string& name) const { return "snapshot " + temp.file(name) + "\n"; }
    engine::Image snapshot(const std::string& name) const { return snapshotAt(temp.file(name)); }

    Result last;
};

} // namespace player_test
