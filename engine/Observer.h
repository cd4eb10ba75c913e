#pragma once

#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace eng {

// Every observable event of the engine (a sound played, a request sent, a file written...) goes
// through here so that the game's trace can record it. Without a sink it costs nothing.
using ObservedValue = std::variant<bool, int, double, std::string, std::vector<std::string>>;
using ObservedFields = std::vector<std::pair<std::string, ObservedValue>>;

class Observer {
  public:
    using Sink = std::function<void(const std::string& event, const ObservedFields& fields)>;
    static void setSink(Sink sink);
    static void emit(const std::string& event, const ObservedFields& fields);
    static bool active();
};

}  // namespace eng
