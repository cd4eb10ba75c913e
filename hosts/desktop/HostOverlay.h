#pragma once

#include <memory>

#include "engine/Node.h"

class DesktopHost;
namespace eng {
class Label;
}

// What the desktop host shows over the game, in place of the phone's ad views: a plain strip
// marked as the network banner at the bottom, full-screen stand-ins for the interstitial and
// the rewarded video while they last, and the host's latest note at the top, which fades by
// itself. None of it takes a touch: the overlay is no scene's node and has no listener.
class HostOverlay : public eng::Node {
  public:
    static std::shared_ptr<HostOverlay> create(std::weak_ptr<DesktopHost> host);
    bool initWithHost(std::weak_ptr<DesktopHost> host);
    // Shows what the host shows now; called once a frame with the frame's seconds.
    void sync(float dt);

    static constexpr float kNoteSeconds = 2.5f;  // fully shown
    static constexpr float kNoteFade = 0.5f;     // then fading out

  private:
    eng::Node* addPanel(const std::string& name, eng::Rect area, eng::Color4B colour,
                        const std::string& caption, float fontSize);
    void addNote();
    void showNote(const std::string& text);
    void fadeNote(float dt);

    std::weak_ptr<DesktopHost> host_;
    eng::Node* banner_ = nullptr;
    eng::Node* interstitial_ = nullptr;
    eng::Node* video_ = nullptr;
    // The note: a holder (fading as one), its backdrop and its text.
    eng::Node* note_ = nullptr;
    eng::Node* noteBackdrop_ = nullptr;
    eng::Label* noteText_ = nullptr;
    int noteSerial_ = 0;  // the host's note on show
    float noteAge_ = 0;   // seconds it has been shown
};
