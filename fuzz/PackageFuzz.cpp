// The package road: a zip goes through the real package manager, from a local address into a sandbox
// that already holds a stored copy of the book. Whatever the bytes, the update answers once; nothing is
// made, changed or removed outside the book's folder and the manager's two hidden folders beside it (and
// the stored settings); those two are gone when it answers; a failed update leaves the stored copy byte
// for byte; and a successful one holds every file of the package with its bytes.
//
// Bytes taken as they come make a zip that its own checksums refuse at once: an input that begins as a zip
// does ("PK") goes as it is, and any other is read as the plan of an archive (its entries' names, kinds,
// sizes, methods and contents, links among them, and now and then a damaged byte or a size that lies),
// which libzip writes whole, so that what is fuzzed is the road past the archive's reader.

#include "Support.h"
#include "WriteWatch.h"

#include "Engine/Scene/Director.h"
#include "Engine/Services/FileUtils.h"
#include "Engine/Services/HttpClient.h"
#include "Engine/Services/PackageManager.h"

#include <zip.h>

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Sandbox {
    std::string root;
    // Deep in the sandbox, so that a name that climbs out of the book's folder still lands inside.
    std::string books;
    std::string book;
    std::string writable;
    std::string package;
    std::string version;
    std::string stored;
};

const Sandbox& sandbox() {
    static const Sandbox made = [] {
        Sandbox s;
        s.root = fuzz::scratchFolder() + "/sandbox";
        s.books = s.root + "/a/b/c/d/e/f/books";
        s.book = s.books + "/book";
        s.writable = s.root + "/writable";
        s.package = s.root + "/source/package.zip";
        s.version = s.root + "/source/version.txt";
        s.stored = fuzz::scratchFolder() + "/stored";
        return s;
    }();
    return made;
}

// Every path below a folder, a folder with a final "/" and a file with its bytes.
std::map<std::string, std::string> tree(const std::string& folder) {
    std::map<std::string, std::string> entries;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().lexically_relative(folder).string();
        const auto status = it->symlink_status();
        if (fs::is_directory(status)) {
            entries[name + "/"] = "";
        } else if (fs::is_regular_file(status)) {
            entries[name] = fuzz::readFile(it->path().string());
        } else {
            entries[name] = "(neither a file nor a folder)";
        }
    }
    return entries;
}

// The book as it was stored by an earlier update, with a picture the reader saved into it.
void makeStoredCopy(const std::string& folder) {
    fs::create_directories(folder + "/bookassets/pics");
    fuzz::writeFile(folder + "/bookassets/bookmap.plist", "<plist><dict/></plist>\n");
    fuzz::writeFile(folder + "/bookassets/pics/cover.png", "cover");
    fuzz::writeFile(folder + "/bookassets/shot.png", "the reader's own");
}

bool inside(const std::string& path, const std::string& folder) {
    return path == folder || path.rfind(folder + "/", 0) == 0;
}

struct Answer : engine::PackageManagerDelegate {
    int answers = 0;
    bool succeeded = false;
    void onError(int) override { ++answers; }
    void onProgress(int) override {}
    void onSuccess() override {
        ++answers;
        succeeded = true;
    }
};

// The sandbox apart from the book's folder and the stored settings.
std::map<std::string, std::string> surroundings() {
    const Sandbox& s = sandbox();
    auto all = tree(s.root);
    const std::string book = fs::path(s.book).lexically_relative(s.root).string() + "/";
    const std::string writable = fs::path(s.writable).lexically_relative(s.root).string() + "/";
    std::erase_if(all, [&](const auto& entry) {
        return (entry.first.rfind(book, 0) == 0 && entry.first != book) ||
               (entry.first.rfind(writable, 0) == 0 && entry.first != writable);
    });
    return all;
}

// ---- archives made from a plan

// Pieces of names: those of a book and of the stored copy (so that the package meets the reader's files
// and folders), and those that climb, stay or are odd.
const char* const namePieces[] = {"bookassets", "bookmap.plist", "pics",     "cover.png", "shot.png",
                                  "a",          "b.png",         "..",       ".",         "",
                                  "x y",        "\xC3\xA9",      "\xFF\xFE", "CON",       "a\\b"};

// What each entry is in the archive's directory.
enum class Kind { File, Folder, Link, Fifo, Dos };

struct Entry {
    std::string name;
    Kind kind = Kind::File;
    std::string content;
};

// Past the input's end every byte is 0: the rare choices are the highest, so that what it plans then is
// plain.
bool rare(fuzz::ByteReader& in, int oneIn) { return in.pick(oneIn) == oneIn - 1; }

std::string nameFrom(fuzz::ByteReader& in) {
    std::string name;
    if (rare(in, 16)) name = "/";
    const int pieces = 1 + in.pick(4);
    for (int i = 0; i < pieces; ++i) {
        if (i > 0) name += '/';
        if (rare(in, 4)) {
            // A piece of the input's own bytes, whatever they are.
            for (int k = in.pick(12); k > 0; --k)
                name += static_cast<char>(in.byte());
        } else if (rare(in, 64)) {
            name += std::string(300, 'n');
        } else {
            name += namePieces[in.pick(static_cast<int>(std::size(namePieces)))];
        }
    }
    return name;
}

std::string contentFrom(fuzz::ByteReader& in) {
    switch (in.pick(8)) {
    case 0:
        return {};
    case 1: {
        // Runs of one byte compress to nearly nothing: a small package that unpacks to much.
        const std::size_t size = (static_cast<std::size_t>(in.byte()) << 8 | in.byte()) << in.pick(4);
        return std::string(size, static_cast<char>(in.byte()));
    }
    case 2:
        // Now and then more than the package may unpack to, in one entry.
        if (rare(in, 16)) return std::string((9u << 20) + in.byte(), static_cast<char>(in.byte()));
        [[fallthrough]];
    default: {
        std::string bytes;
        for (int k = in.byte(); k > 0 && !in.done(); --k)
            bytes += static_cast<char>(in.byte());
        return bytes;
    }
    }
}

// Those that this libzip cannot write are left as they are, stored.
constexpr zip_int32_t methods[] = {ZIP_CM_STORE, ZIP_CM_DEFLATE, ZIP_CM_BZIP2, ZIP_CM_XZ};

// The bytes of a whole archive written by libzip (through a file of the sandbox), or nothing when libzip
// would not write this one.
std::optional<std::string> writeArchive(fuzz::ByteReader& in, std::vector<Entry>& entries) {
    const std::string path = fuzz::scratchFolder() + "/planned.zip";
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) return std::nullopt;
    // Sometimes more entries than the package may hold, each of them empty.
    const bool many = rare(in, 32);
    const int count = many ? 1001 + in.pick(8) : 1 + in.pick(12);
    // Contents stay where they are until the archive is written.
    std::deque<std::string> contents;
    for (int i = 0; i < count; ++i) {
        Entry entry;
        // libzip takes a name up to its first NUL.
        entry.name = many ? "bookassets/" + std::to_string(i) : nameFrom(in).c_str();
        const int kind = many ? 0 : in.pick(16);
        entry.kind = kind < 10   ? Kind::File
                     : kind < 12 ? Kind::Folder
                     : kind < 14 ? Kind::Link
                     : kind < 15 ? Kind::Fifo
                                 : Kind::Dos;
        zip_int64_t index = -1;
        if (entry.kind == Kind::Folder) {
            index = zip_dir_add(archive, entry.name.c_str(), ZIP_FL_ENC_RAW);
        } else {
            entry.content = entry.kind == Kind::Link ? nameFrom(in) : many ? "" : contentFrom(in);
            const std::string& bytes = contents.emplace_back(entry.content);
            zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
            index = source ? zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_RAW) : -1;
            if (index < 0 && source) zip_source_free(source);
        }
        // A name that libzip will not take twice, or at all, is left out of the plan as well.
        if (index < 0) continue;
        const auto at = static_cast<zip_uint64_t>(index);
        if (many) {
            entries.push_back(std::move(entry));
            continue;
        }
        // Megabytes are only stored or deflated: the other methods would take most of the fuzzer's time.
        const int choices = entry.content.size() > (1u << 20) ? 2 : static_cast<int>(std::size(methods));
        const zip_int32_t method = methods[in.pick(choices)];
        // The low levels: xz's high ones take hundreds of megabytes before they write a byte.
        if (zip_compression_method_supported(method, 1))
            zip_set_file_compression(archive, at, method, static_cast<zip_uint32_t>(1 + in.pick(3)));
        if (rare(in, 32)) zip_file_set_encryption(archive, at, ZIP_EM_AES_128, "secret");
        const mode_t type = entry.kind == Kind::Link     ? S_IFLNK
                            : entry.kind == Kind::Fifo   ? S_IFIFO
                            : entry.kind == Kind::Folder ? S_IFDIR
                                                         : S_IFREG;
        if (entry.kind == Kind::Dos) {
            zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_DOS, in.byte());
        } else {
            zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(type | 0644) << 16);
        }
        if (rare(in, 16)) zip_file_set_comment(archive, at, "note", 4, 0);
        entries.push_back(std::move(entry));
    }
    if (rare(in, 8)) zip_set_archive_comment(archive, "an archive", 10);
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        return std::nullopt;
    }
    // An archive without entries is no file at all.
    return entries.empty() ? std::string() : fuzz::readFile(path);
}

// A whole archive, damaged now and then: one byte changed, or the size of the first entry made to lie
// alike in its local header and in the directory, so that the lie passes the archive's own checks.
// Whether it was.
bool damage(fuzz::ByteReader& in, std::string& zip) {
    if (zip.empty()) return false;
    switch (in.pick(8)) {
    case 6: {
        const std::size_t at =
            (static_cast<std::size_t>(in.byte()) << 16 | in.byte() << 8 | in.byte()) % zip.size();
        zip[at] = static_cast<char>(in.byte());
        return true;
    }
    case 7: {
        const std::uint32_t lie = in.byte() | in.byte() << 8;
        const auto patch = [&](std::size_t at) {
            for (int k = 0; k < 4 && at + k < zip.size(); ++k)
                zip[at + k] = static_cast<char>(lie >> (8 * k));
        };
        if (zip.compare(0, 4, "PK\x03\x04") == 0) patch(22);
        const auto directory = zip.find("PK\x01\x02");
        if (directory != std::string::npos) patch(directory + 24);
        return true;
    }
    default:
        return false;
    }
}

// The names of the archive's entries as a reader of it gets them: a name that is not UTF-8 is taken for
// the old DOS code page and comes out as the UTF-8 of that.
std::vector<std::string> namesIn(const std::string& zip) {
    std::vector<std::string> names;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(zip.data(), zip.size(), 0, &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    zip_error_fini(&error);
    if (!archive) {
        if (source) zip_source_free(source);
        return names;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
        names.emplace_back(name ? name : "");
    }
    zip_discard(archive);
    return names;
}

// On success the book holds every file of the package, by its name made plain, with its bytes.
void checkInstalled(const std::vector<Entry>& entries, const std::string& zip, const std::string& book) {
    const std::vector<std::string> names = namesIn(zip);
    if (names.size() != entries.size()) fuzz::broken("the archive lost entries of its plan");
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        if (entry.kind != Kind::File && entry.kind != Kind::Dos) continue;
        if (names[i].empty() || names[i].back() == '/') continue;
        const auto name = engine::PathGate::normalizedName(names[i]);
        if (!name) fuzz::broken("an update with the entry \"%s\" succeeded", names[i].c_str());
        if (fuzz::readFile(book + "/" + *name) != entry.content)
            fuzz::broken("the entry \"%s\" is not in the book as the package has it", names[i].c_str());
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    const Sandbox& s = sandbox();
    makeStoredCopy(s.stored);
    fs::create_directories(s.books);
    fs::create_directories(s.writable);
    fs::create_directories(fs::path(s.package).parent_path());
    fuzz::writeFile(s.version, "2\n");
    engine::FileUtils::getInstance().setWritablePath(s.writable);
    engine::Director::getInstance();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Sandbox& s = sandbox();
    static const auto stored = tree(s.stored);
    std::vector<Entry> entries;
    std::string zip;
    bool planned = !fuzz::bytesOf(data, size).starts_with("PK");
    if (planned) {
        fuzz::ByteReader in(data, size);
        const auto written = writeArchive(in, entries);
        if (!written) return -1;
        zip = *written;
        // What a damaged archive unpacks to, if it does, is no longer the plan's.
        planned = !damage(in, zip);
    } else {
        zip = fuzz::bytesOf(data, size);
    }
    std::error_code ignored;
    fs::remove_all(s.book, ignored);
    fs::copy(s.stored, s.book, fs::copy_options::recursive);
    fuzz::writeFile(s.package, zip);
    const auto before = surroundings();

    Answer answer;
    {
        engine::PackageManager manager("file://" + s.package, "file://" + s.version, s.book);
        // Small limits, so that a package that unpacks to a lot is refused after megabytes, not gigabytes.
        manager.setUnpackLimits(8u << 20, 1000);
        manager.deleteVersion();
        manager.setDelegate(&answer);
        fuzz::startWatching();
        manager.update();
        engine::HttpClient::getInstance().waitForPendingWork(60.0);
        engine::Director::getInstance().mainLoop(1.0f / 60.0f);
        const auto touched = fuzz::stopWatching();
        for (const auto& path : touched) {
            if (!inside(path, s.book) && !inside(path, s.books + "/.book.download") &&
                !inside(path, s.books + "/.book.previous") && !inside(path, s.writable))
                fuzz::broken("the update touched %s", path.c_str());
        }
    }
    if (answer.answers != 1) fuzz::broken("%d answers", answer.answers);
    if (surroundings() != before) fuzz::broken("the update changed the sandbox outside the book's folder");
    if (!answer.succeeded && tree(s.book) != stored) fuzz::broken("a failed update changed the stored copy");
    if (answer.succeeded && planned) checkInstalled(entries, zip, s.book);
    return 0;
}
