#include "Engine/Services/PackageManager.h"

#include "Engine/Core/Log.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Scheduler.h"
#include "Engine/Services/BackgroundWork.h"
#include "Engine/Services/FileUtils.h"
#include "Engine/Services/FileWriting.h"
#include "Engine/Services/LoggableUrl.h"
#include "Engine/Services/Transfer.h"
#include "Engine/Services/UserDefaults.h"

#include <zip.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace engine {

struct PackageManager::State {
    const std::string packageUrl;
    const std::string versionFileUrl;
    const std::string storagePath;
    // Main thread only.
    PackageManagerDelegate* delegate = nullptr;
    std::atomic<bool> cancelled{false};
    std::atomic<bool> running{false};
};

namespace {

// Threads that unpack the files of a package at once, the update's own among them.
constexpr std::size_t unpackThreads = 4;

std::string trimmed(const std::string& text) {
    const char* blanks = " \t\r\n\v\f";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Closes the zip whatever way the unpack ends.
struct ZipArchive {
    zip_t* zip = nullptr;
    ~ZipArchive() {
        if (zip) zip_discard(zip);
    }
};

struct ZipEntry {
    zip_file_t* file = nullptr;
    ~ZipEntry() {
        if (file) zip_fclose(file);
    }
};

} // namespace

// One update, run on the manager's thread. Each step answers whether to go on; a failure has set
// the code to answer.
class PackageManager::Update {
public:
    Update(std::shared_ptr<State> state, TransferSettings transfer, std::uint64_t maxBytes,
           std::size_t maxEntries)
        : state_(std::move(state)), transfer_(transfer), maxBytes_(maxBytes), maxEntries_(maxEntries) {}

    void run() {
        const bool done = fetchVersion() && prepareFolders() && download() && unpack() && syncContent() &&
                          keepReaderFiles() && moveIntoPlace();
        std::error_code ignored;
        if (!staging_.empty()) fs::remove_all(staging_, ignored);
        if (done) {
            UserDefaults::getInstance().setStringForKey(PackageManager::versionKey(state_->packageUrl),
                                                        version_);
            progress(100);
        }
        // Cleared before the last answer, so that its call-back may start the next update.
        state_->running = false;
        if (state_->cancelled) return;
        if (done) {
            deliver([](PackageManagerDelegate& delegate) { delegate.onSuccess(); });
        } else {
            deliver([code = code_](PackageManagerDelegate& delegate) { delegate.onError(code); });
        }
    }

private:
    void deliver(std::function<void(PackageManagerDelegate&)> call) {
        Director::performInMainThread([state = state_, call] {
            if (state->delegate) call(*state->delegate);
        });
    }

    void progress(int percent) {
        if (percent == lastPercent_) return;
        lastPercent_ = percent;
        deliver([percent](PackageManagerDelegate& delegate) { delegate.onProgress(percent); });
    }

    bool fail(int code) {
        code_ = code;
        return false;
    }

    bool goOn() const { return !state_->cancelled; }

    bool fetchVersion() {
        std::string body;
        const auto result = fetchUrl(
            state_->versionFileUrl, transfer_,
            [&](const char* data, std::size_t size) {
                body.append(data, size);
                return true;
            },
            [this](std::uint64_t, std::uint64_t) { return goOn(); });
        if (!goOn()) return false;
        if (!result.succeeded) {
            log("PackageManager: cannot fetch the version file %s: %s",
                loggableUrl(state_->versionFileUrl).c_str(), result.error.c_str());
            return fail(PackageManager::Network);
        }
        version_ = trimmed(body);
        auto& defaults = UserDefaults::getInstance();
        const std::string key = PackageManager::versionKey(state_->packageUrl);
        if (defaults.hasKey(key) && defaults.getStringForKey(key) == version_) {
            return fail(PackageManager::NoNewVersion);
        }
        return true;
    }

    // The storage folder, and beside it the hidden staging folder of this update. Whatever an earlier
    // update left behind when the process ended half-way is cleared first.
    bool prepareFolders() {
        fs::path storage = fs::path(state_->storagePath).lexically_normal();
        if (storage.filename().empty()) storage = storage.parent_path();
        const std::string name = storage.filename().string();
        if (name.empty() || name == "." || name == "..") {
            log("PackageManager: \"%s\" cannot be a storage folder", state_->storagePath.c_str());
            return fail(PackageManager::CreateFile);
        }
        fs::path parent = storage.parent_path();
        if (parent.empty()) parent = ".";
        storage_ = storage;
        previous_ = parent / ("." + name + ".previous");
        std::error_code ec;
        fs::create_directories(parent, ec);
        if (fs::exists(fs::symlink_status(previous_, ec))) {
            if (!fs::exists(fs::symlink_status(storage_, ec))) {
                fs::rename(previous_, storage_, ec);
            } else {
                fs::remove_all(previous_, ec);
            }
        }
        staging_ = parent / ("." + name + ".download");
        fs::remove_all(staging_, ec);
        if (!fs::create_directory(staging_, ec)) {
            log("PackageManager: cannot make the folder %s: %s", staging_.c_str(),
                ec ? ec.message().c_str() : "it is in the way");
            staging_.clear();
            return fail(PackageManager::CreateFile);
        }
        package_ = staging_ / "package.zip";
        content_ = staging_ / "content";
        return true;
    }

    bool download() {
        progress(0);
        const int fd = ::open(package_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            log("PackageManager: cannot make %s: %s", package_.c_str(), std::strerror(errno));
            return fail(PackageManager::CreateFile);
        }
        TransferSettings settings = transfer_;
        // A package larger than what it may unpack to is not worth fetching.
        settings.maxBodyBytes = limits::maxUnpackedBytes;
        int writeError = 0;
        const auto result = fetchUrl(
            state_->packageUrl, settings,
            [&](const char* data, std::size_t size) {
                if (writeAll(fd, data, size)) return true;
                writeError = errno;
                return false;
            },
            [this](std::uint64_t received, std::uint64_t expected) {
                if (expected > 0) progress(static_cast<int>(std::min(received, expected) * 90 / expected));
                return goOn();
            });
        if (::close(fd) != 0 && writeError == 0 && result.succeeded) writeError = errno;
        if (!goOn()) return false;
        if (result.sinkFailed || writeError != 0) {
            log("PackageManager: cannot write %s: %s", package_.c_str(), std::strerror(writeError));
            return fail(PackageManager::CreateFile);
        }
        if (!result.succeeded) {
            log("PackageManager: cannot download %s: %s", loggableUrl(state_->packageUrl).c_str(),
                result.error.c_str());
            return fail(PackageManager::Network);
        }
        progress(90);
        return true;
    }

    bool refuseEntry(const char* name, const char* reason) {
        log("PackageManager: the package entry \"%s\" is refused: %s", name, reason);
        return fail(PackageManager::Uncompress);
    }

    // Every entry is checked before the first byte is written: its name must stay inside the
    // folder, it must not be a link, and the whole must stay within the limits.
    bool checkEntries(zip_t* zip, std::uint64_t& declaredBytes) {
        const zip_int64_t count = zip_get_num_entries(zip, 0);
        if (count < 0 || static_cast<std::uint64_t>(count) > maxEntries_) {
            log("PackageManager: the package has %lld entries, more than %zu", static_cast<long long>(count),
                maxEntries_);
            return fail(PackageManager::Uncompress);
        }
        declaredBytes = 0;
        for (zip_int64_t i = 0; i < count; ++i) {
            zip_stat_t info;
            if (zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &info) != 0 ||
                !(info.valid & ZIP_STAT_NAME)) {
                log("PackageManager: the package entry %lld cannot be read", static_cast<long long>(i));
                return fail(PackageManager::Uncompress);
            }
            if (!PathGate::normalizedName(info.name)) {
                return refuseEntry(info.name,
                                   info.name[0] == '/' ? "an absolute name" : "it leaves the folder");
            }
            zip_uint8_t system = 0;
            zip_uint32_t attributes = 0;
            if (zip_file_get_external_attributes(zip, static_cast<zip_uint64_t>(i), 0, &system,
                                                 &attributes) == 0 &&
                system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK) {
                return refuseEntry(info.name, "a symbolic link");
            }
            if (info.valid & ZIP_STAT_SIZE) declaredBytes += info.size;
            if (declaredBytes > maxBytes_) {
                log("PackageManager: the package unpacks to more than %llu bytes",
                    static_cast<unsigned long long>(maxBytes_));
                return fail(PackageManager::Uncompress);
            }
        }
        return true;
    }

    bool unpack() {
        int error = 0;
        ZipArchive archive{zip_open(package_.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error)};
        if (!archive.zip) {
            zip_error_t reason;
            zip_error_init_with_code(&reason, error);
            log("PackageManager: cannot open the package %s: %s", loggableUrl(state_->packageUrl).c_str(),
                zip_error_strerror(&reason));
            zip_error_fini(&reason);
            return fail(PackageManager::Uncompress);
        }
        std::uint64_t declaredBytes = 0;
        if (!checkEntries(archive.zip, declaredBytes)) return false;
        std::error_code ec;
        if (!fs::create_directory(content_, ec)) {
            log("PackageManager: cannot make the folder %s", content_.c_str());
            return fail(PackageManager::CreateFile);
        }
        // The folders first, in the package's order: the entries' own and those their files stand in.
        const zip_int64_t count = zip_get_num_entries(archive.zip, 0);
        std::vector<zip_int64_t> files;
        for (zip_int64_t i = 0; i < count && goOn(); ++i) {
            const char* name = zip_get_name(archive.zip, static_cast<zip_uint64_t>(i), 0);
            if (!name || !*name) return fail(PackageManager::Uncompress);
            const fs::path target = content_ / *PathGate::normalizedName(name);
            const bool folder = name[std::strlen(name) - 1] == '/';
            fs::create_directories(folder ? target : target.parent_path(), ec);
            if (ec) {
                log("PackageManager: cannot make the folder for \"%s\": %s", name, ec.message().c_str());
                return fail(PackageManager::Uncompress);
            }
            if (!folder) files.push_back(i);
        }
        return goOn() && unpackFiles(archive.zip, files, declaredBytes) && goOn();
    }

    // The new copy replaces the old one only when every byte of it is on the disk: one flush of the
    // file system once every entry is written, where a flush of each file would wait for each in turn.
    bool syncContent() {
        // The package is read; its bytes need not reach the disk.
        std::error_code ignored;
        fs::remove(package_, ignored);
        const int fd = ::open(content_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool synced = fd >= 0 && ::syncfs(fd) == 0;
        const int error = errno;
        if (fd >= 0) ::close(fd);
        if (synced) return true;
        log("PackageManager: cannot write the new copy to the disk: %s", std::strerror(error));
        return fail(PackageManager::CreateFile);
    }

    // What the threads that unpack the files share.
    struct Unpacking {
        Unpacking(const std::vector<zip_int64_t>& all, std::uint64_t declared)
            : files(all), declaredBytes(declared), failedAt(all.size()) {}
        const std::vector<zip_int64_t>& files;
        const std::uint64_t declaredBytes;
        std::atomic<std::size_t> next{0};
        std::atomic<std::uint64_t> unpacked{0};
        // The place among the files of the first that failed, or their count.
        std::atomic<std::size_t> failedAt;
        std::mutex mutex;
        int code = PackageManager::Uncompress;
        std::string message;
    };

    // The files are unpacked by a few threads at once, each reading the package through a handle of its
    // own, taking the files in the package's order: unpacking is work for the processor (inflating,
    // checksums, copies), which one thread leaves waiting for most of the update. A failure stops the
    // files after it, not those before; of the failures met, the earliest in the package is told.
    bool unpackFiles(zip_t* zip, const std::vector<zip_int64_t>& files, std::uint64_t declaredBytes) {
        Unpacking unpacking(files, declaredBytes);
        const std::size_t wanted = std::min<std::size_t>(files.size(), unpackThreads);
        // A deque, whose handles stay where they are made.
        std::deque<ZipArchive> handles;
        for (std::size_t i = 1; i < wanted; ++i) {
            int error = 0;
            zip_t* handle = zip_open(package_.c_str(), ZIP_RDONLY, &error);
            // Fewer helpers then; the package was opened once already and reads.
            if (!handle) break;
            handles.emplace_back().zip = handle;
        }
        std::vector<std::thread> helpers;
        for (ZipArchive& handle : handles)
            helpers.emplace_back([this, &unpacking, &handle] { unpackShare(handle.zip, unpacking, false); });
        unpackShare(zip, unpacking, true);
        for (std::thread& helper : helpers)
            helper.join();
        if (unpacking.failedAt == files.size()) return true;
        log("%s", unpacking.message.c_str());
        return fail(unpacking.code);
    }

    // One thread's part: the next file not taken yet, until none is left or one before it failed.
    void unpackShare(zip_t* zip, Unpacking& unpacking, bool tellsProgress) {
        for (;;) {
            const std::size_t at = unpacking.next++;
            if (at >= unpacking.files.size() || at > unpacking.failedAt || !goOn()) return;
            std::string message;
            const int code = unpackFile(zip, unpacking.files[at], unpacking, tellsProgress, message);
            if (code == 0) continue;
            std::lock_guard<std::mutex> lock(unpacking.mutex);
            if (at < unpacking.failedAt) {
                unpacking.failedAt = at;
                unpacking.code = code;
                unpacking.message = std::move(message);
            }
        }
    }

    // 0 when the file is out, else the code to answer, with the line to log.
    int unpackFile(zip_t* zip, zip_int64_t index, Unpacking& unpacking, bool tellsProgress,
                   std::string& message) {
        const char* name = zip_get_name(zip, static_cast<zip_uint64_t>(index), 0);
        if (!name) {
            message = "PackageManager: the package entry " + std::to_string(index) + " cannot be read";
            return PackageManager::Uncompress;
        }
        const fs::path target = content_ / *PathGate::normalizedName(name);
        ZipEntry entry{zip_fopen_index(zip, static_cast<zip_uint64_t>(index), 0)};
        if (!entry.file) {
            message = std::string("PackageManager: cannot read the package entry \"") + name +
                      "\": " + zip_strerror(zip);
            return PackageManager::Uncompress;
        }
        // A fresh folder: an existing file means the package names it twice.
        const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            message = std::string("PackageManager: cannot make \"") + name + "\": " + std::strerror(errno);
            return PackageManager::Uncompress;
        }
        char buffer[65536];
        int code = 0;
        for (;;) {
            const zip_int64_t got = zip_fread(entry.file, buffer, sizeof buffer);
            if (got == 0) break;
            if (got < 0) {
                message = std::string("PackageManager: the package entry \"") + name +
                          "\" is damaged: " + zip_file_strerror(entry.file);
                code = PackageManager::Uncompress;
                break;
            }
            const std::uint64_t unpacked = unpacking.unpacked += static_cast<std::uint64_t>(got);
            // The sizes in the directory may lie; what is written counts.
            if (unpacked > maxBytes_) {
                message = "PackageManager: the package unpacks to more than " + std::to_string(maxBytes_) +
                          " bytes";
                code = PackageManager::Uncompress;
                break;
            }
            if (!writeAll(fd, buffer, static_cast<std::size_t>(got))) {
                message =
                    std::string("PackageManager: cannot write \"") + name + "\": " + std::strerror(errno);
                code = PackageManager::CreateFile;
                break;
            }
            if (!goOn()) break;
            const std::uint64_t declared = unpacking.declaredBytes;
            if (tellsProgress && declared > 0)
                progress(90 + static_cast<int>(std::min<std::uint64_t>(unpacked, declared) * 9 / declared));
        }
        // The disk starts on this file's bytes while the next entries are unpacked.
        if (code == 0) ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
        ::close(fd);
        return code;
    }

    // The reader's own files in the storage folder (saved pictures) go into the new copy wherever the
    // package has nothing of that name. They are linked, not copied, so this costs no space; the
    // package wins where both have a file of one name.
    bool keepReaderFiles() {
        std::error_code ec;
        if (!fs::is_directory(storage_, ec)) return true;
        fs::recursive_directory_iterator walk(storage_, fs::directory_options::none, ec);
        for (; !ec && walk != fs::recursive_directory_iterator(); walk.increment(ec)) {
            if (!goOn()) return false;
            const fs::path target = content_ / walk->path().lexically_relative(storage_);
            const auto status = walk->symlink_status(ec);
            const auto existing = fs::symlink_status(target, ec);
            ec.clear();
            if (fs::is_directory(status)) {
                if (!fs::exists(existing)) fs::create_directory(target, ec);
                if (fs::exists(existing) && !fs::is_directory(existing)) walk.disable_recursion_pending();
                if (ec) break;
                continue;
            }
            if (!fs::is_regular_file(status) || fs::exists(existing)) continue;
            fs::create_hard_link(walk->path(), target, ec);
            if (ec) {
                ec.clear();
                fs::copy_file(walk->path(), target, ec);
            }
            if (ec) break;
        }
        if (ec) {
            log("PackageManager: cannot keep the files of %s: %s", storage_.c_str(), ec.message().c_str());
            return fail(PackageManager::CreateFile);
        }
        return true;
    }

    // Two renames: the old folder steps aside and the new one takes its name. Should the second fail,
    // the old folder comes back; should the process end between them, the next update puts it back.
    bool moveIntoPlace() {
        if (!goOn()) return false;
        std::error_code ec;
        const bool hadStorage = fs::exists(fs::symlink_status(storage_, ec));
        if (hadStorage) {
            fs::rename(storage_, previous_, ec);
            if (ec) {
                log("PackageManager: cannot move %s aside: %s", storage_.c_str(), ec.message().c_str());
                return fail(PackageManager::CreateFile);
            }
        }
        fs::rename(content_, storage_, ec);
        if (ec) {
            log("PackageManager: cannot move the new copy to %s: %s", storage_.c_str(), ec.message().c_str());
            std::error_code ignored;
            if (hadStorage) fs::rename(previous_, storage_, ignored);
            return fail(PackageManager::CreateFile);
        }
        syncFolder(storage_.parent_path().string());
        fs::remove_all(previous_, ec);
        return true;
    }

    std::shared_ptr<State> state_;
    TransferSettings transfer_;
    std::uint64_t maxBytes_;
    std::size_t maxEntries_;
    int code_ = PackageManager::Network;
    int lastPercent_ = -1;
    std::string version_;
    fs::path storage_, previous_, staging_, package_, content_;
};

PackageManager::PackageManager(std::string packageUrl, std::string versionFileUrl, std::string storagePath)
    // Braces: an aggregate, which not every compiler makes from parentheses.
    : state_(new State{std::move(packageUrl), std::move(versionFileUrl), std::move(storagePath)}) {}

PackageManager::~PackageManager() {
    state_->delegate = nullptr;
    state_->cancelled = true;
    if (worker_.joinable()) worker_.join();
}

void PackageManager::setDelegate(PackageManagerDelegate* delegate) { state_->delegate = delegate; }
PackageManagerDelegate* PackageManager::getDelegate() const { return state_->delegate; }
const std::string& PackageManager::getPackageUrl() const { return state_->packageUrl; }
const std::string& PackageManager::getVersionFileUrl() const { return state_->versionFileUrl; }
const std::string& PackageManager::getStoragePath() const { return state_->storagePath; }

void PackageManager::setUnpackLimits(std::uint64_t maxBytes, std::size_t maxEntries) {
    settings_.maxUnpackedBytes = maxBytes;
    settings_.maxEntries = maxEntries;
}

std::string PackageManager::versionKey(const std::string& packageUrl) {
    // A login in the address is a secret, and the stored settings are plain text.
    return "package-version " + urlWithoutLogin(packageUrl);
}

std::string PackageManager::getVersion() const {
    return UserDefaults::getInstance().getStringForKey(versionKey(state_->packageUrl));
}

void PackageManager::deleteVersion() {
    UserDefaults::getInstance().deleteValueForKey(versionKey(state_->packageUrl));
}

bool PackageManager::isUpdating() const { return state_->running; }

void PackageManager::update() {
    if (state_->running) {
        log("PackageManager: an update of %s is already under way", loggableUrl(state_->packageUrl).c_str());
        return;
    }
    if (worker_.joinable()) worker_.join();
    // The thread hands its results to the director's scheduler; made here, on the main thread.
    Director::getInstance();
    state_->running = true;
    TransferSettings transfer;
    transfer.connectTimeoutSeconds = settings_.connectionTimeout;
    transfer.stallTimeoutSeconds = settings_.stallTimeout;
    worker_ = std::thread([state = state_, transfer, settings = settings_, token = BackgroundWork::Token()] {
        Update(state, transfer, settings.maxUnpackedBytes, settings.maxEntries).run();
    });
}

} // namespace engine
