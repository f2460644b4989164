/*
 * Prepares a local book and serves it over HTTP on the loopback address. packFolder zips a folder
 * and readPackage takes a finished zip; both yield the bytes and a version made from the content.
 * LocalBookServer::start() takes such a package and a splash picture, for which plainSplashPicture
 * can stand in, and answers three fixed paths from a thread of its own. Failures come back as an
 * empty optional or false, with the reason in the error text. The destructor calls stop(), so the
 * thread has ended before the served data goes.
 */
#include "Hosts/Desktop/LocalBook.h"

#include "Runtime/BookResourceManager.h"

#include <httplib.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace quillon::desktop {

namespace {
// FNV-1a, 64 bits: enough to tell two versions of one book apart.
class ContentHash {
public:
    void add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value_ ^= bytes[i];
            value_ *= 0x100000001b3ULL;
        }
    }
    // The closing zero byte is hashed too, so the names "ab" and "c" do not hash like "a" and
    // "bc".
    void add(const std::string& text) { add(text.data(), text.size() + 1); }
    std::string text() const {
        // Sixteen hex digits and the closing zero.
        char buffer[17];
        std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(value_));
        return buffer;
    }
    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 0xcbf29ce484222325ULL;
};

bool readWhole(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    // For an empty file this marks the string stream as failed, not the file, so the result is
    // still true with an empty text.
    buffer << in.rdbuf();
    out = buffer.str();
    return static_cast<bool>(in) || in.eof();
}

// Entries get one fixed time, so that the same content makes the same bytes.
constexpr time_t entryTime = 1577836800; // 2020-01-01

// Builds the archive in memory. The files must stay unchanged until zip_close, because libzip is
// given pointers to their contents and reads them there.
std::optional<std::string> zipEntries(const std::vector<std::pair<std::string, std::string>>& files,
                                      const std::vector<std::string>& folders, std::string& error) {
    zip_error_t zipError;
    zip_error_init(&zipError);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &zipError);
    if (!target) {
        error = std::string("cannot make a package: ") + zip_error_strerror(&zipError);
        zip_error_fini(&zipError);
        return std::nullopt;
    }
    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &zipError);
    if (!archive) {
        error = std::string("cannot make a package: ") + zip_error_strerror(&zipError);
        // A failed open leaves the source with the caller; a successful one gives it to the
        // archive.
        zip_source_free(target);
        zip_error_fini(&zipError);
        return std::nullopt;
    }
    zip_error_fini(&zipError);
    // Closing the archive drops its hold on the source. This second hold keeps the written bytes
    // readable afterwards.
    zip_source_keep(target);
    bool ok = true;
    for (const auto& folder : folders) {
        const zip_int64_t index = zip_dir_add(archive, folder.c_str(), ZIP_FL_ENC_UTF_8);
        ok = ok && index >= 0 &&
             zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), entryTime, 0) == 0;
    }
    for (const auto& [name, content] : files) {
        zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
        const zip_int64_t index = source ? zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // The archive owns a source once it has been added; after a failure it must be freed
            // here.
            if (source) zip_source_free(source);
            ok = false;
            continue;
        }
        ok = zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), entryTime, 0) == 0 && ok;
    }
    // An archive with a failed entry is not written at all. A failed close leaves it open, so both
    // cases end in zip_discard, after the message has been read from it.
    if (!ok || zip_close(archive) != 0) {
        error = std::string("cannot make a package: ") + zip_strerror(archive);
        zip_discard(archive);
        zip_source_free(target);
        return std::nullopt;
    }
    std::string bytes;
    if (zip_source_open(target) == 0) {
        zip_source_seek(target, 0, SEEK_END);
        const zip_int64_t size = zip_source_tell(target);
        zip_source_seek(target, 0, SEEK_SET);
        if (size > 0) {
            bytes.resize(static_cast<std::size_t>(size));
            // A short read clears the bytes and so ends in the error below, not in half a package.
            if (zip_source_read(target, bytes.data(), static_cast<zip_uint64_t>(size)) != size) bytes.clear();
        }
        zip_source_close(target);
    }
    zip_source_free(target);
    if (bytes.empty()) {
        error = "cannot make a package: nothing was written";
        return std::nullopt;
    }
    return bytes;
}

// The length counts the data alone, while the checksum covers the type and the data. A header of
// 13 bytes makes a chunk of 4 + 4 + 13 + 4 = 25.
void appendChunk(std::string& png, const char* type, const std::string& data) {
    const auto be32 = [&](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            png += static_cast<char>((v >> shift) & 0xff);
    };
    be32(static_cast<std::uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    png += body;
    be32(static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}
} // namespace

std::optional<LocalPackage> packFolder(const std::string& folder, std::string& error) {
    const fs::path root(folder);
    const fs::path assets = root / bookAssetsFolderName;
    std::error_code ec;
    std::vector<std::pair<std::string, std::string>> files;
    // The iterator visits what lies inside the assets folder but not the folder itself, so that is
    // put in by hand.
    std::vector<std::string> folders{std::string(bookAssetsFolderName) + "/"};
    for (auto it = fs::recursive_directory_iterator(assets, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // The link's own status is asked for, so a symbolic link is neither folder nor file here
        // and is left out.
        const auto status = it->symlink_status(ec);
        if (ec) break;
        const std::string name = fs::relative(it->path(), root, ec).generic_string();
        if (fs::is_directory(status)) {
            folders.push_back(name + "/");
        } else if (fs::is_regular_file(status)) {
            std::string content;
            if (!readWhole(it->path(), content)) {
                error = "cannot read " + it->path().string();
                return std::nullopt;
            }
            files.emplace_back(name, std::move(content));
        }
    }
    // An error also ends the loop, whether from a missing folder or midway, so it has to be told
    // from a normal end here.
    if (ec) {
        error = "cannot read the folder " + assets.string() + ": " + ec.message();
        return std::nullopt;
    }
    // Directories are listed in no fixed order. Sorting makes the same content give the same hash
    // and the same package.
    std::sort(files.begin(), files.end());
    std::sort(folders.begin(), folders.end());
    ContentHash hash;
    for (const auto& name : folders)
        hash.add(name);
    for (const auto& [name, content] : files) {
        hash.add(name);
        hash.add(content);
    }
    auto zip = zipEntries(files, folders, error);
    if (!zip) return std::nullopt;
    return LocalPackage{std::move(*zip), hash.text()};
}

std::optional<LocalPackage> readPackage(const std::string& zipPath, std::string& error) {
    LocalPackage package;
    if (!readWhole(zipPath, package.zip) || package.zip.empty()) {
        error = "cannot read the package " + zipPath;
        return std::nullopt;
    }
    // Served as it is, a file that is no zip would be refused by the package manager under the address
    // that the player serves it on; the author hears of it by the file's own name.
    zip_error_t reason;
    zip_error_init(&reason);
    zip_source_t* source = zip_source_buffer_create(package.zip.data(), package.zip.size(), 0, &reason);
    // The archive reads from the package's own buffer, which must not change until the archive is
    // discarded.
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &reason) : nullptr;
    if (archive) {
        zip_discard(archive);
    } else {
        error = "the package " + zipPath + " is not a zip archive: " + zip_error_strerror(&reason);
        if (source) zip_source_free(source);
    }
    // Both outcomes pass here, after the message has been copied from the error.
    zip_error_fini(&reason);
    if (!archive) return std::nullopt;
    ContentHash hash;
    hash.add(package.zip);
    package.version = hash.text();
    return package;
}

std::string plainSplashPicture() {
    constexpr int width = 64, height = 36;
    // Each row is a filter byte and 64 pixels of 3 bytes, so the rows come to 36 * 193 = 6948
    // bytes.
    std::string rows;
    for (int y = 0; y < height; ++y) {
        rows += '\0'; // no filter
        for (int x = 0; x < width; ++x)
            rows += std::string{'\x20', '\x24', '\x30'};
    }
    // Starts as the largest size the result can have; compress2 sets it to the real one, to which
    // the buffer is then cut.
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    std::string packed(size, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(rows.data()),
              static_cast<uLong>(rows.size()), Z_BEST_COMPRESSION);
    packed.resize(size);

    std::string header;
    for (std::uint32_t v : {static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)}) {
        for (int shift = 24; shift >= 0; shift -= 8)
            header += static_cast<char>((v >> shift) & 0xff);
    }
    header += std::string{'\x08', '\x02', '\x00', '\x00', '\x00'}; // 8 bits, RGB
    std::string png("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", packed);
    appendChunk(png, "IEND", {});
    return png;
}

LocalBookServer::LocalBookServer() = default;

LocalBookServer::~LocalBookServer() { stop(); }

// The handlers capture this and read the package and splash in place, so the object must stay put
// and both must stay unchanged while it serves. Call stop() before starting again: assigning to a
// thread that is still joinable ends the program.
bool LocalBookServer::start(const std::string& bookId, LocalPackage package, std::string splash,
                            std::string& error) {
    package_ = std::move(package);
    splash_ = std::move(splash);
    server_ = std::make_unique<httplib::Server>();
    // The port is this player's alone: a shared port would hand some requests to another player's book.
    server_->set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    server_->Get("/package.zip", [this](const httplib::Request&, httplib::Response& response) {
        response.set_content(package_.zip, "application/zip");
    });
    server_->Get("/package.version", [this](const httplib::Request&, httplib::Response& response) {
        response.set_content(package_.version, "text/plain");
    });
    server_->Get("/splash.png", [this](const httplib::Request&, httplib::Response& response) {
        response.set_content(splash_, "image/png");
    });

    ContentHash hash;
    hash.add(bookId);
    // Between 42000 and 49999 and the same for the same book id, so a book keeps its address from
    // run to run while that port is free. Otherwise the system picks one.
    const int preferred = 42000 + static_cast<int>(hash.value() % 8000);
    int port =
        server_->bind_to_port("127.0.0.1", preferred) ? preferred : server_->bind_to_any_port("127.0.0.1");
    if (port <= 0) {
        error = "cannot serve the book on 127.0.0.1: no port is free";
        server_.reset();
        return false;
    }
    base_ = "http://127.0.0.1:" + std::to_string(port);
    // The socket listens from here on: a request made before the thread is accepting waits in its queue.
    thread_ = std::thread([server = server_.get()] { server->listen_after_bind(); });
    return true;
}

// Does nothing without a server, so it may be called twice or after a failed start.
void LocalBookServer::stop() {
    if (!server_) return;
    // Stopping a server that has not begun to listen does nothing, and it would then listen for ever.
    for (int i = 0; i < 1000 && !server_->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    server_->stop();
    if (thread_.joinable()) thread_.join();
    server_.reset();
}

} // namespace quillon::desktop
