/*
 * Lifts the corners of a grid in a travelling sine while a timed action runs. Starting claims the
 * target's grid, each update rewrites every corner's z from progress alone, and the last step
 * gives the grid back. The lease identifies the claim, so startGrid and stopGrid must get the same
 * one.
 */
#include "engine/grid/Waves3D.h"

#include <cmath>
#include <numbers>

#include "engine/grid/NodeGrid.h"

namespace eng {

std::shared_ptr<Waves3D> Waves3D::create(float duration, Size gridSize, unsigned waves,
                                         float amplitude) {
    return std::make_shared<Waves3D>(duration, gridSize, waves, amplitude);
}

Waves3D::Waves3D(float duration, Size gridSize, unsigned waves, float amplitude)
    : ActionInterval(duration),
      columns_(static_cast<int>(gridSize.width)),
      rows_(static_cast<int>(gridSize.height)),
      waves_(waves),
      amplitude_(amplitude),
      lease_(std::make_shared<const int>(0)) {}

std::shared_ptr<Action> Waves3D::clone() const {
    // Going through create gives the copy a lease of its own.
    return create(static_cast<float>(duration_),
                  Size(static_cast<float>(columns_), static_cast<float>(rows_)), waves_,
                  amplitude_);
}

void Waves3D::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    grid_ = dynamic_cast<NodeGrid*>(target);
    if (grid_) grid_->startGrid(columns_, rows_, lease_);
}

float Waves3D::liftAt(Vec2 corner, float t) const {
    // With 5 waves, t = 0.05 gives a phase of π/2, so the corner at (0, 0) stands at full
    // amplitude; corners with equal x + y rise together.
    float phase = t * std::numbers::pi_v<float> * static_cast<float>(waves_) * 2;
    return std::sin(phase + (corner.x + corner.y) * 0.01f) * amplitude_;
}

void Waves3D::update(float t) {
    if (!grid_) return;
    if (t >= 1) {  // the last step: flat again
        grid_->stopGrid(lease_);
        return;
    }
    Rect area = grid_->getGridRect();
    for (int row = 0; row <= grid_->getGridRows(); ++row)
        for (int col = 0; col <= grid_->getGridColumns(); ++col)
            grid_->setVertexZ(col, row, liftAt(grid_->getOriginalVertex(col, row, area), t));
}

}  // namespace eng
