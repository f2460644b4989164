#pragma once

// Runs the player as its users do: a program with its own storage, a script on its standard input, and
// its exit status and both outputs taken back. Books are written as folders from their descriptions.

#include "support/TestSupport.h"

#include "Engine/Core/PropertyList.h"
#include "Engine/Core/Value.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace player_test {

struct Result {
    int status = -1;
    std::string out;
    std::string err;

    std::vector<std::string> errLines() const {
        std::vector<std::string> lines;
        std::istringstream in(err);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // The script's answers, "= " and all, from the first one on.
    std::string answers() const {
        const auto first = out.find("= ");
        return first == std::string::npos ? std::string() : out.substr(first);
    }
    bool logged(const std::string& text) const { return err.find(text) != std::string::npos; }
    // How many times the log holds the text.
    std::size_t timesLogged(const std::string& text) const {
        std::size_t times = 0;
        for (auto at = err.find(text); at != std::string::npos; at = err.find(text, at + 1))
            ++times;
        return times;
    }
    // What the sanitizers print when they find something: a report of AddressSanitizer or LeakSanitizer,
    // or a runtime error of UndefinedBehaviorSanitizer.
    bool sanitizerSpoke() const { return logged("Sanitizer") || logged("runtime error"); }
};

// Leak checks on for the players that a test starts, and the setting before put back at its end.
class LeakChecks {
public:
    LeakChecks() {
        if (const char* was = std::getenv("ASAN_OPTIONS")) previous_ = was;
        ::setenv("ASAN_OPTIONS", "detect_leaks=1", 1);
    }
    ~LeakChecks() {
        if (previous_) {
            ::setenv("ASAN_OPTIONS", previous_->c_str(), 1);
        } else {
            ::unsetenv("ASAN_OPTIONS");
        }
    }
    LeakChecks(const LeakChecks&) = delete;
    LeakChecks& operator=(const LeakChecks&) = delete;

private:
    std::optional<std::string> previous_;
};

// An environment variable set for the players that one test starts, and put back after it.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) previous_ = old;
        ::setenv(name, value, 1);
    }
    ~ScopedVariable() {
        if (previous_) {
            ::setenv(name_, previous_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> previous_;
};

inline std::string quoted(const std::string& word) {
    std::string out = "'";
    for (char c : word)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Book pieces that many tests build.
inline engine::ValueMap point(float x, float y) { return engine::ValueMap{{"x", x}, {"y", y}}; }

inline engine::ValueMap global(const std::string& command, engine::ValueMap keys = {}) {
    keys["type"] = "global";
    keys["action"] = command;
    return keys;
}

inline engine::ValueMap tapTrigger(engine::ValueVector actions) {
    return engine::ValueMap{{"type", "tap"}, {"tap_count", 1}, {"actions", std::move(actions)}};
}

// A square of one colour; a tap on it runs the actions when there are any. A tag of 0 leaves it untagged.
inline engine::ValueMap rectangle(int tag, const char* colour, float x, float y, float size,
                                  engine::ValueVector actions = {}) {
    engine::ValueMap map{{"type", "image"},
                         {"color", colour},
                         {"position", point(x, y)},
                         {"size", engine::ValueMap{{"width", size}, {"height", size}}}};
    if (tag != 0) map["tag"] = tag;
    if (!actions.empty()) map["triggers"] = engine::ValueVector{tapTrigger(std::move(actions))};
    return map;
}

// A book of the given pages, everything else left to its defaults.
inline engine::ValueMap bookOf(engine::ValueVector pages, engine::ValueMap keys = {}) {
    keys["pages"] = std::move(pages);
    return keys;
}

class PlayerRun : public ::testing::Test {
protected:
    Result quillon(const std::vector<std::string>& args, const std::string& script = {}) {
        std::string command = quoted(QUILLON_BINARY_DIR "/quillon");
        for (const auto& arg : args)
            command += " " + quoted(arg);
        const std::string input = temp.file("stdin"), out = temp.file("stdout"), err = temp.file("stderr");
        test::writeFile(input, script);
        command += " <" + quoted(input) + " >" + quoted(out) + " 2>" + quoted(err);
        const int raw = std::system(command.c_str());
        Result run;
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.out = test::readFile(out);
        run.err = test::readFile(err);
        return run;
    }
    // The command's first word, then this test's storage, then the rest.
    Result quillonIn(const std::vector<std::string>& args, const std::string& script = {}) {
        std::vector<std::string> all = args;
        all.insert(all.begin() + 1, {"--storage", storage()});
        return quillon(all, script);
    }
    // Plays a book headless in this test's storage with the script, and any further options.
    Result play(const std::string& book, const std::string& script, std::vector<std::string> options = {}) {
        std::vector<std::string> args{"play", book, "--headless", "--script", "-"};
        args.insert(args.end(), options.begin(), options.end());
        return quillonIn(args, script);
    }

    // The book played in a window, on a display of its own, given the hand's gesture once the window's
    // title shows. The status is the player's, or 99 when no such window came. The leak checker stays off
    // in a window: the desktop message bus and the X libraries that SDL loads, and unloads again, leave
    // blocks behind that are none of ours, some in libraries already gone, which no suppression can name.
    Result playInWindow(const std::string& book, const std::string& gesture, const std::string& title,
                        const std::string& script) {
        const std::string input = temp.file("window-script"), out = temp.file("window-out"),
                          err = temp.file("window-err");
        test::writeFile(input, script);
        const std::string run =
            "\"$0\" play \"$1\" --storage \"$2\" --script \"$3\" >\"$4\" 2>\"$5\" & player=$!; "
            "\"$6\" \"$7\" \"$8\" || lost=1; wait $player; status=$?; "
            "[ -z \"$lost\" ] || exit 99; exit $status";
        const std::vector<std::string> words{
            run,  QUILLON_BINARY_DIR "/quillon", book, storage(), input, out, err, WINDOW_HAND, gesture,
            title};
        std::string command = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x720x24' sh -c";
        for (const auto& word : words)
            command += " " + player_test::quoted(word);
        const int raw = std::system(command.c_str());
        Result result;
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        result.out = test::readFile(out);
        result.err = test::readFile(err);
        return result;
    }

    std::string storage() const { return temp.path() + "/storage"; }
    // A folder book named `name` with the description and further files (names under the folder).
    std::string writeBook(const std::string& name, const engine::ValueMap& description,
                          const std::vector<std::pair<std::string, std::string>>& files = {}) {
        const std::string folder = temp.path() + "/" + name;
        test::writeFile(folder + "/bookassets/bookmap.plist",
                        *engine::PropertyList::writeString(description));
        for (const auto& [file, content] : files)
            test::writeFile(folder + "/" + file, content);
        return folder;
    }
    // A folder book of one page with these objects.
    std::string writePage(const std::string& name, engine::ValueVector objects, engine::ValueMap page = {}) {
        page["objects"] = std::move(objects);
        return writeBook(name, bookOf({page}));
    }
    // The example of the project.
    std::string exampleBook() const { return QUILLON_SOURCE_DIR "/examples/moon"; }

    test::TempDir temp;
};

} // namespace player_test
