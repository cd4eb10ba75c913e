#pragma once

#include <map>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

namespace eng {

// The stored settings: booleans, integers and strings by key, kept in "settings.json" in the
// writable directory. A set that returns true is on disk (temporary file, sync, rename, sync of
// the folder), so a kill or a crash keeps either the old or the new document, never half of one,
// and a value reported stored is never lost. A damaged file is set aside and the store starts
// empty.
class Store {
  public:
    using Value = std::variant<bool, int, std::string>;
    struct Entry {
        std::string key;
        Value value;
    };

    // Where a simulated crash cuts a write short.
    enum WriteFault {
        NoFault = 0,
        CrashBeforeRename = 1,  // the temporary file is complete and synced, not renamed
        CrashMidWrite = 2,      // half of the temporary file is written
    };
    // Deeper settings files are damaged ones (ours are one level deep).
    static constexpr int kMaxDepth = 32;

    static Store& instance();

    // Never throws. Before the first open, or opened on "", the store lives in memory only.
    void open(const std::string& directory);

    // A missing key, or a key stored with another type, reads as the default.
    bool getBool(const std::string& key, bool def = false);
    int getInt(const std::string& key, int def = 0);
    std::string getString(const std::string& key, const std::string& def = "");

    // True when the value is durable: written, or unchanged since a write that was. A value
    // that could not be written is still read back until the next start. A failed write is
    // logged once until a write succeeds again.
    bool setBool(const std::string& key, bool value);
    bool setInt(const std::string& key, int value);
    bool setString(const std::string& key, const std::string& value);
    // Several keys in one durable write (none when every value is unchanged).
    bool setAll(const std::vector<Entry>& entries);
    bool has(const std::string& key) const;
    // Writes of the file since open() (each one durable write).
    int writeCount() const;

    // Test hook: every later write stops at `stage` (a WriteFault), as if the process died
    // there; open() clears it, as a restart would.
    void setWriteFaultForTesting(int stage);

  private:
    bool setValues(const std::vector<Entry>& entries);
    bool load(const std::string& path);
    void setAside(const std::string& path);
    bool save();

    mutable std::mutex mutex_;
    std::map<std::string, Value> values_;
    std::string directory_;
    bool unsaved_ = false;          // memory holds values the file does not
    bool failureReported_ = false;  // the current run of failed writes has been logged
    int fault_ = NoFault;
    int writes_ = 0;
};

}  // namespace eng
