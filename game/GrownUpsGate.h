#pragma once

#include <functional>
#include <string>

// The grown-ups' gate: before the game hands anything to the world outside (a store page, the
// web, the sharing sheet, a social link) it asks a question a young child cannot answer. Off
// unless the setting or the executable's --parental-gate flag turns it on. The question itself
// is a pop-up above this layer, installed by the composition root.
class GrownUpsGate {
  public:
    using Leave = std::function<void()>;
    // Shows the question and runs `leave` only after a right answer.
    using Asker = std::function<void(Leave leave)>;

    static void setAsker(Asker asker);
    static bool isOn();
    // Runs `leave` at once while the gate is off; otherwise asks first (and, with no way to
    // ask, never lets the game out).
    static void before(Leave leave);
    // The engine's open-URL service, behind the gate.
    static void openURL(const std::string& url);
};
