#pragma once

#include <memory>

#include "engine/Action.h"
#include "engine/Geometry.h"

namespace eng {

class NodeGrid;

// Rolls waves across a NodeGrid: each grid corner (x, y) is lifted by
// sin(t·π·waves·2 + (x + y)·0.01)·amplitude at progress t (0..1). The grid is flat again when
// the action ends or is stopped. On any other node it only takes its time.
class Waves3D : public ActionInterval {
  public:
    // `gridSize`: columns by rows of cells.
    static std::shared_ptr<Waves3D> create(float duration, Size gridSize, unsigned waves,
                                           float amplitude);
    Waves3D(float duration, Size gridSize, unsigned waves, float amplitude);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::shared_ptr<Action> clone() const override;

    float getAmplitude() const { return amplitude_; }
    void setAmplitude(float amplitude) { amplitude_ = amplitude; }
    // The lift of a corner at (x, y) at progress t.
    float liftAt(Vec2 corner, float t) const;

  private:
    int columns_, rows_;
    unsigned waves_;
    float amplitude_;
    NodeGrid* grid_ = nullptr;
    std::shared_ptr<const int> lease_;  // the grid watches this to know the effect still exists
};

}  // namespace eng
