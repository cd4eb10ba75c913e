#pragma once

#include <map>
#include <string>
#include <vector>

class GameSession;

// Runs a scenario file against a game session: one command a line, '#' starts a comment.
// Coordinates are design points; a NAME is a node name (the centre of its world bounding box).
// `finger N` picks the finger (0 the first) that the following tap, down, move, up and drag use.
class ScenarioRunner {
  public:
    explicit ScenarioRunner(GameSession& session) : session_(session) {}
    // Runs every line; false at the first failure, with error() naming the line.
    bool runFile(const std::string& path);
    bool runText(const std::string& text, const std::string& sourceName = "scenario");
    const std::string& error() const { return error_; }

    // Words separated by blanks; "double quotes" keep blanks inside one word.
    static std::vector<std::string> splitWords(const std::string& line);
    // The line up to a '#' outside quotes.
    static std::string stripComment(const std::string& line);

  private:
    using Words = std::vector<std::string>;
    struct Command {
        bool (ScenarioRunner::*run)(const Words&);
        bool beforeStart = false;  // runs without starting the game
    };
    static const std::map<std::string, Command>& commands();

    bool runLine(const std::vector<std::string>& words);
    // The commands; each takes the whole line, its name first.
    bool store(const Words& words);
    bool start(const Words& words);
    bool wait(const Words& words);
    bool pointer(const Words& words);
    bool up(const Words& words);
    bool finger(const Words& words);
    bool key(const Words& words);
    bool host(const Words& words);
    bool background(const Words& words);
    bool foreground(const Words& words);
    bool gotoScreen(const Words& words);
    bool network(const Words& words);
    bool shot(const Words& words);
    bool dump(const Words& words);
    bool repeat(const Words& words);
    bool point(const std::vector<std::string>& words, size_t& i, float& x, float& y);
    // An optional last word giving seconds (kept as it is when there is none).
    bool optionalSeconds(const std::vector<std::string>& words, size_t i, double& seconds);
    bool ensureStarted();
    bool fail(const std::string& message);
    bool expect(const std::vector<std::string>& words);
    bool callHost(const std::vector<std::string>& words);

    GameSession& session_;
    std::string error_;
    std::string where_;
    int finger_ = 0;
};
