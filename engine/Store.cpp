#include "engine/Store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "engine/FileUtils.h"
#include "engine/Observer.h"
#include "engine/Platform.h"

namespace eng {
namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "settings.json";
constexpr const char* kTempName = "settings.json.tmp";

std::string pathIn(const std::string& dir, const char* name) {
    return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

bool syncDirectory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

const char* typeName(const std::variant<bool, int, std::string>& value) {
    static constexpr const char* kNames[] = {"bool", "int", "string"};
    return kNames[value.index()];
}

ObservedValue observed(const std::variant<bool, int, std::string>& value) {
    return std::visit([](const auto& v) -> ObservedValue { return v; }, value);
}

}  // namespace

Store& Store::instance() {
    static Store store;
    return store;
}

void Store::open(const std::string& directory) {
    std::lock_guard<std::mutex> lock(mutex_);
    fault_ = NoFault;
    values_.clear();
    directory_ = directory;
    if (directory_.empty()) return;
    std::error_code ec;
    fs::create_directories(directory_, ec);
    // A temporary file left by a write that never finished holds nothing we can trust.
    fs::remove(pathIn(directory_, kTempName), ec);

    std::string path = pathIn(directory_, kFileName);
    if (!fs::exists(path, ec)) return;
    if (!load(path)) {
        values_.clear();
        setAside(path);
    }
}

bool Store::load(const std::string& path) {
    auto bytes = FileUtils::instance().getData(path);
    if (!bytes) return false;
    rapidjson::Document doc;
    doc.Parse(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    if (doc.HasParseError() || !doc.IsObject()) return false;
    for (auto& member : doc.GetObject()) {
        std::string key(member.name.GetString(), member.name.GetStringLength());
        const auto& v = member.value;
        if (v.IsBool()) {
            values_[key] = v.GetBool();
        } else if (v.IsInt()) {
            values_[key] = v.GetInt();
        } else if (v.IsString()) {
            values_[key] = std::string(v.GetString(), v.GetStringLength());
        }
        // Anything else was never written by us; the key reads as missing.
    }
    return true;
}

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
    Platform::instance().log("Store: damaged %s could not be set aside", path.c_str());
}

bool Store::getBool(const std::string& key, bool def) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = values_.find(key);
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

void Store::setBool(const std::string& key, bool value) {
    set(key, value);
}

void Store::setInt(const std::string& key, int value) {
    set(key, value);
}

void Store::setString(const std::string& key, const std::string& value) {
    set(key, value);
}

bool Store::has(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return values_.count(key) != 0;
}

void Store::setWriteFaultForTesting(int stage) {
    std::lock_guard<std::mutex> lock(mutex_);
    fault_ = stage;
}

void Store::set(const std::string& key, Value value) {
    bool saved, simulatedCrash;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        values_[key] = value;
        saved = save();
        simulatedCrash = fault_ != NoFault;
    }
    if (!saved && !simulatedCrash) {
        Platform::instance().log("Store: could not write %s", key.c_str());
    }
    Observer::emit("store", {{"key", key}, {"type", typeName(value)}, {"value", observed(value)}});
}

bool Store::save() {
    if (directory_.empty()) return true;  // not opened: memory only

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

    std::string temp = pathIn(directory_, kTempName);
    std::FILE* file = std::fopen(temp.c_str(), "wb");
    if (!file) return false;
    size_t size = text.GetSize();
    if (fault_ == CrashMidWrite) size /= 2;
    bool ok = std::fwrite(text.GetString(), 1, size, file) == size;
    ok = std::fflush(file) == 0 && ok;
    ok = ::fsync(::fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (fault_ == CrashMidWrite || fault_ == CrashBeforeRename) return false;
    if (!ok || std::rename(temp.c_str(), pathIn(directory_, kFileName).c_str()) != 0) {
        std::error_code ec;
        fs::remove(temp, ec);
        return false;
    }
    return syncDirectory(directory_);
}

}  // namespace eng
