#pragma once

// Fills the navigator's scene factories with the game's scenes. Called once per run before the
// first scene change.
class SceneTable {
  public:
    static void install();
};
