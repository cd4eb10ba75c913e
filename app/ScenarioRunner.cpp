/*
 * Plays a text scenario against a game session, one command a line, and stops at the first
 * failure, leaving the message in error_. runText drops a line's comment and cuts it into words;
 * runLine looks the first word up in a table, starts the game unless the command may come before
 * it, and calls the handler, which drives session_. Failures go through fail, which puts the
 * source and line held in where_ in front of the message. The finger picked by one line stays in
 * finger_ for the pointer lines after it.
 */
#include "app/ScenarioRunner.h"

#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "app/GameSession.h"
#include "app/StrictNumber.h"
#include "engine/Director.h"
#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/Store.h"
#include "game/AdmobHelper.h"
#include "game/GameState.h"

namespace {
// Design points and seconds a scenario may name: far beyond any screen or play-through.
constexpr double kMaxCoordinate = 1e6;
// The messages of wait and optionalSeconds spell this limit out as 3600, so a change here must be
// made there too.
constexpr double kMaxSeconds = 3600;
constexpr int kMaxRepeats = 1000000;

// Both ends of the range are handed to the parser, and 0 is the lower one: a wait or a move may
// name no time at all.
bool parseSeconds(const std::string& text, double& seconds) {
    return StrictNumber::parseDecimal(text, 0, kMaxSeconds, seconds);
}

// Serves error messages only: quotes are already gone, so a name with a blank in it shows as two
// words.
std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const auto& w : words) text += (text.empty() ? "" : " ") + w;
    return text;
}
}  // namespace

std::vector<std::string> ScenarioRunner::splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::string cur;
    // any tells a word that has begun from no word, which cur alone cannot: "" begins a word and
    // adds no character. So store KEY string "" has four words, and a run of blanks makes none.
    bool quoted = false, any = false;
    for (char c : line) {
        if (c == '"') {
            // Quotes only switch the mode and are dropped, and they may open in the middle of a
            // word: a"b c"d gives the single word ab cd. A quote left open takes the rest of the
            // line into its word.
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
    // The last word has no blank after it to push it.
    if (any) words.push_back(cur);
    return words;
}

std::string ScenarioRunner::stripComment(const std::string& line) {
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        // Quotes are counted the same way as in splitWords, so a # inside a quoted name stays: tap
        // "A#1" # note is cut before the second #.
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
    // Lines count from 1, so 0 can stand for a game that has not ended.
    int endedDuring = 0;  // the line during which the game ended
    bool endSeen = false;
    while (std::getline(in, line)) {
        // Counted before empty lines are skipped, so that the reported number matches the line in
        // the text.
        ++number;
        auto words = splitWords(stripComment(line));
        if (words.empty()) continue;
        where_ = sourceName + ":" + std::to_string(number) + ": ";
        // The lines after the end would pass without doing anything: a scenario that means the
        // end says so.
        if (endedDuring && !endSeen) {
            if (words != std::vector<std::string>{"expect", "ended"})
                return fail("the game ended during line " + std::to_string(endedDuring) +
                            ", before this line (" + joined(words) +
                            "); a scenario that plays to the end says `expect ended` there");
            endSeen = true;
        }
        if (!runLine(words)) return false;
        // Looked at after each command, and only the first line that finds the loop ended is kept,
        // since the message above names it. A repeat counts as one line here, however many times
        // its command ran.
        if (!endedDuring && eng::Director::getInstance()->isEnded()) endedDuring = number;
    }
    return true;
}

// The result is false in every case, so a handler can write return fail(...) or test || fail(...),
// where the message is recorded only when the test did not hold.
bool ScenarioRunner::fail(const std::string& message) {
    error_ = where_ + message;
    return false;
}

// May be called before any command: a session that already runs is left alone, so a start line
// after the first one changes nothing.
bool ScenarioRunner::ensureStarted() {
    if (session_.started()) return true;
    return session_.start() || fail("the game did not start");
}

bool ScenarioRunner::optionalSeconds(const std::vector<std::string>& words, size_t i,
                                     double& seconds) {
    // No word left is fine, and seconds keeps the default the caller put in. A word that is there
    // must be the last one, so anything after the number fails too.
    if (i >= words.size()) return true;
    if (i + 1 == words.size() && parseSeconds(words[i], seconds)) return true;
    return fail("SECONDS must be one plain number from 0 to 3600 (like 0.5)");
}

// Reads one point from words[i] on and moves i past it, by two for X Y and by one for a name, so
// that the caller can go on with what follows. On failure i stays where it was.
bool ScenarioRunner::point(const std::vector<std::string>& words, size_t& i, float& x, float& y) {
    if (i >= words.size()) return fail("a point (NAME or X Y) is missing");
    // The look of the first word decides: one that looks like a number is taken as X and is never
    // tried as a node name.
    if (StrictNumber::looksNumeric(words[i])) {
        double px = 0, py = 0;
        if (i + 1 >= words.size() ||
            !StrictNumber::parseDecimal(words[i], -kMaxCoordinate, kMaxCoordinate, px) ||
            !StrictNumber::parseDecimal(words[i + 1], -kMaxCoordinate, kMaxCoordinate, py))
            return fail("X Y needs two plain numbers (like 384 or -12.5)");
        // Numbers are design coordinates and are converted for the scene on screen; a node's
        // centre below comes from the session as a screen position already. Both kinds leave here
        // in the same units.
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

// The commands by name. The stored settings may be written before the game starts; every other
// command starts it first.
const std::map<std::string, ScenarioRunner::Command>& ScenarioRunner::commands() {
    static const std::map<std::string, Command> table = {
        {"store", {&ScenarioRunner::store, true}},
        {"start", {&ScenarioRunner::start, true}},
        {"wait", {&ScenarioRunner::wait}},
        {"tap", {&ScenarioRunner::pointer}},
        {"down", {&ScenarioRunner::pointer}},
        {"move", {&ScenarioRunner::pointer}},
        {"drag", {&ScenarioRunner::pointer}},
        {"up", {&ScenarioRunner::up}},
        {"finger", {&ScenarioRunner::finger}},
        {"key", {&ScenarioRunner::key}},
        {"host", {&ScenarioRunner::host}},
        {"background", {&ScenarioRunner::background}},
        {"foreground", {&ScenarioRunner::foreground}},
        {"goto", {&ScenarioRunner::gotoScreen}},
        {"network", {&ScenarioRunner::network}},
        {"shot", {&ScenarioRunner::shot}},
        {"dump", {&ScenarioRunner::dump}},
        {"expect", {&ScenarioRunner::expect}},
        {"call", {&ScenarioRunner::callHost}},
        {"repeat", {&ScenarioRunner::repeat}},
    };
    return table;
}

bool ScenarioRunner::runLine(const std::vector<std::string>& w) {
    auto it = commands().find(w[0]);
    // Commands marked beforeStart run without starting the game, which lets store preset keys that
    // the start-up then finds.
    if (it != commands().end() && it->second.beforeStart) return (this->*it->second.run)(w);
    if (!ensureStarted()) return false;
    if (it == commands().end()) return fail("unknown command " + w[0]);
    return (this->*it->second.run)(w);
}

bool ScenarioRunner::store(const std::vector<std::string>& w) {
    auto& store = eng::Store::instance();
    // The count includes the command itself, so a text value with blanks needs quotes to stay one
    // word.
    if (w.size() != 4) return fail("store KEY bool|int|string VALUE");
    // For bool, true and 1 store true and other text stores false. An int that does not parse
    // falls through the string test to the failure at the end, so nothing is written for it.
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

bool ScenarioRunner::start(const std::vector<std::string>&) {
    return ensureStarted();
}

bool ScenarioRunner::wait(const std::vector<std::string>& w) {
    double seconds = 0;
    // Text that is not a plain number in range is refused before the clock moves. The time is the
    // session's virtual clock: 0.5 is about 30 frames of 1/60 s.
    if (w.size() != 2 || !parseSeconds(w[1], seconds))
        return fail("wait SECONDS (0 to 3600, like 2 or 0.5)");
    session_.advance(seconds);
    return true;
}

// tap, down, move and drag.
bool ScenarioRunner::pointer(const std::vector<std::string>& w) {
    const std::string& cmd = w[0];
    size_t i = 1;
    float x, y;
    // Only a tap by name is checked for whether a finger could reach the node, and the reason it
    // could not becomes the message. A tap at X Y goes to its place without this check.
    if (cmd == "tap" && w.size() == 2 && !StrictNumber::looksNumeric(w[1])) {
        std::string problem = session_.tapProblem(w[1]);
        if (!problem.empty()) return fail(problem);
    }
    if (!point(w, i, x, y)) return false;
    if (cmd == "tap") {
        // i now stands after the point, so a leftover word, as in tap 10 20 30, is refused before
        // the touch is made.
        if (i != w.size()) return fail("tap NAME | tap X Y");
        session_.tap(eng::Vec2(x, y), finger_);
        return true;
    }
    if (cmd == "down") {
        session_.down({x, y}, finger_);
        return true;
    }
    if (cmd == "move") {
        double seconds = 0.5;
        if (!optionalSeconds(w, i, seconds)) return false;
        session_.move({x, y}, seconds, finger_);
        return true;
    }
    // Only drag is left here, as the table sends four commands to this handler. Both ends are
    // resolved before the finger goes down, so the second is where its node was before the drag.
    // In drag A 10 20 1.5, i goes from 1 to 2 to 4, and word 4 is the time.
    float x2, y2;
    if (!point(w, i, x2, y2)) return false;
    double seconds = 0.5;
    if (!optionalSeconds(w, i, seconds)) return false;
    session_.drag({x, y}, {x2, y2}, seconds, finger_);
    return true;
}

bool ScenarioRunner::up(const std::vector<std::string>&) {
    session_.up(finger_);
    return true;
}

bool ScenarioRunner::finger(const std::vector<std::string>& w) {
    int finger = 0;
    if (w.size() != 2 || !StrictNumber::parseInt(w[1], finger) || finger < 0 || finger > 9)
        return fail("finger N (0 to 9)");
    // Kept for later lines, which is how two fingers overlap: finger 1, down A, finger 0, tap B
    // taps while finger 1 still holds.
    finger_ = finger;
    return true;
}

bool ScenarioRunner::key(const std::vector<std::string>& w) {
    if (w.size() != 2 || w[1] != "back") return fail("key back");
    session_.key();
    return true;
}

bool ScenarioRunner::host(const std::vector<std::string>& w) {
    if (w.size() != 2 || !session_.hostCalls(w[1])) return fail("host: unknown entry point");
    // The end lands on the main thread at the next frame; the loop stops after that frame.
    if (w[1] == "endGame") session_.frame();
    return true;
}

bool ScenarioRunner::background(const std::vector<std::string>&) {
    session_.background();
    return true;
}

bool ScenarioRunner::foreground(const std::vector<std::string>&) {
    session_.foreground();
    return true;
}

bool ScenarioRunner::gotoScreen(const std::vector<std::string>& w) {
    if (w.size() != 2 || !session_.gotoScreen(w[1])) return fail("goto: unknown operation");
    // The next line of the scenario sees the game one frame after the request.
    session_.frame();
    return true;
}

bool ScenarioRunner::network(const std::vector<std::string>&) {
    // Uses the session's default timeout of 10 seconds, which the message repeats; change them
    // together.
    return session_.waitNetwork() || fail("network: requests still open after 10 s");
}

bool ScenarioRunner::shot(const std::vector<std::string>& w) {
    if (w.size() != 2) return fail("shot FILE.png");
    return session_.shot(w[1]) || fail("shot: no picture (is drawing on?)");
}

bool ScenarioRunner::dump(const std::vector<std::string>& w) {
    if (w.size() != 2) return fail("dump FILE.json");
    return session_.dump(w[1]) || fail("dump: cannot write " + w[1]);
}

bool ScenarioRunner::repeat(const std::vector<std::string>& w) {
    int count = 0;
    // Repeating a repeat is refused, so one line runs its command at most kMaxRepeats times and
    // runLine goes no deeper than one level.
    if (w.size() < 3 || !StrictNumber::parseInt(w[1], count) || count < 0 || count > kMaxRepeats ||
        w[2] == "repeat")
        return fail("repeat COUNT (0.." + std::to_string(kMaxRepeats) + ") COMMAND...");
    std::vector<std::string> command(w.begin() + 2, w.end());
    // Each round goes through runLine like a line of its own, and the first failure stops the
    // rest. A count of 0 passes without looking at the command, even an unknown one. As repeat
    // itself is not a beforeStart command, a store inside it runs after the game has started.
    for (int n = count; n > 0; --n)
        if (!runLine(command)) return false;
    return true;
}

// The game's calls into the host, by operation name, with text arguments.
bool ScenarioRunner::callHost(const std::vector<std::string>& w) {
    using Args = std::vector<std::string>;
    struct Operation {
        size_t arity;
        std::function<void(const Args&)> run;
    };
    // What isAvailAd and isInternetConnected answer is dropped here: these entries only make the
    // call. A scenario checks the connection with expect connected.
    static const std::map<std::string, Operation> operations = {
        {"hideAd", {0, [](const Args&) { AdmobHelper::hideAd(); }}},
        {"showAd", {0, [](const Args&) { AdmobHelper::showAd(); }}},
        {"isAvailAd", {0, [](const Args&) { AdmobHelper::isAvailAd(); }}},
        {"loadAdmob", {0, [](const Args&) { AdmobHelper::loadAdmob(); }}},
        {"loadChartBoost", {0, [](const Args&) { AdmobHelper::loadChartBoost(); }}},
        {"loadAdcolony_Reward", {0, [](const Args&) { AdmobHelper::loadAdcolony_Reward(); }}},
        {"ShareImageJNI", {0, [](const Args&) { AdmobHelper::ShareImageJNI(); }}},
        {"setValueForCheckScreen",
         {1, [](const Args& a) { AdmobHelper::setValueForCheckScreen(a[0]); }}},
        {"showMoreApps", {1, [](const Args& a) { AdmobHelper::showMoreApps(a[0]); }}},
        {"loadApp",
         {6, [](const Args& a) { AdmobHelper::loadApp(a[0], a[1], a[2], a[3], a[4], a[5]); }}},
        {"isInternetConnected", {0, [](const Args&) { AdmobHelper::isInternetConnected(); }}},
    };
    auto op = w.size() >= 2 ? operations.find(w[1]) : operations.end();
    if (op == operations.end()) return fail("call OPERATION [TEXT...]: unknown operation");
    Args args(w.begin() + 2, w.end());
    // Must come before the call: the entries index their texts without looking at the count. A
    // quoted empty word counts as a text, so call showMoreApps "" passes and call showMoreApps
    // does not.
    if (args.size() != op->second.arity)
        return fail("call " + w[1] + " takes " + std::to_string(op->second.arity) + " texts");
    op->second.run(args);
    return true;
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
        // The spelling of the expected value picks how the key is read: true or false as a bool, a
        // whole number as an int, other text as a string. On an equal int the expected text itself
        // is taken, so the comparison below does not depend on how the number was written. A value
        // like 1.5 is refused rather than compared as text.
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
    // Holds when no visible node has the name, which includes a name the scene does not contain at
    // all, so a misspelt name passes too.
    if (w.size() == 3 && w[1] == "hidden")
        return session_.find(w[2]) == nullptr || fail("expected hidden " + w[2]);
    auto truth = [](bool b) { return std::string(b ? "true" : "false"); };
    if (w.size() == 4 && w[1] == "flag" && (w[2] == "isAvail" || w[2] == "IsBannerShow")) {
        const auto& flags = HostFlags::process();
        bool value = w[2] == "isAvail" ? flags.isAvail.load() : flags.IsBannerShow.load();
        // Compared as text, so the value has to be written true or false; 1 matches neither.
        return truth(value) == w[3] || fail("expected flag " + w[2] + " = " + w[3]);
    }
    if (w.size() == 3 && w[1] == "connected")
        return truth(AdmobHelper::isInternetConnected()) == w[2] ||
               fail("expected connected " + w[2]);
    if (w.size() == 2 && w[1] == "ended")
        return eng::Director::getInstance()->isEnded() || fail("expected the game loop to end");
    // Reached by an unknown form and also by a known one with the wrong number of words, such as
    // expect visible without a name.
    return fail(
        "expect scene NAME | stored KEY VALUE | visible NAME | hidden NAME | flag isAvail|"
        "IsBannerShow VALUE | connected VALUE | ended");
}
