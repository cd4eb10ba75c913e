#pragma once

struct CommandLine;

// Runs the executable: in a window, headless with offscreen drawing, or headless without GL;
// with a scenario or freely. Returns the process exit code.
class GameRunner {
  public:
    static int run(const CommandLine& cl);

  private:
    static int runScenarioOrClock(const CommandLine& cl, class GameSession& session);
};
