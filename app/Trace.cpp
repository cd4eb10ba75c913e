/*
 * Turns the events reported to the engine's observer into records in memory and, when a path is
 * given, into JSON lines in a file. start() puts a sink on the observer that hands events to
 * record(), which stamps them with the clock, writes them through toJsonLine() and stores them.
 * stop() takes the sink off and closes the file but keeps the stored events, so they can still be
 * queried.
 */
#include "app/Trace.h"

#include <cmath>
#include <filesystem>
#include <sstream>

#include "engine/JsonString.h"

namespace {
void appendEscaped(std::string& out, const std::string& s) {
    eng::appendJsonString(out, s);
}

void appendValue(std::string& out, const eng::ObservedValue& v) {
    if (auto* b = std::get_if<bool>(&v))
        out += *b ? "true" : "false";
    else if (auto* i = std::get_if<int>(&v))
        out += std::to_string(*i);
    else if (auto* d = std::get_if<double>(&v)) {
        // JSON has no infinity or NaN, so these become null. Other values keep six significant
        // digits: 1234567.0 is written as 1.23457e+06.
        if (std::isfinite(*d)) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.6g", *d);
            out += buf;
        } else {
            out += "null";
        }
    } else if (auto* s = std::get_if<std::string>(&v))
        appendEscaped(out, *s);
    else if (auto* list = std::get_if<std::vector<std::string>>(&v)) {
        out += '[';
        for (size_t k = 0; k < list->size(); ++k) {
            if (k) out += ',';
            appendEscaped(out, (*list)[k]);
        }
        out += ']';
    }
}

std::string asText(const eng::ObservedValue& v) {
    // A string comes back bare, without the quotes and escapes it has in the file.
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    std::string out;
    appendValue(out, v);
    return out;
}
}  // namespace

std::string Trace::Event::field(const std::string& name) const {
    for (const auto& [k, v] : fields)
        if (k == name) return asText(v);
    // A field holding an empty string gives the same result; has() tells the two apart.
    return {};
}

bool Trace::Event::has(const std::string& name) const {
    for (const auto& f : fields)
        if (f.first == name) return true;
    return false;
}

bool Trace::start(const std::string& path, std::function<double()> clock) {
    stop();
    clock_ = std::move(clock);
    if (!path.empty()) {
        std::error_code ec;
        auto folder = std::filesystem::path(path).parent_path();
        // With ec a failure does not throw; fopen then decides whether the file can be written.
        if (!folder.empty()) std::filesystem::create_directories(folder, ec);
        file_ = std::fopen(path.c_str(), "w");
        if (!file_) return false;
    }
    // The sink holds this object's address, so the object must stay in place until stop(), which
    // the destructor also calls.
    eng::Observer::setSink(
        [this](const std::string& ev, const eng::ObservedFields& fields) { record(ev, fields); });
    return true;
}

void Trace::stop() {
    eng::Observer::setSink(nullptr);
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

Trace::~Trace() {
    stop();
}

void Trace::holdClockAt(double t) {
    clock_ = [t] { return t; };
}

void Trace::record(const std::string& ev, const eng::ObservedFields& fields) {
    Event e{clock_ ? clock_() : 0.0, ev, fields};
    if (file_) {
        std::string line = toJsonLine(e);
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), file_);
        // Flushed at every event, so a run that crashes leaves its earlier lines in the file.
        std::fflush(file_);
    }
    events_.push_back(std::move(e));
}

std::vector<Trace::Event> Trace::eventsOf(const std::string& ev) const {
    std::vector<Event> out;
    for (const auto& e : events_)
        if (e.ev == ev) out.push_back(e);
    return out;
}

std::string Trace::toJsonLine(const Event& e) {
    std::string out = "{\"t\":";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", e.t);
    out += buf;
    out += ",\"ev\":";
    appendEscaped(out, e.ev);
    for (const auto& [k, v] : e.fields) {
        out += ',';
        appendEscaped(out, k);
        out += ':';
        appendValue(out, v);
    }
    out += '}';
    return out;
}
