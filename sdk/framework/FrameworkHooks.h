#pragma once

namespace kmw {

// The framework's start-up hooks: the game's boot runs them once before its first scene loads, so
// the four facade modules register with SDKMgr (and the Facebook sharing provider with its facade).
class FrameworkHooks {
public:
    static void RunStartupHooks();
};

}  // namespace kmw
