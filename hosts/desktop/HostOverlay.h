#pragma once

#include <memory>

#include "engine/Node.h"

class DesktopHost;

// What the desktop host shows over the game, in place of the phone's ad views: a plain strip
// marked as the network banner at the bottom, and full-screen stand-ins for the interstitial and
// the rewarded video while they last.
class HostOverlay : public eng::Node {
  public:
    static std::shared_ptr<HostOverlay> create(std::weak_ptr<DesktopHost> host);
    bool initWithHost(std::weak_ptr<DesktopHost> host);
    // Shows what the host shows now; called once a frame.
    void sync();

  private:
    eng::Node* addPanel(const std::string& name, eng::Rect area, eng::Color4B colour,
                        const std::string& caption, float fontSize);

    std::weak_ptr<DesktopHost> host_;
    eng::Node* banner_ = nullptr;
    eng::Node* interstitial_ = nullptr;
    eng::Node* video_ = nullptr;
};
