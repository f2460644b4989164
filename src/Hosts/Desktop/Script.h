#pragma once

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

// For each command, whether a snapshot may come, from that command on, before a frame runs in place of
// the last one: what decides whether that frame must be drawn before the command changes the stage. One
// answer while frames run, one while the app is in the background and none does. In doubt: yes.
struct SnapshotsAhead {
    std::vector<bool> running;
    std::vector<bool> away;
};
SnapshotsAhead snapshotsAhead(const Script& script);
// Whether the command may change what the stage shows without running a frame first: input, the app's
// leaving and coming back, and the answers (which read the stage, so they count too, to be safe).
bool changesStageBetweenFrames(const ScriptCommand& command);

} // namespace quillon::desktop
