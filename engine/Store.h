#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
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
    Store() = default;
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;
    // Waits for a write begun by setAllInBackground.
    ~Store();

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
    // Several keys at once, read back at once, written to disk on a thread of their own: the
    // caller does not wait for the disk. Reported not durable (the "store" events too), since
    // the write may not have ended; a set after it, or the store's end, waits for it. For
    // values a start writes again when they are lost (the first run's defaults).
    void setAllInBackground(const std::vector<Entry>& entries);
    // Waits for the write begun by setAllInBackground, if any; a failure is logged here.
    void waitForBackgroundWrite();
    bool has(const std::string& key) const;
    // Writes of the file since open() (each one durable write).
    int writeCount() const;

    // Test hook: every later write stops at `stage` (a WriteFault), as if the process died
    // there; open() clears it, as a restart would.
    void setWriteFaultForTesting(int stage);

  private:
    bool setValues(const std::vector<Entry>& entries);
    bool applyValues(const std::vector<Entry>& entries);
    void emitStored(const std::vector<Entry>& entries, bool durable);
    static void logWriteFailure(const std::string& path);
    bool load(const std::string& path);
    void setAside(const std::string& path);
    bool save();
    std::string document() const;
    // Writes the document of `version` unless a later one is on disk already.
    bool writeDocument(const std::string& text, uint64_t version, int fault);
    void writeInBackground();

    mutable std::mutex mutex_;
    std::map<std::string, Value> values_;
    std::string directory_;
    bool unsaved_ = false;          // memory holds values the file does not
    bool failureReported_ = false;  // the current run of failed writes has been logged
    int fault_ = NoFault;
    std::atomic<int> writes_ = 0;
    uint64_t version_ = 0;  // counts the changes in memory

    // One file write at a time, the newest document last.
    std::mutex writeMutex_;
    uint64_t writtenVersion_ = 0;  // under writeMutex_

    std::mutex writerMutex_;  // the background writer's handle
    std::thread writer_;
    bool backgroundWriteFailed_ = false;  // under mutex_
};

}  // namespace eng
