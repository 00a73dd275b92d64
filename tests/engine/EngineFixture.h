#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/runtime/StateRegistry.h"

namespace enginetest {

// Every case starts and ends with fresh process state.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { platform::StateRegistry::ResetAll(); }
    void TearDown() override { platform::StateRegistry::ResetAll(); }

    // Lives until after TearDown, which destroys the objects that still write into it.
    std::vector<std::string> log;
};

// Writes every lifecycle call, prefixed with its object's name, into a shared list.
class Recorder : public engine::Component {
public:
    std::vector<std::string>* log = nullptr;
    std::string tag;

protected:
    void Note(const char* what) {
        if (log) log->push_back(tag + what);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

inline std::shared_ptr<Recorder> AddRecorder(const std::shared_ptr<engine::GameObject>& go,
                                             std::vector<std::string>& log, std::string tag = "") {
    auto r = std::make_shared<Recorder>();
    r->log = &log;
    r->tag = std::move(tag);
    go->Attach(r);
    return r;
}

}  // namespace enginetest
