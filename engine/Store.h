#pragma once

#include <map>
#include <mutex>
#include <string>
#include <variant>

namespace eng {

// The stored settings: booleans, integers and strings by key, kept in "settings.json" in the
// writable directory. Every set is on disk before it returns (temporary file, flush, sync,
// rename), so a crash keeps either the old or the new document, never half of one. A damaged
// file is set aside and the store starts empty.
class Store {
  public:
    // Where a simulated crash cuts a write short.
    enum WriteFault {
        NoFault = 0,
        CrashBeforeRename = 1,  // the temporary file is complete and synced, not renamed
        CrashMidWrite = 2,      // half of the temporary file is written
    };

    static Store& instance();

    // Never throws. Before the first open, or opened on "", the store lives in memory only.
    void open(const std::string& directory);

    // A missing key, or a key stored with another type, reads as the default.
    bool getBool(const std::string& key, bool def = false);
    int getInt(const std::string& key, int def = 0);
    std::string getString(const std::string& key, const std::string& def = "");
    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);
    void setString(const std::string& key, const std::string& value);
    bool has(const std::string& key) const;

    // Test hook: every later write stops at `stage` (a WriteFault), as if the process died
    // there; open() clears it, as a restart would.
    void setWriteFaultForTesting(int stage);

  private:
    using Value = std::variant<bool, int, std::string>;

    void set(const std::string& key, Value value);
    bool load(const std::string& path);
    void setAside(const std::string& path);
    bool save();

    mutable std::mutex mutex_;
    std::map<std::string, Value> values_;
    std::string directory_;
    int fault_ = NoFault;
};

}  // namespace eng
