// quillon: the desktop host. It makes the same calls into the engine as the app on a phone, takes the
// same calls back, and supplies what a device supplies: a window, touches, keys, tilt and a speaker.

#include "Engine/Services/FileUtils.h"
#include "Hosts/Desktop/Player.h"
#include "Hosts/Desktop/Script.h"
#include "Hosts/Desktop/Storage.h"
#include "Runtime/BookApplication.h"
#include "Runtime/BookResourceManager.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>

namespace fs = std::filesystem;
using namespace quillon::desktop;

namespace {
// Also the status for a storage folder that cannot be used. Status 1 is kept for a command that
// was understood but did not succeed.
constexpr int badArguments = 2;

// Hands the status back so that a caller can report and leave in one statement, as in return
// fail(...).
int fail(int status, const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return status;
}

// The folder beside the program that holds the app's own assets.
std::string appAssetsFolder() {
    // On Linux this link names the running program, so the assets are found whatever the current
    // directory is. If the link cannot be read, the folder is looked for relative to the current
    // directory.
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("assets") : (program.parent_path() / "assets").string();
}

bool isRemote(const std::string& book) {
    // rfind with position 0 can only match at the very start, so an address further inside a path
    // does not count.
    return book.rfind("http://", 0) == 0 || book.rfind("https://", 0) == 0;
}

bool hasZipExtension(const std::string& path) {
    std::string extension = fs::path(path).extension().string();
    // Lower-casing makes ".ZIP" match as well. The cast to unsigned char is needed because tolower
    // is undefined for negative values, which a plain char can hold in a non-ASCII name.
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".zip";
}

// The book's file name without its extension: "moon" for ".../moon.zip", "moon/" or an address ending so.
// Of an address only the path counts: its host, and a login written before the host, name no book.
std::string bookStem(const std::string& book) {
    std::string path = book;
    if (isRemote(book)) {
        // Traced for "host/a/moon.zip?v=2" after the scheme: the cut at "?" leaves
        // "host/a/moon.zip", the part from the first slash is "/a/moon.zip", and its stem is
        // "moon". The query goes first, so a slash inside it cannot be taken for part of the path.
        // An address with a host alone gives an empty name.
        path = book.substr(book.find("://") + 3);
        path = path.substr(0, path.find_first_of("?#"));
        const auto slash = path.find('/');
        path = slash == std::string::npos ? std::string() : path.substr(slash);
    }
    // With a slash at the end, the path's last element would be empty and so would the stem. A
    // lone "/" is kept as it is.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return fs::path(path).stem().string();
}

bool readWindowSize(const std::string& text, int& width, int& height) {
    int consumed = 0;
    // %n stores how many characters were read and is not counted in the result, so two numbers
    // give 2. Comparing that position with the length rejects trailing text: "1136x640px" stops at
    // 8 of 10 characters.
    if (std::sscanf(text.c_str(), "%dx%d%n", &width, &height, &consumed) != 2) return false;
    return consumed == static_cast<int>(text.size()) && width > 0 && height > 0 && width <= 16384 &&
           height <= 16384;
}

// One set of values serves all the commands: book holds the BOOK of play and the ID of has and
// delete. An empty string means that an option was not given, while seed is optional because 0 is
// a valid seed.
struct Arguments {
    std::string storage;
    std::string book;
    std::string id;
    std::string name;
    std::string versionUrl;
    std::string splashUrl;
    float effectsVolume = 1.0f;
    float musicVolume = 1.0f;
    bool noNarration = false;
    bool noAccelerometer = false;
    std::string window = "1136x640";
    bool headless = false;
    std::string script;
    std::optional<std::uint64_t> seed;
    std::string audioOut;
    bool all = false;
};

// Turns the arguments of play into the player's options; returns what is wrong, or nothing.
std::string playOptions(const Arguments& args, PlayOptions& options) {
    // The checks run in order and the first fault is returned, with options left partly filled;
    // the caller must not use them unless the result is empty.
    options.book = args.book;
    if (isRemote(args.book)) {
        options.kind = PlayOptions::BookKind::Remote;
        if (args.versionUrl.empty() || args.splashUrl.empty()) {
            return "a book at an http(s) address needs --version-url and --splash-url";
        }
    } else if (fs::is_regular_file(args.book) && hasZipExtension(args.book)) {
        options.kind = PlayOptions::BookKind::Zip;
    } else if (fs::is_directory(fs::path(args.book) / quillon::bookAssetsFolderName)) {
        options.kind = PlayOptions::BookKind::Folder;
    } else {
        return "BOOK is neither an http(s) address, a .zip file nor a folder that holds bookassets/: " +
               args.book;
    }
    options.id = args.id.empty() ? bookStem(args.book) : args.id;
    options.name = args.name.empty() ? bookStem(args.book) : args.name;
    // Only the id must be usable as a folder name, and this holds for an id taken from the book's
    // file name as much as for one given with --id. The name is passed on unchecked.
    if (!quillon::BookResourceManager::isPlainFolderName(options.id)) {
        return "the book id \"" + options.id + "\" cannot name a folder; give one with --id";
    }
    options.versionUrl = args.versionUrl;
    options.splashUrl = args.splashUrl;
    options.effectsVolume = args.effectsVolume;
    options.musicVolume = args.musicVolume;
    options.narration = !args.noNarration;
    options.accelerometer = !args.noAccelerometer;
    if (!readWindowSize(args.window, options.width, options.height)) {
        return "--window takes WIDTHxHEIGHT in pixels, such as 1136x640: " + args.window;
    }
    options.headless = args.headless;
    // The tests that compare the two ways of running off screen ask for every frame to be drawn.
    if (const char* every = std::getenv("QUILLON_DRAW_EVERY_FRAME")) options.drawEveryFrame = *every == '1';
    if (options.headless && args.script.empty()) return "--headless needs --script";
    if (!args.audioOut.empty() && !options.headless) return "--audio-out needs --headless";
    options.audioOut = args.audioOut;
    // The script is read after the other checks, so a fault in those is reported without consuming
    // standard input.
    if (!args.script.empty()) {
        Script script;
        if (args.script == "-") {
            script = parseScript(std::cin);
        } else {
            std::ifstream in(args.script);
            if (!in) return "cannot read the script " + args.script;
            script = parseScript(in);
        }
        if (!script.error.empty()) return script.error;
        options.script = std::move(script);
    }
    // A given seed wins, even 0. Otherwise a scripted run takes 1, so that it draws the same
    // random numbers each time, and a run without a script takes a fresh value. This must follow
    // the script's reading, since it tests whether options.script is set.
    options.seed = args.seed ? *args.seed : options.script ? 1 : std::random_device{}();
    return {};
}

int play(const Arguments& args) {
    PlayOptions options;
    if (const std::string fault = playOptions(args, options); !fault.empty())
        return fail(badArguments, fault);
    std::string error;
    // Both engine paths are set before the application and the player are made, so whatever these
    // two read finds the paths in place.
    if (!useStorage(args.storage, error)) return fail(badArguments, error);
    engine::FileUtils::getInstance().setAppAssetsPath(appAssetsFolder());
    // The start hook: the one application object, made before the surface that it describes.
    quillon::BookApplication application;
    Outcome outcome;
    {
        // The block ends the player while the application it was given still exists, and before
        // any message is printed. The outcome is declared outside so that it outlives the player.
        Player player(application, options);
        outcome = player.run();
    }
    if (outcome.status != 0) return fail(outcome.status, outcome.message);
    return 0;
}

int has(const Arguments& args) {
    std::string error;
    // The storage is prepared even for a mere question, so asking about a book creates the folder
    // when it is missing.
    if (!useStorage(args.storage, error)) return fail(badArguments, error);
    if (quillon::BookResourceManager::getInstance().isLoadedBookWithId(args.book)) return 0;
    return fail(1, "the book " + args.book + " is not on the device");
}

int remove(const Arguments& args) {
    // The two sides are equal when both an id and --all are given (true, true) and when neither is
    // (false, false). Only exactly one of them gets past this line.
    if (args.all == !args.book.empty()) return fail(badArguments, "delete takes either a book id or --all");
    // The id is checked before the storage is touched, so a name that is not a plain folder name
    // never reaches the removal.
    if (!args.all && !quillon::BookResourceManager::isPlainFolderName(args.book)) {
        return fail(badArguments, "\"" + args.book + "\" is not a book id");
    }
    std::string error;
    if (!useStorage(args.storage, error)) return fail(badArguments, error);
    auto& books = quillon::BookResourceManager::getInstance();
    if (args.all) {
        books.removeAllBooks();
    } else {
        books.removeBookWithId(args.book);
    }
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    Arguments args;
    // Set before parsing, so that --storage replaces it only when given. The options below write
    // straight into args, which therefore has to outlive the call to parse.
    args.storage = defaultStorage();
    CLI::App cli("Plays interactive picture books.", "quillon");
    // No command at all is accepted here, so that the last line of main can answer it with its own
    // message and status.
    cli.require_subcommand(0, 1);
    cli.set_version_flag("--version", std::string("quillon ") + QUILLON_VERSION, "print the version and end");

    const auto storageOption = [&](CLI::App* command) {
        command->add_option("--storage", args.storage, "the writable path (default: $XDG_DATA_HOME/quillon)");
    };

    auto* playCommand =
        cli.add_subcommand("play", "open a book and play it until it or the reader closes it");
    playCommand
        ->add_option("BOOK", args.book,
                     "an http(s) address of a package, a .zip, or a folder with bookassets/")
        ->required();
    storageOption(playCommand);
    playCommand->add_option("--id", args.id, "the book's identifier");
    playCommand->add_option("--name", args.name, "the book's name");
    playCommand->add_option("--version-url", args.versionUrl, "the version file of an http(s) book");
    playCommand->add_option("--splash-url", args.splashUrl, "the splash picture of an http(s) book");
    // The range is said once, in the words of the description; the check itself says nothing more.
    const auto volume = CLI::Range(0.0f, 1.0f).description("");
    playCommand
        ->add_option("--effects-volume", args.effectsVolume, "the sound effects' volume, 0 to 1 (default 1)")
        ->check(volume);
    playCommand->add_option("--music-volume", args.musicVolume, "the music's volume, 0 to 1 (default 1)")
        ->check(volume);
    playCommand->add_flag("--no-narration", args.noNarration, "read-along narration off");
    playCommand->add_flag("--no-accelerometer", args.noAccelerometer, "the accelerometer not allowed");
    playCommand->add_option("--window", args.window, "size of the drawing surface in pixels, WxH");
    playCommand->add_flag("--headless", args.headless, "no window and no sound device; needs --script");
    playCommand->add_option("--script", args.script, "take input from a script (- is standard input)");
    playCommand->add_option("--seed", args.seed, "seed of the random generator (random; 1 with --script)");
    playCommand->add_option("--audio-out", args.audioOut,
                            "with --headless: write the run's sound as a WAV file");
    playCommand->footer(
        scriptHelp() +
        "\nA book whose description cannot be read ends the run with status 1 and the place of the\n"
        "fault, such as bookassets/bookmap.plist:12:5 (line and column from 1, the column in\n"
        "characters).\n"
        "\nExit status:\n"
        "  0  a page was shown and the run ended in order (the script's end, the book's close, Esc)\n"
        "  1  no page was ever shown, the book cannot be opened, a wait-page ran out or a snapshot\n"
        "     cannot be saved; one line on standard error says which\n"
        "  2  bad arguments or a bad script line, with one line that says what is wrong\n");

    auto* hasCommand = cli.add_subcommand("has", "exit 0 when the book is on the device, 1 when it is not");
    hasCommand->add_option("ID", args.book, "the book's identifier")->required();
    storageOption(hasCommand);
    hasCommand->footer("Exit status:\n"
                       "  0  the book is on the device\n"
                       "  1  it is not\n"
                       "  2  bad arguments, or a storage folder that cannot be made\n");

    auto* deleteCommand = cli.add_subcommand("delete", "remove one book, or all");
    // Not marked as required, because --all can stand in its place; remove checks that exactly one
    // of them was given.
    deleteCommand->add_option("ID", args.book, "the book's identifier");
    deleteCommand->add_flag("--all", args.all, "remove every book");
    storageOption(deleteCommand);
    deleteCommand->footer("Exit status:\n"
                          "  0  the book, or every book, is gone (a book that was not there too)\n"
                          "  2  bad arguments (an id that is not a plain folder name), or a storage\n"
                          "     folder that cannot be made\n");
    cli.footer("Each command has its own help: quillon play --help gives the options of play and the\n"
               "commands of a script; quillon has --help and quillon delete --help.\n"
               "\nExit status: that of the command (see its help); 0 for --help and --version; 2 for\n"
               "bad arguments or no command.\n");

    // Help and version requests arrive as exceptions derived from ParseError, so they must be
    // caught before it. For them, exit prints the text and gives 0. Real errors go through fail
    // instead, since the library would return status codes of its own.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return cli.exit(help);
    } catch (const CLI::CallForAllHelp& help) {
        return cli.exit(help);
    } catch (const CLI::CallForVersion& version) {
        return cli.exit(version);
    } catch (const CLI::ParseError& error) {
        return fail(badArguments, error.what());
    }

    // A subcommand converts to true when it was on the command line, and at most one can be.
    if (*playCommand) return play(args);
    if (*hasCommand) return has(args);
    if (*deleteCommand) return remove(args);
    return fail(badArguments, "a command is needed: play, has or delete (see --help)");
}
