#include "app/ScenarioRunner.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "app/GameSession.h"
#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/Store.h"

namespace {
// Words separated by blanks; "double quotes" keep blanks inside one word.
std::vector<std::string> splitWords(const std::string& line) {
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

bool isNumber(const std::string& s) {
    if (s.empty()) return false;
    char* end = nullptr;
    std::strtod(s.c_str(), &end);
    return end && *end == '\0';
}

std::string stripComment(const std::string& line) {
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        if (line[i] == '#' && !quoted) return line.substr(0, i);
    }
    return line;
}
}  // namespace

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

bool ScenarioRunner::point(const std::vector<std::string>& words, size_t& i, float& x, float& y) {
    if (i >= words.size()) return fail("a point (NAME or X Y) is missing");
    if (isNumber(words[i])) {
        if (i + 1 >= words.size() || !isNumber(words[i + 1])) return fail("X Y needs two numbers");
        eng::Vec2 p = session_.designPoint(std::stof(words[i]), std::stof(words[i + 1]));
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
        else if (w[2] == "int" && isNumber(w[3]))
            store.setInt(w[1], std::stoi(w[3]));
        else if (w[2] == "string")
            store.setString(w[1], w[3]);
        else
            return fail("store: unknown type or bad value");
        return true;
    }
    if (cmd == "start") return ensureStarted();
    if (!ensureStarted()) return false;

    if (cmd == "wait") {
        if (w.size() != 2 || !isNumber(w[1])) return fail("wait SECONDS");
        session_.advance(std::stod(w[1]));
        return true;
    }
    if (cmd == "tap" || cmd == "down" || cmd == "move" || cmd == "drag") {
        size_t i = 1;
        float x, y;
        if (!point(w, i, x, y)) return false;
        if (cmd == "tap") {
            if (i != w.size()) return fail("tap NAME | tap X Y");
            session_.tap(eng::Vec2(x, y), finger_);
            return true;
        }
        if (cmd == "down") {
            session_.down({x, y}, finger_);
            return true;
        }
        if (cmd == "move") {
            double seconds = i < w.size() && isNumber(w[i]) ? std::stod(w[i]) : 0.5;
            session_.move({x, y}, seconds, finger_);
            return true;
        }
        float x2, y2;
        if (!point(w, i, x2, y2)) return false;
        double seconds = i < w.size() && isNumber(w[i]) ? std::stod(w[i]) : 0.5;
        session_.drag({x, y}, {x2, y2}, seconds, finger_);
        return true;
    }
    if (cmd == "up") {
        session_.up(finger_);
        return true;
    }
    if (cmd == "finger") {
        if (w.size() != 2 || !isNumber(w[1]) || std::stod(w[1]) < 0 ||
            std::stod(w[1]) != std::floor(std::stod(w[1])) || std::stod(w[1]) > 9)
            return fail("finger N (0 to 9)");
        finger_ = std::stoi(w[1]);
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
        if (w[3] == "true" || w[3] == "false")
            actual = store.getBool(w[2]) ? "true" : "false";
        else if (isNumber(w[3]))
            actual = std::to_string(store.getInt(w[2]));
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
