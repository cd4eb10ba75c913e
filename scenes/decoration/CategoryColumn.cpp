/*
 * Spaces the buttons evenly downward from a top height, first shrinking the step to clear the
 * strip, then raising the top when the shrunken step would crowd them.
 */
#include "scenes/decoration/CategoryColumn.h"

#include <algorithm>

std::array<float, CategoryColumn::kButtons> CategoryColumn::centres(const Screen& s) {
    constexpr int kSteps = kButtons - 1;
    float half = s.buttonHeight / 2;
    float top = kTopY * s.sy;
    float step = kStep * s.smin;
    float lowest = s.stripTop + kClearance * s.smin + half;
    if (top - kSteps * step < lowest) {
        step = (top - lowest) / kSteps;
        float narrowest = s.buttonHeight + kNarrowestGap * s.smin;
        if (step < narrowest) {
            float highest = s.menuBottom - kClearance * s.smin - half;
            // The top can only rise here; where the menu bar leaves no room, it stays.
            top = std::max(top, std::min(highest, lowest + kSteps * narrowest));
            step = (top - lowest) / kSteps;
        }
    }
    std::array<float, kButtons> ys{};
    for (int i = 0; i < kButtons; ++i) ys[i] = top - i * step;
    return ys;
}
