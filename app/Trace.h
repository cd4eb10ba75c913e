#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/Observer.h"

// Writes every observable event as one JSON line: {"t": clock seconds, "ev": kind, ...fields}.
// Also keeps the events in memory for the test harness.
class Trace {
  public:
    struct Event {
        double t;
        std::string ev;
        eng::ObservedFields fields;
        // The field as text ("" when absent).
        std::string field(const std::string& name) const;
        bool has(const std::string& name) const;
    };

    // Starts recording; `path` may be empty (memory only).
    bool start(const std::string& path, std::function<double()> clock);
    void stop();
    // From now on every event is stamped with `t` (the run's clock is being taken down).
    void holdClockAt(double t);
    void record(const std::string& ev, const eng::ObservedFields& fields);
    const std::vector<Event>& events() const { return events_; }
    std::vector<Event> eventsOf(const std::string& ev) const;
    void clear() { events_.clear(); }
    ~Trace();

    static std::string toJsonLine(const Event& e);

  private:
    std::FILE* file_ = nullptr;
    std::function<double()> clock_;
    std::vector<Event> events_;
};
