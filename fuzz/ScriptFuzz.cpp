// The player's script reader. A script reads whole or stops at its first bad line with that line's
// number; each line means what it means alone; every number read is finite and every count in range.

#include "Support.h"

#include "Hosts/Desktop/Script.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

using quillon::desktop::parseScript;
using quillon::desktop::Script;
using quillon::desktop::ScriptCommand;
using Kind = ScriptCommand::Kind;

namespace {

// Sixty frames a second for 24 hours, 5,184,000 in all. It is the highest count that Wait, Frames
// and Drag may carry.
constexpr long long framesInADay = 60LL * 60 * 60 * 24;

// How many floats a command of this kind must hold, no more and no fewer. A kind that takes
// numbers needs its own case, since the default expects an empty list.
std::size_t numbersOf(Kind kind) {
    switch (kind) {
    case Kind::Down:
    case Kind::Move:
    case Kind::Up:
    case Kind::Tap:
        return 2;
    case Kind::Drag:
        return 4;
    case Kind::Tilt:
        return 3;
    default:
        return 0;
    }
}

void checkCommand(const ScriptCommand& command) {
    if (command.numbers.size() != numbersOf(command.kind))
        fuzz::broken("line %d: %zu numbers", command.line, command.numbers.size());
    // This also keeps same() sound: a NaN is unequal to itself, so two equal commands holding one
    // would compare as different.
    for (const float number : command.numbers)
        if (!std::isfinite(number)) fuzz::broken("line %d: a number that is not finite", command.line);
    // Both bounds start at 0, so a kind without a case below must have a count of exactly 0; a Tap
    // with count 1 is broken. Get alone may go negative.
    long long low = 0, high = 0;
    switch (command.kind) {
    case Kind::Wait:
    case Kind::Frames:
    case Kind::Drag:
        high = framesInADay;
        break;
    case Kind::Down:
    case Kind::Move:
    case Kind::Up:
        high = INT32_MAX;
        break;
    case Kind::Get:
        low = INT32_MIN;
        high = INT32_MAX;
        break;
    default:
        break;
    }
    if (command.count < low || command.count > high)
        fuzz::broken("line %d: count %lld", command.line, command.count);
}

// The line number is left out because a line parsed alone has lost its place in the script; the
// caller checks the number itself.
bool same(const ScriptCommand& a, const ScriptCommand& b) {
    return a.kind == b.kind && a.count == b.count && a.numbers == b.numbers && a.text == b.text;
}

Script parse(const std::string& text) {
    std::istringstream in(text);
    return parseScript(in);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(fuzz::bytesOf(data, size));
    const Script script = parse(text);

    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);

    // Line numbers start at 1 and must rise strictly, so a line gives at most one command, while
    // lines without one may lie between.
    int previous = 0;
    for (const auto& command : script.commands) {
        if (command.line <= previous || command.line > static_cast<int>(lines.size()))
            fuzz::broken("a command on line %d after line %d", command.line, previous);
        previous = command.line;
        checkCommand(command);
    }

    // Each line alone: the same command, and the first bad one is the line the whole script names.
    std::size_t next = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Script alone = parse(lines[i]);
        const std::string number = std::to_string(i + 1);
        if (!alone.error.empty()) {
            const std::string expected = "script line " + number + alone.error.substr(alone.error.find(':'));
            if (script.error != expected)
                fuzz::broken("line %zu alone: \"%s\"; in the script: \"%s\"", i + 1, alone.error.c_str(),
                             script.error.c_str());
            // Every line before this one has been matched by now, so a command still left over
            // would come from the bad line or beyond it.
            if (next != script.commands.size()) fuzz::broken("commands after the bad line %zu", i + 1);
            return 0;
        }
        for (const auto& command : alone.commands) {
            if (next >= script.commands.size() || !same(command, script.commands[next]) ||
                script.commands[next].line != static_cast<int>(i + 1))
                fuzz::broken("line %zu reads otherwise in the script", i + 1);
            ++next;
        }
    }
    if (!script.error.empty()) fuzz::broken("an error on no bad line: %s", script.error.c_str());
    if (next != script.commands.size()) fuzz::broken("commands that no line gives");
    return 0;
}
