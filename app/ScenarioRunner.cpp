#include "app/ScenarioRunner.h"

#include <fstream>
#include <sstream>

#include "app/GameSession.h"
#include "app/StrictNumber.h"
#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/Store.h"

namespace {
// Design points and seconds a scenario may name: far beyond any screen or play-through.
constexpr double kMaxCoordinate = 1e6;
constexpr double kMaxSeconds = 3600;

bool parseSeconds(const std::string& text, double& seconds) {
    return StrictNumber::parseDecimal(text, 0, kMaxSeconds, seconds);
}
}  // namespace

std::vector<std::string> ScenarioRunner::splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::string cur;
    bool quoted = false, any = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (any) words.push_back(cur);
            cur.clear();
            any = false;
        } else {
            cur += c;
            any = true;
        }
    }
    if (any) words.push_back(cur);
    return words;
}

std::string ScenarioRunner::stripComment(const std::string& line) {
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        if (line[i] == '#' && !quoted) return line.substr(0, i);
    }
    return line;
}

bool ScenarioRunner::runFile(const std::string& path) {
    std::ifstream f(path);
    if (!f) return fail("cannot open scenario " + path);
    std::stringstream text;
    text << f.rdbuf();
    return runText(text.str(), path);
}

bool ScenarioRunner::runText(const std::string& text, const std::string& sourceName) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        auto words = splitWords(stripComment(line));
        if (words.empty()) continue;
        where_ = sourceName + ":" + std::to_string(number) + ": ";
        if (!runLine(words)) return false;
    }
    return true;
}

bool ScenarioRunner::fail(const std::string& message) {
    error_ = where_ + message;
    return false;
}

bool ScenarioRunner::ensureStarted() {
    if (session_.started()) return true;
    return session_.start() || fail("the game did not start");
}

bool ScenarioRunner::optionalSeconds(const std::vector<std::string>& words, size_t i,
                                     double& seconds) {
    if (i >= words.size()) return true;
    if (i + 1 == words.size() && parseSeconds(words[i], seconds)) return true;
    return fail("SECONDS must be one plain number from 0 to 3600 (like 0.5)");
}

bool ScenarioRunner::point(const std::vector<std::string>& words, size_t& i, float& x, float& y) {
    if (i >= words.size()) return fail("a point (NAME or X Y) is missing");
    if (StrictNumber::looksNumeric(words[i])) {
        double px = 0, py = 0;
        if (i + 1 >= words.size() ||
            !StrictNumber::parseDecimal(words[i], -kMaxCoordinate, kMaxCoordinate, px) ||
            !StrictNumber::parseDecimal(words[i + 1], -kMaxCoordinate, kMaxCoordinate, py))
            return fail("X Y needs two plain numbers (like 384 or -12.5)");
        eng::Vec2 p = session_.designPoint(static_cast<float>(px), static_cast<float>(py));
        x = p.x;
        y = p.y;
        i += 2;
        return true;
    }
    eng::Vec2 p;
    if (!session_.centreOf(words[i], p)) return fail("no visible node named " + words[i]);
    x = p.x;
    y = p.y;
    ++i;
    return true;
}

bool ScenarioRunner::runLine(const std::vector<std::string>& w) {
    const std::string& cmd = w[0];
    auto& store = eng::Store::instance();
    if (cmd == "store") {
        if (w.size() != 4) return fail("store KEY bool|int|string VALUE");
        if (w[2] == "bool")
            store.setBool(w[1], w[3] == "true" || w[3] == "1");
        else if (int value = 0; w[2] == "int" && StrictNumber::parseInt(w[3], value))
            store.setInt(w[1], value);
        else if (w[2] == "string")
            store.setString(w[1], w[3]);
        else
            return fail("store: unknown type or bad value");
        return true;
    }
    if (cmd == "start") return ensureStarted();
    if (!ensureStarted()) return false;

    if (cmd == "wait") {
        double seconds = 0;
        if (w.size() != 2 || !parseSeconds(w[1], seconds))
            return fail("wait SECONDS (0 to 3600, like 2 or 0.5)");
        session_.advance(seconds);
        return true;
    }
    if (cmd == "tap" || cmd == "down" || cmd == "move" || cmd == "drag") {
        size_t i = 1;
        float x, y;
        if (cmd == "tap" && w.size() == 2 && !StrictNumber::looksNumeric(w[1])) {
            std::string problem = session_.tapProblem(w[1]);
            if (!problem.empty()) return fail(problem);
        }
        if (!point(w, i, x, y)) return false;
        if (cmd == "tap") {
            if (i != w.size()) return fail("tap NAME | tap X Y");
            session_.tap(eng::Vec2(x, y));
            return true;
        }
        if (cmd == "down") {
            session_.down({x, y});
            return true;
        }
        if (cmd == "move") {
            double seconds = 0.5;
            if (!optionalSeconds(w, i, seconds)) return false;
            session_.move({x, y}, seconds);
            return true;
        }
        float x2, y2;
        if (!point(w, i, x2, y2)) return false;
        double seconds = 0.5;
        if (!optionalSeconds(w, i, seconds)) return false;
        session_.drag({x, y}, {x2, y2}, seconds);
        return true;
    }
    if (cmd == "up") {
        session_.up();
        return true;
    }
    if (cmd == "key") {
        if (w.size() != 2 || w[1] != "back") return fail("key back");
        session_.key();
        return true;
    }
    if (cmd == "host") {
        if (w.size() != 2 || !session_.hostCalls(w[1])) return fail("host: unknown entry point");
        return true;
    }
    if (cmd == "background") {
        session_.background();
        return true;
    }
    if (cmd == "foreground") {
        session_.foreground();
        return true;
    }
    if (cmd == "goto") {
        if (w.size() != 2 || !session_.gotoScreen(w[1])) return fail("goto: unknown operation");
        session_.frame();
        return true;
    }
    if (cmd == "network") {
        return session_.waitNetwork() || fail("network: requests still open after 10 s");
    }
    if (cmd == "shot") {
        if (w.size() != 2) return fail("shot FILE.png");
        return session_.shot(w[1]) || fail("shot: no picture (is drawing on?)");
    }
    if (cmd == "dump") {
        if (w.size() != 2) return fail("dump FILE.json");
        return session_.dump(w[1]) || fail("dump: cannot write " + w[1]);
    }
    if (cmd == "expect") return expect(w);
    return fail("unknown command " + cmd);
}

bool ScenarioRunner::expect(const std::vector<std::string>& w) {
    if (w.size() >= 3 && w[1] == "scene") {
        std::string now = session_.sceneName();
        return now == w[2] || fail("expected scene " + w[2] + ", running " + now);
    }
    if (w.size() == 4 && w[1] == "stored") {
        auto& store = eng::Store::instance();
        std::string actual;
        int expected = 0;
        if (w[3] == "true" || w[3] == "false")
            actual = store.getBool(w[2]) ? "true" : "false";
        else if (StrictNumber::parseInt(w[3], expected))
            actual = store.getInt(w[2]) == expected ? w[3] : std::to_string(store.getInt(w[2]));
        else if (StrictNumber::looksNumeric(w[3]))
            return fail("expect stored: " + w[3] + " is not a whole number in range");
        else
            actual = store.getString(w[2]);
        return actual == w[3] ||
               fail("expected stored " + w[2] + " = " + w[3] + ", found " + actual);
    }
    if (w.size() == 3 && w[1] == "visible")
        return session_.find(w[2]) != nullptr || fail("expected visible " + w[2]);
    if (w.size() == 3 && w[1] == "hidden")
        return session_.find(w[2]) == nullptr || fail("expected hidden " + w[2]);
    return fail("expect scene NAME | stored KEY VALUE | visible NAME | hidden NAME");
}
