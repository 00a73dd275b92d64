/*
 * Gives engine tests a clean global state, a scripted input source and a known screen size. SetUp
 * resets the shared registry before installing the source, so a test queues events on `script`,
 * calls Frame to step the loop, and then reads engine state or the names gathered in `states`.
 * Element builds UI under one canvas, made on first use and shared by later calls.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/FrameLoop.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/engine/input/Gesture.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/ScriptedInput.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/runtime/StateRegistry.h"

namespace inputtest {

inline const char* Name(engine::GestureState s) {
    switch (s) {
        case engine::GestureState::Possible: return "Possible";
        case engine::GestureState::Began: return "Began";
        case engine::GestureState::Executing: return "Executing";
        case engine::GestureState::Ended: return "Ended";
        case engine::GestureState::Cancelled: return "Cancelled";
        case engine::GestureState::Failed: return "Failed";
    }
    return "?";
}

// A fresh process with a scripted input source on a 1000 x 800 screen.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::StateRegistry::ResetAll();
        engine::Screen::SetResolution(1000, 800);
        script = std::make_shared<engine::ScriptedInput>();
        engine::Input::SetSource(script);
    }
    void TearDown() override {
        platform::StateRegistry::ResetAll();
        engine::Screen::SetResolution(1920, 1080);
    }
    void Frame() { engine::FrameLoop::Instance().Step(1.0f / 60.0f); }
    // Writes every state change of the gesture into `states`.
    void Record(const std::shared_ptr<engine::Gesture>& g) {
        // The lambda keeps a plain pointer to the fixture, so a recorded gesture must not change
        // state after the fixture is gone.
        g->AddStateChanged([this](engine::Gesture& gesture) { states.push_back(Name(gesture.state())); });
    }
    // A screen-space canvas with an element of `size` centred at screen point `at`.
    std::shared_ptr<engine::GameObject> Element(const std::string& name, engine::Vector2 at, engine::Vector2 size,
                                                const std::shared_ptr<engine::GameObject>& parent = nullptr) {
        // A test that resets the engine state midway must also null `canvas`, or new elements
        // would be parented to the canvas from before the reset.
        if (!canvas) {
            canvas = engine::GameObject::Create("Canvas");
            canvas->AddComponent<engine::Canvas>();
            canvas->AddComponent<engine::RectTransform>();
        }
        auto go = engine::GameObject::Create(name);
        go->transform()->SetParent((parent ? parent : canvas)->transform(), false);
        auto rt = go->AddComponent<engine::RectTransform>();
        rt->SetSizeDelta(size);
        const engine::Vector2 centre(500.0f, 400.0f);
        const engine::Vector3 parentAt = parent ? parent->transform()->localPosition() : engine::Vector3();
        // Turns a screen point into an offset from the screen centre: (150, 150) becomes (-350,
        // -250), and a child at the same point becomes (0, 0). Only the parent's own offset is
        // subtracted, so the parent's ancestors must add none.
        go->transform()->SetLocalPosition({at.x - centre.x - parentAt.x, at.y - centre.y - parentAt.y, 0.0f});
        go->AddComponent<engine::Image>();
        return go;
    }

    std::shared_ptr<engine::ScriptedInput> script;
    std::shared_ptr<engine::GameObject> canvas;
    std::vector<std::string> states;
};

}  // namespace inputtest
