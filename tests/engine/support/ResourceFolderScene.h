#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <cmath>
#include <cstdlib>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Observer.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"

// A running scene whose resources come from a fresh temporary folder the test writes its
// fixtures into; the engine's log lines are kept in `logs`.
class ResourceFolderScene : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60;

    void SetUp() override {
        namespace fs = std::filesystem;
        std::string pattern = (fs::temp_directory_path() / "pancake-fixture-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        eng::FileUtils::instance().setResourceDir(dir);
        eng::TextureCache::instance().removeAll();
        eng::Director::getInstance()->reset();
        scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
        eng::Observer::setSink([this](const std::string& ev, const eng::ObservedFields& fields) {
            if (ev == "log") logs.push_back(std::get<std::string>(fields.at(0).second));
        });
    }
    void TearDown() override {
        eng::Observer::setSink(nullptr);
        eng::Director::getInstance()->reset();
        eng::TextureCache::instance().removeAll();
        eng::FileUtils::instance().setResourceDir("");
        std::filesystem::remove_all(dir);
    }
    // Writes a fixture file into the resource folder; returns its name.
    std::string write(const std::string& name, const std::string& text) {
        std::ofstream(dir + "/" + name, std::ios::binary) << text;
        return name;
    }
    void run(double seconds) {
        int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) eng::Director::getInstance()->tick(kFrame);
    }

    std::string dir;
    std::shared_ptr<eng::Scene> scene;
    std::vector<std::string> logs;
};
