#pragma once

#include "Engine/Core/Limits.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

namespace engine {

// Hears how an update went; every call arrives on the main thread.
class PackageManagerDelegate {
public:
    virtual ~PackageManagerDelegate() = default;
    virtual void onError(int code) = 0;
    virtual void onProgress(int percent) = 0;
    virtual void onSuccess() = 0;
};

// Brings a zip package into a storage folder when its version file says something new.
//
// The package is downloaded and unpacked beside the storage folder, in hidden folders whose names
// begin with "." (never taken for a book), and moved into place only when it is whole: a failed or
// cut attempt leaves the storage folder as it was. Files in the storage folder that the package
// does not have (a reader's saved pictures) are kept in the new copy.
class PackageManager {
public:
    enum ErrorCode {
        CreateFile = 0,   // a file or folder cannot be made
        Network = 1,      // the version file or the package did not arrive whole
        NoNewVersion = 2, // the version file says what was installed last
        Uncompress = 3,   // the package is damaged, too large or names a place outside its folder
    };

    PackageManager(std::string packageUrl, std::string versionFileUrl, std::string storagePath);
    // Clears the delegate, cuts off work under way and waits for its thread.
    ~PackageManager();
    PackageManager(const PackageManager&) = delete;
    PackageManager& operator=(const PackageManager&) = delete;

    // Read when a result is delivered, so clearing it stops every later call.
    void setDelegate(PackageManagerDelegate* delegate);
    PackageManagerDelegate* getDelegate() const;

    const std::string& getPackageUrl() const;
    const std::string& getVersionFileUrl() const;
    const std::string& getStoragePath() const;

    // Seconds to wait for a connection; 15 by default.
    void setConnectionTimeout(double seconds) { settings_.connectionTimeout = seconds; }
    double getConnectionTimeout() const { return settings_.connectionTimeout; }
    // Seconds without a byte received after which a download fails; 30 by default.
    void setStallTimeout(long seconds) { settings_.stallTimeout = seconds; }
    // What one package may unpack to.
    void setUnpackLimits(std::uint64_t maxBytes, std::size_t maxEntries);

    // The version installed last for this package URL; empty when none.
    std::string getVersion() const;
    // Forgets it, so that the next update downloads whatever the version file says.
    void deleteVersion();
    // The settings key under which the version of a package URL is stored.
    static std::string versionKey(const std::string& packageUrl);

    // On a thread of its own: fetches the version file (its text, trimmed of white space, is the
    // version); answers NoNewVersion when it equals the stored one, and otherwise downloads, unpacks,
    // moves the new copy into place, stores the version and answers success. Progress runs 0..100.
    void update();
    // The same as update().
    void checkUpdate() { update(); }
    bool isUpdating() const;

    // The pending work of package updates is counted with the HTTP client's (HttpClient::hasPendingWork).

private:
    struct State;
    class Update;
    struct Settings {
        double connectionTimeout = 15.0;
        long stallTimeout = 30;
        std::uint64_t maxUnpackedBytes = limits::maxUnpackedBytes;
        std::size_t maxEntries = limits::maxPackageEntries;
    };

    std::shared_ptr<State> state_;
    Settings settings_;
    std::thread worker_;
};

} // namespace engine
