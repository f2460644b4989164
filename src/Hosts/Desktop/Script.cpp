#include "Hosts/Desktop/Script.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <sstream>

namespace quillon::desktop {

namespace {
using Kind = ScriptCommand::Kind;

// Above a day of frames a script is surely wrong.
constexpr long long maxFrames = 60LL * 60 * 60 * 24;

// What each argument of a command is:
//   n  a count of frames, 0 or more        i  a finger, 0 or more       t  a tag (any integer)
//   f  a number                            s  seconds, 0 or more
//   k  a key of the remote                 w  a word
//   r  the rest of the line                p  the rest of the line, a .png file
struct Grammar {
    Kind kind;
    const char* arguments;
    const char* usage;
};

const std::map<std::string, Grammar> grammar{
    {"wait-page", {Kind::WaitPage, "", "wait-page"}},
    {"wait", {Kind::Wait, "s", "wait SECONDS"}},
    {"frames", {Kind::Frames, "n", "frames N"}},
    {"down", {Kind::Down, "iff", "down ID X Y"}},
    {"move", {Kind::Move, "iff", "move ID X Y"}},
    {"up", {Kind::Up, "iff", "up ID X Y"}},
    {"tap", {Kind::Tap, "ff", "tap X Y"}},
    {"drag", {Kind::Drag, "ffffs", "drag X1 Y1 X2 Y2 SECONDS"}},
    {"tilt", {Kind::Tilt, "fff", "tilt X Y Z"}},
    {"key", {Kind::Key, "k", "key left|right|up|down|center"}},
    {"background", {Kind::Background, "", "background"}},
    {"foreground", {Kind::Foreground, "", "foreground"}},
    {"print", {Kind::Print, "r", "print VALUE"}},
    {"get", {Kind::Get, "tw", "get TAG NAME"}},
    {"snapshot", {Kind::Snapshot, "p", "snapshot FILE.png"}},
};

const char* const remoteKeys[] = {"left", "right", "up", "down", "center"};

std::string trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

bool readInteger(const std::string& word, long long& out) {
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool readNumber(const std::string& word, double& out) {
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

bool endsWithPng(const std::string& name) {
    if (name.size() <= 4) return false;
    std::string tail = name.substr(name.size() - 4);
    for (char& c : tail)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".png";
}

// Reads the arguments after the command word into the command; returns what is wrong, or nothing.
std::string readArguments(const Grammar& rule, const std::string& rest, ScriptCommand& command) {
    std::istringstream words(rest);
    for (const char* kind = rule.arguments; *kind; ++kind) {
        if (*kind == 'r' || *kind == 'p') {
            command.text = rest;
            if (*kind == 'p' && !endsWithPng(rest)) return std::string("needs a .png file: ") + rule.usage;
            return {};
        }
        std::string word;
        if (!(words >> word)) return std::string("too few arguments: ") + rule.usage;
        double number = 0.0;
        long long integer = 0;
        switch (*kind) {
        case 'n':
        case 'i':
        case 't':
            if (!readInteger(word, integer)) return "\"" + word + "\" is not a whole number";
            if (*kind != 't' && integer < 0) return "\"" + word + "\" is below 0";
            if (*kind == 'n' && integer > maxFrames) return "\"" + word + "\" frames are too many";
            if (*kind != 'n' && (integer < INT32_MIN || integer > INT32_MAX))
                return "\"" + word + "\" is too large";
            command.count = integer;
            break;
        case 'f':
        case 's':
            if (!readNumber(word, number)) return "\"" + word + "\" is not a number";
            if (*kind == 's') {
                if (number < 0.0) return "\"" + word + "\" seconds are below 0";
                if (number * 60.0 > static_cast<double>(maxFrames))
                    return "\"" + word + "\" seconds are too long";
                command.count = framesForSeconds(number);
            } else {
                // Positions and samples are floats: a number beyond their range would be infinite.
                if (std::fabs(number) > std::numeric_limits<float>::max())
                    return "\"" + word + "\" is too large";
                command.numbers.push_back(static_cast<float>(number));
            }
            break;
        case 'k': {
            bool known = false;
            for (const char* key : remoteKeys)
                known = known || word == key;
            if (!known) return "\"" + word + "\" is not a key: " + rule.usage;
            command.text = word;
            break;
        }
        case 'w':
            command.text = word;
            break;
        }
    }
    std::string extra;
    if (words >> extra) return std::string("too many arguments: ") + rule.usage;
    return {};
}
} // namespace

long long framesForSeconds(double seconds) { return std::llround(seconds * 60.0); }

Script parseScript(std::istream& in) {
    Script script;
    std::string raw;
    int lineNumber = 0;
    while (std::getline(in, raw)) {
        ++lineNumber;
        const std::string line = trim(raw);
        if (line.empty() || line.front() == '#') continue;
        const auto split = line.find_first_of(" \t");
        const std::string word = line.substr(0, split);
        const std::string rest = split == std::string::npos ? std::string() : trim(line.substr(split));
        const auto rule = grammar.find(word);
        if (rule == grammar.end()) {
            script.error = "script line " + std::to_string(lineNumber) + ": unknown command \"" + word + "\"";
            return script;
        }
        ScriptCommand command;
        command.kind = rule->second.kind;
        command.line = lineNumber;
        if (const std::string fault = readArguments(rule->second, rest, command); !fault.empty()) {
            script.error = "script line " + std::to_string(lineNumber) + ": " + word + ": " + fault;
            return script;
        }
        script.commands.push_back(std::move(command));
    }
    return script;
}

} // namespace quillon::desktop
