#pragma once

#include "Engine/Core/Value.h"

#include <mutex>
#include <string>

namespace engine {

// Settings that outlive the process, kept in one file in the writable path. The file is read on first
// use and written (atomically) on every change, so the settings are on disk whenever the player ends.
// A damaged file is logged and the store starts empty. Safe to use from any thread.
class UserDefaults {
public:
    static constexpr const char* fileName = "UserDefaults.txt";

    static UserDefaults& getInstance();
    // Forgets what was read, so that the next use reads the file of the writable path then in force.
    static void reset();

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = {});
    bool hasKey(const std::string& key);

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);
    void deleteValueForKey(const std::string& key);

    // Every change is written at once; this writes again only what a failed write left unsaved.
    void flush();

private:
    UserDefaults() = default;
    // The stored value, or nothing; the lock is held by the caller.
    const Value* find(const std::string& key);
    void set(const std::string& key, Value value);
    void load();
    bool save();

    std::mutex mutex_;
    bool loaded_ = false;
    bool unsaved_ = false;
    std::string filePath_;
    ValueMap values_;
};

} // namespace engine
