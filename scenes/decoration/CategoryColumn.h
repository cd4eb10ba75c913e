#pragma once

#include <array>

// Where the decoration scene's five category buttons stand on the left edge, top to bottom: the
// first at 750·sy, each next one 150·smin lower. Where that would put the lowest button into the
// banner strip (a tablet held sideways, a square screen, even 3:4), the steps shrink so that it
// ends just above the strip; should the buttons then come too close to each other, the column
// also rises towards the menu bar. Heights are screen pixels.
class CategoryColumn {
  public:
    static constexpr int kButtons = 5;
    struct Screen {
        float sy, smin;
        float buttonHeight;  // one button as drawn (its picture times its scale)
        float stripTop;      // the banner strip's upper edge (0: no strip)
        float menuBottom;    // the lower edge of the menu bar's buttons above the column
    };
    static std::array<float, kButtons> centres(const Screen& screen);

    static constexpr float kTopY = 750;         // design points, times sy
    static constexpr float kStep = 150;         // times smin
    static constexpr float kClearance = 10;     // times smin: from the strip and the menu bar
    static constexpr float kNarrowestGap = 20;  // times smin: between two buttons
};
