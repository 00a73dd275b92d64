#pragma once

#include <cstdint>
#include <string>

namespace kmw {

// The base of every framework module: its place in the initialisation order (smaller first), its
// name in log lines, and the life-cycle operations that SDKMgr calls, all without effect here.
class SDKBase {
public:
    virtual ~SDKBase() = default;

    std::int32_t Order() const { return _Order; }
    const std::string& IdentifyID() const { return _IdentifyID; }

    virtual bool SDKBootstrap() { return true; }
    virtual void SDKInit() {}
    virtual void SDKUpdate() {}
    virtual void SDKRelease() {}
    virtual void SDKAppFocusChange(bool isFocus) { (void)isFocus; }
    virtual void SDKAppPauseChange(bool isPause) { (void)isPause; }

protected:
    std::int32_t _Order = 0;
    std::string _IdentifyID = "SDKBase";
};

}  // namespace kmw
