#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"

// A running scene holding one node, driven frame by frame at 60 fps; frame_ counts the frames
// run so far (the first tick is frame 1).
class RunningScene : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60;

    void SetUp() override {
        eng::Director::getInstance()->reset();
        scene_ = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene_);
        node_ = eng::Node::create();
        scene_->addChild(node_);
    }
    void TearDown() override { eng::Director::getInstance()->reset(); }

    void runFrames(int n) {
        for (int i = 0; i < n; ++i) {
            ++frame_;
            eng::Director::getInstance()->tick(kFrame);
        }
    }

    std::shared_ptr<eng::Scene> scene_;
    std::shared_ptr<eng::Node> node_;
    int frame_ = 0;
};
