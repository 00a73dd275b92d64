#pragma once

#include "platform/engine/Component.h"

namespace kmw {

// The engine side of the framework registry: every frame it passes the frame to SDKMgr and runs the
// queued actions; pause changes of the application reach SDKMgr through it, and so do focus changes
// when the platform reports them (OnApplicationFocus). Main thread.
class SDKBehaviour : public engine::Component {
public:
    void OnApplicationFocus(bool hasFocus);
    void OnApplicationPause(bool paused);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    int pauseHandler_ = 0;
};

}  // namespace kmw
