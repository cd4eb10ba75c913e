/*
 * Keeps typed settings in a map and writes the whole map as one JSON document. The setters meet in
 * setValues, which writes before it returns; setAllInBackground leaves the write to a thread.
 * mutex_ guards the map and its flags, writeMutex_ the file and writtenVersion_, writerMutex_ the
 * thread handle. Where two are needed, mutex_ is taken before writeMutex_. The thread itself takes
 * mutex_, so it must be joined without holding it.
 */
#include "engine/Store.h"

#include <filesystem>
#include <system_error>

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "engine/AtomicFile.h"
#include "engine/Engine.h"
#include "engine/FileUtils.h"
#include "engine/JsonReader.h"
#include "engine/Observer.h"
#include "engine/Platform.h"

namespace eng {
namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "settings.json";

// An empty directory gives the bare name. Otherwise one slash separates the two: "/data" and
// "/data/" both lead to "/data/settings.json".
std::string pathIn(const std::string& dir, const char* name) {
    return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

// The names follow the order of the alternatives in Store::Value; a change there needs the same
// change here.
const char* typeName(const Store::Value& value) {
    static constexpr const char* kNames[] = {"bool", "int", "string"};
    return kNames[value.index()];
}

ObservedValue observed(const Store::Value& value) {
    return std::visit([](const auto& v) -> ObservedValue { return v; }, value);
}

AtomicFile::Crash crashAt(int fault) {
    switch (fault) {
        case Store::CrashMidWrite:
            return AtomicFile::Crash::MidWrite;
        case Store::CrashBeforeRename:
            return AtomicFile::Crash::BeforeRename;
        default:
            return AtomicFile::Crash::None;
    }
}

}  // namespace

Store& Store::instance() {
    return Engine::current().store();
}

// The thread uses this object's mutexes and map, so it has to end before they go. Destroying a
// joinable std::thread would also terminate the process.
Store::~Store() {
    std::lock_guard<std::mutex> lock(writerMutex_);
    if (writer_.joinable()) writer_.join();
}

void Store::open(const std::string& directory) {
    // Waits before taking mutex_, which the writer needs to finish. The writer also reads
    // directory_ without mutex_, so it must be done before the directory changes.
    waitForBackgroundWrite();
    std::lock_guard<std::mutex> lock(mutex_);
    fault_ = NoFault;
    values_.clear();
    unsaved_ = false;
    failureReported_ = false;
    backgroundWriteFailed_ = false;
    writes_ = 0;
    version_ = 0;
    {
        // Goes back to 0 together with version_. Left at 5 from the previous directory, it would
        // make writeDocument take the first change here, version 1, as already written.
        std::lock_guard<std::mutex> write(writeMutex_);
        writtenVersion_ = 0;
    }
    directory_ = directory;
    if (directory_.empty()) return;
    std::error_code ec;
    fs::create_directories(directory_, ec);
    // Temporary files left by writes that never finished hold nothing we can trust.
    AtomicFile::removeStaleTemporaries(directory_, kFileName);

    std::string path = pathIn(directory_, kFileName);
    // No file is no damage: the store just starts empty.
    if (!fs::exists(path, ec)) return;
    if (!load(path)) {
        values_.clear();
        setAside(path);
    }
}

// False means the file is unreadable, not JSON or not an object, and open() then sets it aside.
// Loaded values do not count as changes: version_ stays 0 and unsaved_ false, so setting a value
// the file already holds writes nothing.
bool Store::load(const std::string& path) {
    auto bytes = FileUtils::instance().getData(path);
    if (!bytes) return false;
    rapidjson::Document doc;
    std::string error;
    if (!JsonReader::parse(reinterpret_cast<const char*>(bytes->data()), bytes->size(), doc, &error,
                           kMaxDepth)) {
        Platform::instance().log("Store: %s is damaged (%s)", path.c_str(), error.c_str());
        return false;
    }
    if (!doc.IsObject()) return false;
    const rapidjson::Document& read = doc;
    for (const auto& member : read.GetObject()) {
        std::string key(member.name.GetString(), member.name.GetStringLength());
        const auto& v = member.value;
        if (v.IsBool()) {
            values_[key] = v.GetBool();
        } else if (v.IsInt()) {
            // IsInt holds only for whole numbers that fit an int: 3000000000 and 1.5 both fail it
            // and are skipped.
            values_[key] = v.GetInt();
        } else if (v.IsString()) {
            values_[key] = std::string(v.GetString(), v.GetStringLength());
        }
        // Anything else was never written by us; the key reads as missing.
    }
    return true;
}

// Renames the file to the first free name, ".damaged-1" up to ".damaged-999". When the rename
// fails, or all the names are taken, the file is removed instead.
void Store::setAside(const std::string& path) {
    std::error_code ec;
    for (int n = 1; n < 1000; ++n) {
        std::string aside = path + ".damaged-" + std::to_string(n);
        if (fs::exists(aside, ec)) continue;
        fs::rename(path, aside, ec);
        if (!ec) {
            Platform::instance().log("Store: damaged %s set aside as %s", path.c_str(),
                                     aside.c_str());
            return;
        }
        break;
    }
    // Left where it is, it would be read again at the next start: take it out of the way.
    fs::remove_all(path, ec);
    // Here ec belongs to the removal, so ", removed" is added only when that worked.
    Platform::instance().log("Store: damaged %s could not be set aside%s", path.c_str(),
                             ec ? "" : ", removed");
}

bool Store::getBool(const std::string& key, bool def) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = values_.find(key);
    // The type must match exactly: a stored int 1 read as a bool gives the default. Without this
    // check std::get would throw.
    if (it == values_.end() || !std::holds_alternative<bool>(it->second)) return def;
    return std::get<bool>(it->second);
}

int Store::getInt(const std::string& key, int def) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<int>(it->second)) return def;
    return std::get<int>(it->second);
}

std::string Store::getString(const std::string& key, const std::string& def) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<std::string>(it->second)) return def;
    return std::get<std::string>(it->second);
}

bool Store::setBool(const std::string& key, bool value) {
    return setValues({{key, value}});
}

bool Store::setInt(const std::string& key, int value) {
    return setValues({{key, value}});
}

bool Store::setString(const std::string& key, const std::string& value) {
    return setValues({{key, value}});
}

bool Store::setAll(const std::vector<Entry>& entries) {
    return setValues(entries);
}

bool Store::has(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return values_.count(key) != 0;
}

int Store::writeCount() const {
    // Counted once the write in the background, if any, has ended.
    const_cast<Store*>(this)->waitForBackgroundWrite();
    // The counter is atomic because it is read here without the mutex under which writeDocument
    // raises it.
    return writes_;
}

void Store::setWriteFaultForTesting(int stage) {
    std::lock_guard<std::mutex> lock(mutex_);
    fault_ = stage;
}

// Under mutex_: true when a value changed.
bool Store::applyValues(const std::vector<Entry>& entries) {
    bool changed = false;
    for (const Entry& e : entries) {
        auto it = values_.find(e.key);
        // Variants compare by type first, so int 1 over bool true is a change.
        if (it != values_.end() && it->second == e.value) continue;
        values_[e.key] = e.value;
        changed = true;
    }
    // A batch raises the version by one, however many values changed. unsaved_ is only ever set
    // here, so values left over from a failed write stay marked even when this batch changes
    // nothing.
    if (changed) {
        unsaved_ = true;
        ++version_;
    }
    return changed;
}

void Store::logWriteFailure(const std::string& path) {
    Platform::instance().log(
        "Store: could not write %s; settings are kept until the game closes and written with "
        "the next change",
        path.c_str());
}

// Callers hold no lock here, so an observer may read or set values in turn; mutex_ is not
// recursive. Unchanged entries are reported too.
void Store::emitStored(const std::vector<Entry>& entries, bool durable) {
    for (const Entry& e : entries) {
        Observer::emit("store", {{"key", e.key},
                                 {"type", typeName(e.value)},
                                 {"value", observed(e.value)},
                                 {"durable", durable}});
    }
}

void Store::setAllInBackground(const std::vector<Entry>& entries) {
    // Assigning to a std::thread that is still joinable terminates the process, so the previous
    // writer is joined first.
    waitForBackgroundWrite();
    bool write;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        applyValues(entries);
        if (directory_.empty()) unsaved_ = false;  // memory only
        // Also true when these entries changed nothing but an earlier write failed: that write is
        // then tried again.
        write = unsaved_;
    }
    if (write) {
        std::lock_guard<std::mutex> lock(writerMutex_);
        writer_ = std::thread([this] { writeInBackground(); });
    }
    // Durable only if there was nothing to write.
    emitStored(entries, !write);
}

// Copies the document, its version and the fault under mutex_, then writes without that lock, so
// getters do not wait for the disk.
void Store::writeInBackground() {
    std::string text;
    uint64_t version;
    int fault;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        text = document();
        version = version_;
        fault = fault_;
    }
    bool written = writeDocument(text, version, fault);
    std::lock_guard<std::mutex> lock(mutex_);
    // Had the map moved on during the write, say from version 4 to 5, the file would lack the
    // newest change and unsaved_ must stay set.
    if (written && version == version_) {
        unsaved_ = false;
        failureReported_ = false;
    }
    // Only flagged here; waitForBackgroundWrite logs it on the thread that waits. A simulated
    // crash is not flagged.
    if (!written && fault == NoFault) backgroundWriteFailed_ = true;
}

// Joins under writerMutex_ alone. A second caller blocks there until the join is over, then finds
// nothing joinable and returns.
void Store::waitForBackgroundWrite() {
    {
        std::lock_guard<std::mutex> lock(writerMutex_);
        if (!writer_.joinable()) return;
        writer_.join();
    }
    bool logFailure;
    std::string path;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Decided under the lock, logged after it. The failure flag is used up either way, while
        // failureReported_ keeps further failures quiet until a write succeeds.
        logFailure = backgroundWriteFailed_ && !failureReported_;
        failureReported_ = failureReported_ || logFailure;
        backgroundWriteFailed_ = false;
        path = pathIn(directory_, kFileName);
    }
    if (logFailure) logWriteFailure(path);
}

bool Store::setValues(const std::vector<Entry>& entries) {
    // A set after a write in the background comes after it on disk, and is counted after it.
    waitForBackgroundWrite();
    bool durable, logFailure = false;
    std::string path;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        applyValues(entries);
        // Saves whenever anything is unsaved, so a set that changes nothing still retries an
        // earlier failed write. mutex_ is held throughout, so getters wait for this write.
        durable = !unsaved_ || save();
        if (durable) {
            unsaved_ = false;
            failureReported_ = false;
        } else if (!failureReported_ && fault_ == NoFault) {
            failureReported_ = logFailure = true;
            path = pathIn(directory_, kFileName);
        }
    }
    if (logFailure) logWriteFailure(path);
    emitStored(entries, durable);
    return durable;
}

// Under mutex_.
bool Store::save() {
    if (directory_.empty()) return true;  // not opened: memory only
    return writeDocument(document(), version_, fault_);
}

// The caller holds mutex_. The map is sorted by key, so equal contents give equal text. One of the
// three get_if calls matches for each value, which gives each key the single value JSON needs.
std::string Store::document() const {
    rapidjson::StringBuffer text;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(text);
    writer.StartObject();
    for (const auto& [key, value] : values_) {
        writer.Key(key.c_str(), static_cast<rapidjson::SizeType>(key.size()));
        if (auto* b = std::get_if<bool>(&value)) writer.Bool(*b);
        if (auto* i = std::get_if<int>(&value)) writer.Int(*i);
        if (auto* s = std::get_if<std::string>(&value)) {
            writer.String(s->c_str(), static_cast<rapidjson::SizeType>(s->size()));
        }
    }
    writer.EndObject();
    return std::string(text.GetString(), text.GetSize());
}

bool Store::writeDocument(const std::string& text, uint64_t version, int fault) {
    std::lock_guard<std::mutex> lock(writeMutex_);
    // With version 4 on disk, a late version 3 is dropped and reported as written, since the file
    // already holds something newer. The test for 0 is needed because both counters start there.
    if (writtenVersion_ >= version && version > 0) return true;
    ++writes_;
    bool written = AtomicFile::write(pathIn(directory_, kFileName), text.data(), text.size(),
                                     AtomicFile::Sync::FileAndDirectory, crashAt(fault));
    // A failed write leaves the old number, so the same version can be tried again.
    if (written) writtenVersion_ = version;
    return written;
}

}  // namespace eng
