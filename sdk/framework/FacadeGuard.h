#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Debug.h"

namespace kmw {

// Calls a provider on behalf of a facade: a failure it raises stops at the facade. When the caller
// gave a callback, the failure is reported through it, unless the provider had called it already,
// so the caller hears of the operation once; otherwise it is written to the log.
class FacadeGuard {
public:
    // A callback that remembers whether it ran; the provider receives Wrap(), the guard the flag.
    template <class... Args>
    struct Once {
        std::function<void(Args...)> callback;
        std::shared_ptr<bool> called = std::make_shared<bool>(false);
        std::function<void(Args...)> Wrap() const {
            if (!callback) return nullptr;
            auto cb = callback;
            auto flag = called;
            return [cb, flag](Args... args) {
                if (*flag) return;
                *flag = true;
                cb(args...);
            };
        }
    };

    // Runs body; on failure calls onError(message) when given and not yet called, else logs.
    static void Run(const std::string& facade, const std::function<void()>& body,
                    const std::function<void(const std::string&)>& onError = nullptr,
                    const std::shared_ptr<bool>& called = nullptr) {
        std::string message;
        try {
            body();
            return;
        } catch (const std::exception& e) {
            message = e.what();
        } catch (...) {
            message = "unknown error";
        }
        if (onError && !(called && *called)) {
            if (called) *called = true;
            onError(message);
        } else {
            engine::Debug::LogError(facade + " provider error: " + message);
        }
    }
};

}  // namespace kmw
