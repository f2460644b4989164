#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <vector>

namespace quillon::desktop {

// One line of a player script.
struct ScriptCommand {
    enum class Kind {
        WaitPage,
        Wait,
        Frames,
        Down,
        Move,
        Up,
        Tap,
        Drag,
        Tilt,
        Key,
        Background,
        Foreground,
        Print,
        Get,
        Snapshot
    };

    Kind kind = Kind::Frames;
    int line = 0;
    // Frames to run (wait, frames, drag), the finger (down, move, up) or the tag (get).
    long long count = 0;
    // Positions and samples, in the order of the line.
    std::vector<float> numbers;
    // The value of print, the property of get, the key's name or the snapshot's file.
    std::string text;
};

struct Script {
    std::vector<ScriptCommand> commands;
    // Empty when every line reads; otherwise what is wrong, with the line number.
    std::string error;
};

// Reads the whole script before anything runs, so that a bad line stops the run before it starts.
Script parseScript(std::istream& in);

// Every command with its arguments and what it does, and how positions are given: the help of play.
std::string scriptHelp();

// Frames of a span of seconds at 60 frames a second, rounded.
long long framesForSeconds(double seconds);

// Whether a snapshot may come, from the command at `index` on, before a frame runs in place of the last
// one: what decides whether that frame must be drawn before the command changes the stage. `away` says
// that frames do not run now (the app is in the background). In doubt the answer is yes.
bool snapshotBeforeNextFrame(const Script& script, std::size_t index, bool away);
// Whether the command may change what the stage shows without running a frame first: input, the app's
// leaving and coming back, and the answers (which read the stage, so they count too, to be safe).
bool changesStageBetweenFrames(const ScriptCommand& command);

} // namespace quillon::desktop
