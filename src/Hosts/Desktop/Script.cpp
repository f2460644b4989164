/*
 * Turns the text of a script into checked commands, and works out beforehand which frames a later
 * snapshot may need. parseScript() cuts each line into a command word and the rest, finds the word
 * in the grammar table, and lets readArguments() check the rest against the letters of that row.
 * The first bad line stops the reading and leaves its reason in the script's error. The player
 * relies on these checks: it indexes numbers, narrows counts to int and looks up keys without
 * testing them again.
 */
#include "Hosts/Desktop/Script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string_view>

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
    // The letters in arguments decide how many words are read and how each is checked. usage is
    // shown in the help and also quoted in error messages, so it has to agree with them.
    const char* word;
    Kind kind;
    const char* arguments;
    const char* usage;
    const char* meaning;
};

// The one list of commands: the parser reads it, and so does the help of play, in this order.
constexpr Grammar grammar[] = {
    {"wait-page", Kind::WaitPage, "", "wait-page",
     "run frames until a page is on screen and has come in; at most 60 s"},
    {"wait", Kind::Wait, "s", "wait SECONDS", "run round(SECONDS x 60) frames"},
    {"frames", Kind::Frames, "n", "frames N", "run N frames"},
    {"down", Kind::Down, "iff", "down ID X Y", "finger ID lands"},
    {"move", Kind::Move, "iff", "move ID X Y", "finger ID moves"},
    {"up", Kind::Up, "iff", "up ID X Y", "finger ID lifts"},
    {"tap", Kind::Tap, "ff", "tap X Y", "finger 0 lands, one frame, it lifts, one frame"},
    {"drag", Kind::Drag, "ffffs", "drag X1 Y1 X2 Y2 SECONDS",
     "finger 0 lands, moves in even steps for SECONDS, lifts; one frame"},
    {"tilt", Kind::Tilt, "fff", "tilt X Y Z", "one accelerometer sample, in g"},
    {"key", Kind::Key, "k", "key left|right|up|down|center", "one remote key, pressed and released"},
    {"background", Kind::Background, "", "background", "the app leaves the foreground"},
    {"foreground", Kind::Foreground, "", "foreground", "the app re-enters the foreground"},
    {"print", Kind::Print, "r", "print VALUE", "answer with the rest of the line as a value: print {score}"},
    {"get", Kind::Get, "tw", "get TAG NAME", "answer with a property of the object: get 12 position_x"},
    {"snapshot", Kind::Snapshot, "p", "snapshot FILE.png", "save the last frame drawn"},
};

// Words are compared exactly, capitals included; null means that there is no such command.
const Grammar* grammarOf(const std::string& word) {
    for (const Grammar& rule : grammar) {
        if (word == rule.word) return &rule;
    }
    return nullptr;
}

// The player looks these names up in a map of its own that throws on an unknown one, so a key
// added here has to be added there too.
const char* const remoteKeys[] = {"left", "right", "up", "down", "center"};

// Carriage returns are cut as well, so a file with Windows line ends reads the same: "  tap 0 0\r"
// becomes "tap 0 0". Text of nothing but blanks becomes empty.
std::string trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The whole word has to be used up, so "12x" is refused, and so is a number too large for long
// long.
bool readInteger(const std::string& word, long long& out) {
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool readNumber(const std::string& word, double& out) {
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, out);
    // from_chars also accepts "inf" and "nan"; the last test turns them down.
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// Something has to stand before the ending, so ".png" alone is refused; capitals do not matter, so
// "A.PNG" passes.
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
            // These kinds take the rest of the line as it is, inner blanks included, so a file
            // name may contain spaces. They end the reading, and so must be the last letter of a
            // row.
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
            // Only a tag may be negative.
            if (*kind != 't' && integer < 0) return "\"" + word + "\" is below 0";
            if (*kind == 'n' && integer > maxFrames) return "\"" + word + "\" frames are too many";
            // Fingers and tags are narrowed to int by the player, so a value that does not fit is
            // refused here.
            if (*kind != 'n' && (integer < INT32_MIN || integer > INT32_MAX))
                return "\"" + word + "\" is too large";
            command.count = integer;
            break;
        case 'f':
        case 's':
            if (!readNumber(word, number)) return "\"" + word + "\" is not a number";
            if (*kind == 's') {
                if (number < 0.0) return "\"" + word + "\" seconds are below 0";
                // Tested before the rounding, so the result is sure to fit: the limit is 5184000
                // frames, or 86400 s.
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
    // A word left over is an error, also for commands that take no arguments: "background now" is
    // refused.
    if (words >> extra) return std::string("too many arguments: ") + rule.usage;
    return {};
}
} // namespace

// Rounds to the nearest frame: 0.5 s is 30 frames, 0.01 s is 1, and 0.008 s is 0.
long long framesForSeconds(double seconds) { return std::llround(seconds * 60.0); }

// Tells for each command whether the frame before it may still be the one a later snapshot saves:
// running holds the answer while frames run, away while they do not. For down, snapshot, tap,
// running is true, true, false.
SnapshotsAhead snapshotsAhead(const Script& script) {
    const std::size_t count = script.commands.size();
    // The extra entry at the end stays false, so that the last command can look one further like
    // the others.
    SnapshotsAhead ahead{std::vector<bool>(count + 1, false), std::vector<bool>(count + 1, false)};
    // From the end back, each answer from the one after it.
    for (std::size_t i = count; i-- > 0;) {
        const ScriptCommand& command = script.commands[i];
        // While the app is away no frame runs, and coming back is not taken to mean that frames run again.
        ahead.away[i] = command.kind == Kind::Snapshot || ahead.away[i + 1];
        switch (command.kind) {
        case Kind::Snapshot:
            ahead.running[i] = true;
            break;
        case Kind::Background:
            // Once the app is in the background no frame replaces the last one, so the answer
            // switches to the one for being away.
            ahead.running[i] = ahead.away[i + 1];
            break;
        case Kind::Tap:
        case Kind::Drag:
            // These run frames of their own, so a later snapshot shows a newer frame than the one
            // before them.
            ahead.running[i] = false;
            break;
        case Kind::Wait:
        case Kind::Frames:
            // Only a wait of 0 frames lets the earlier frame live on, as with "wait 0.008", which
            // rounds to 0.
            ahead.running[i] = command.count == 0 && ahead.running[i + 1];
            break;
        // wait-page runs no frame when the page is there already.
        default:
            ahead.running[i] = ahead.running[i + 1];
            break;
        }
    }
    return ahead;
}

// The kinds listed leave the stage alone outside their frames. A tap or a drag does not, as its
// finger lands before its first frame. Any kind not listed, print and get included, counts as
// changing the stage.
bool changesStageBetweenFrames(const ScriptCommand& command) {
    switch (command.kind) {
    case Kind::WaitPage:
    case Kind::Wait:
    case Kind::Frames:
    case Kind::Snapshot:
        return false;
    default:
        return true;
    }
}

std::string scriptHelp() {
    std::size_t width = 0;
    for (const Grammar& rule : grammar)
        width = std::max(width, std::string_view(rule.usage).size());
    std::string text = "Script commands, one a line (# starts a comment):\n";
    for (const Grammar& rule : grammar) {
        const std::string usage = rule.usage;
        // The meanings line up two blanks after the longest usage. That one has 29 characters, so
        // "frames N" with its 8 is followed by 23 blanks. width is at least as large as each size,
        // so the subtraction cannot wrap.
        text += "  " + usage + std::string(width + 2 - usage.size(), ' ') + rule.meaning + "\n";
    }
    text +=
        "\nX and Y are fractions of the stage, as in a book file, with y from the bottom: tap 0.5 0.5 is\n"
        "the stage's centre, tap 0 0 its bottom left corner. Every scripted frame lasts 1/60 s.\n";
    return text;
}

// Reads to the end of the stream or to the first bad line; the commands before that line stay in
// the result, so a caller has to look at error first.
Script parseScript(std::istream& in) {
    Script script;
    std::string raw;
    int lineNumber = 0;
    while (std::getline(in, raw)) {
        // Blank lines and comments are counted too, so the number in a message is the one an
        // editor shows.
        ++lineNumber;
        const std::string line = trim(raw);
        // A # starts a comment only at the head of a line; after "tap 0 0" it would be read as one
        // more argument.
        if (line.empty() || line.front() == '#') continue;
        const auto split = line.find_first_of(" \t");
        const std::string word = line.substr(0, split);
        const std::string rest = split == std::string::npos ? std::string() : trim(line.substr(split));
        const Grammar* rule = grammarOf(word);
        if (!rule) {
            script.error = "script line " + std::to_string(lineNumber) + ": unknown command \"" + word + "\"";
            return script;
        }
        ScriptCommand command;
        command.kind = rule->kind;
        command.line = lineNumber;
        if (const std::string fault = readArguments(*rule, rest, command); !fault.empty()) {
            script.error = "script line " + std::to_string(lineNumber) + ": " + word + ": " + fault;
            return script;
        }
        script.commands.push_back(std::move(command));
    }
    return script;
}

} // namespace quillon::desktop
