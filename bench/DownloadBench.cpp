// A 50 MB package on a loopback server, brought onto the device by the package manager (version file,
// download, every entry checked, unpack beside the book folder, move into place, version stored), beside
// a plain download of the same file with libcurl and a plain unzip of it with libzip, in the same run and
// in turn with it.
#include "BenchSupport.h"

#include "Engine/Core/Log.h"
#include "Engine/Scene/Director.h"
#include "Engine/Services/FileUtils.h"
#include "Engine/Services/HttpClient.h"
#include "Engine/Services/PackageManager.h"
#include "Engine/Services/UserDefaults.h"

#include <curl/curl.h>
#include <httplib.h>
#include <zip.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// 46 pictures of 1 MiB are 48.2 million bytes, stored at full size; the 40 descriptions add about
// 4.1 million before they are deflated.
constexpr int pictureCount = 46;
constexpr std::size_t pictureBytes = 1024 * 1024;
constexpr int pageDescriptions = 40;
// An odd number, so the median is the true middle turn.
constexpr int turns = 5;

// Pictures are stored as they are (compressed already, like a book's PNG and JPEG files); the
// descriptions and texts are deflated.
std::string makePackage() {
    // The archive exists on disk only inside this function: the folder goes when it returns, and
    // the caller gets the bytes. An empty string means failure.
    bench::ScratchFolder folder;
    const std::string path = folder.file("package.zip");
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip) return {};
    std::vector<std::string> contents;
    contents.reserve(pictureCount + pageDescriptions + 1);
    // A fixed start gives the same bytes in every run. The unsigned arithmetic wraps at 32 bits,
    // the top eight bits become the byte, and the state carries on from one picture to the next,
    // so the pictures differ.
    std::uint32_t grain = 12345u;
    for (int i = 0; i < pictureCount; ++i) {
        std::string bytes(pictureBytes, '\0');
        for (auto& byte : bytes) {
            grain = grain * 1664525u + 1013904223u;
            byte = static_cast<char>(grain >> 24);
        }
        contents.push_back(std::move(bytes));
    }
    for (int i = 0; i < pageDescriptions; ++i) {
        std::string text;
        // Whole lines are added until 102,400 bytes are reached, so a text ends less than one line
        // beyond that. The picture number follows the length so far: the first line names p0.
        while (text.size() < 100 * 1024)
            text += "<dict><key>type</key><string>image</string><key>tag</key><integer>" + std::to_string(i) +
                    "</integer><key>image_path</key><string>pics/p" + std::to_string(text.size() % 97) +
                    ".png</string></dict>\n";
        contents.push_back(std::move(text));
    }
    zip_dir_add(zip, "bookassets/", ZIP_FL_ENC_UTF_8);
    zip_dir_add(zip, "bookassets/pics/", ZIP_FL_ENC_UTF_8);
    for (std::size_t i = 0; i < contents.size(); ++i) {
        const bool picture = i < static_cast<std::size_t>(pictureCount);
        const std::string name = picture ? "bookassets/pics/picture" + std::to_string(i) + ".png"
                                         : "bookassets/text" + std::to_string(i) + ".plist";
        // The final 0 leaves the buffer with the caller. libzip reads it when the archive is
        // closed, so `contents` must stay alive and unchanged until then.
        zip_source_t* source = zip_source_buffer(zip, contents[i].data(), contents[i].size(), 0);
        const zip_int64_t index = zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) return {};
        zip_set_file_compression(zip, static_cast<zip_uint64_t>(index),
                                 picture ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    // Held in a named string for the same reason: it has to outlive zip_close.
    const std::string description =
        "<plist version=\"1.0\"><dict><key>title</key><string>Big</string></dict></plist>";
    zip_file_add(zip, "bookassets/bookmap.plist",
                 zip_source_buffer(zip, description.data(), description.size(), 0), ZIP_FL_ENC_UTF_8);
    // The archive is written at this point, entries and all, so the file can be read back only
    // afterwards.
    if (zip_close(zip) != 0) return {};
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Serves the package from memory on a thread of its own. The handlers hold `this` and only read
// package_, which does not change after construction, so they need no lock.
class Server {
public:
    explicit Server(std::string package) : package_(std::move(package)) {
        server_.Get("/package.zip", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content(package_, "application/zip");
        });
        server_.Get("/package.version", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("1.0", "text/plain");
        });
        // The system picks a free port. Binding comes before the thread starts, so port_ is set by
        // the time url() can be called.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // The constructor returns only when the server loop is up, so neither a request nor the
        // destructor's stop can come before it.
        while (!server_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~Server() {
        // Stopping makes the listening call return, which lets the join finish. A std::thread
        // destroyed while still joinable would end the program.
        server_.stop();
        thread_.join();
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    std::string package_;
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

// Turns the manager's callbacks into one number to poll: -1 while there is no answer, 100 for
// success, otherwise the error code. This relies on error codes being neither negative nor 100.
class Delegate : public engine::PackageManagerDelegate {
public:
    void onError(int code) override { result = code; }
    void onProgress(int) override {}
    void onSuccess() override { result = success; }
    static constexpr int success = 100;
    int result = -1;
};

// The engine's road, as the loading scene takes it: update, then frames until the answer comes.
void throughPackageManager(const std::string& base, const std::string& storage) {
    engine::PackageManager manager(base + "/package.zip", base + "/package.version", storage);
    Delegate delegate;
    manager.setDelegate(&delegate);
    manager.update();
    // The answer is set by a callback, so each turn waits on the client's work and then steps a
    // frame, until the result leaves -1.
    while (delegate.result < 0) {
        engine::HttpClient::getInstance().waitForPendingWork(60.0);
        engine::Director::getInstance().mainLoop(1.0f / 60.0f);
    }
    // A failed run ends the benchmark, since its time would otherwise go into the median as if the
    // package had arrived.
    if (delegate.result != Delegate::success) {
        std::fprintf(stderr, "the package manager answered %d\n", delegate.result);
        std::exit(1);
    }
}

std::size_t writeToFile(char* data, std::size_t size, std::size_t count, void* file) {
    // libcurl expects the number of bytes taken, while fwrite gives the number of items, hence the
    // product. After a short write the figure is smaller than what was offered, and libcurl ends
    // the transfer with an error.
    return std::fwrite(data, size, count, static_cast<std::FILE*>(file)) * size;
}

// The plain road: the file downloaded with libcurl, then every entry written out with libzip.
void plainDownloadAndUnzip(const std::string& url, const std::string& folder) {
    // Needed on every turn, because the preparation removes this folder.
    fs::create_directories(folder);
    const std::string zipPath = folder + "/package.zip";
    std::FILE* file = std::fopen(zipPath.c_str(), "wb");
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeToFile);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, file);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    // Closing flushes what is still buffered; libzip opens the same file by name just below and
    // must find it whole.
    std::fclose(file);
    if (code != CURLE_OK) std::exit(1);

    int error = 0;
    zip_t* zip = zip_open(zipPath.c_str(), ZIP_RDONLY, &error);
    if (!zip) std::exit(1);
    // One buffer of 64 KiB serves all entries; a picture of 1 MiB takes at least 16 reads.
    std::vector<char> buffer(65536);
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const std::string name = zip_get_name(zip, static_cast<zip_uint64_t>(i), 0);
        const fs::path target = fs::path(folder) / "content" / name;
        // A name ending in a slash is a folder entry and has no content to write.
        if (name.back() == '/') {
            fs::create_directories(target);
            continue;
        }
        // Makes the path for files whose folder had no entry of its own; a folder that is already
        // there is left as it is.
        fs::create_directories(target.parent_path());
        zip_file_t* entry = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
        std::FILE* out = std::fopen(target.c_str(), "wb");
        zip_int64_t got = 0;
        // Only the bytes just read are written, since the last piece is usually shorter than the
        // buffer. A result of 0 marks the end of the entry.
        while ((got = zip_fread(entry, buffer.data(), buffer.size())) > 0)
            std::fwrite(buffer.data(), 1, static_cast<std::size_t>(got), out);
        std::fclose(out);
        zip_fclose(entry);
    }
    zip_close(zip);
}

} // namespace

int main() {
    // Declared first and so destroyed last, after the server has stopped.
    bench::ScratchFolder scratch;
    if (!scratch.ok()) return 1;
    engine::setLogSink([](const std::string&) {});
    // An empty name gives the folder's path with a slash at its end.
    engine::FileUtils::getInstance().setWritablePath(scratch.file(""));
    const std::string package = makePackage();
    if (package.empty()) {
        std::fprintf(stderr, "cannot make the package\n");
        return 1;
    }
    // The server takes a copy, so the package's size can still be printed at the end.
    Server server(package);
    const std::string base = server.url("");
    const std::string storage = scratch.file("books/big/");
    const std::string plain = scratch.file("plain");
    // Back to a device without the book: no copy and no stored version (which is written and flushed,
    // so it is done before the clock starts).
    const auto clear = [&] {
        engine::PackageManager(base + "/package.zip", base + "/package.version", storage).deleteVersion();
        // Errors are collected and ignored: on the first call there is nothing to remove yet.
        std::error_code ec;
        fs::remove_all(storage, ec);
        fs::remove_all(plain, ec);
        // The parent folder goes as well, with whatever an unpack beside the book folder left
        // there.
        fs::remove_all(scratch.file("books"), ec);
    };
    // Once before the count, so that both roads start with the server and the disk warmed.
    clear();
    throughPackageManager(base, storage);
    // Five turns, each of them clear, package manager, clear, plain road. Both roads therefore
    // start from an empty device, and the clearing is not timed.
    const bench::Medians medians = bench::alternate(
        turns, clear, [&] { throughPackageManager(base, storage); },
        [&] { plainDownloadAndUnzip(base + "/package.zip", plain); });
    // Megabytes are decimal here. 600 ms against 500 ms would print 1.20x.
    std::printf(
        "%.1f MB package: package manager %.0f ms, plain download + unzip %.0f ms: %.2fx (goal: under "
        "1.3x), median of %d turns each\n",
        static_cast<double>(package.size()) / 1e6, medians.measured * 1e3, medians.reference * 1e3,
        medians.ratio(), turns);
    // Clearing builds a package manager, so it comes before the client and the director are reset.
    clear();
    engine::HttpClient::reset();
    engine::Director::reset();
    return 0;
}
