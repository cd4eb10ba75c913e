/*
 * Keeps one process-wide sink behind one mutex and hands each emitted event to it synchronously,
 * on the thread that emits.
 */
#include "engine/Observer.h"

#include <mutex>

namespace eng {
namespace {
std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}
Observer::Sink& sinkSlot() {
    static Observer::Sink s;
    return s;
}
}  // namespace

void Observer::setSink(Sink sink) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    sinkSlot() = std::move(sink);
}

void Observer::emit(const std::string& event, const ObservedFields& fields) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    // The sink runs with the lock held, so it must not call Observer itself.
    if (sinkSlot()) sinkSlot()(event, fields);
}

bool Observer::active() {
    std::lock_guard<std::mutex> lock(sinkMutex());
    return static_cast<bool>(sinkSlot());
}

}  // namespace eng
