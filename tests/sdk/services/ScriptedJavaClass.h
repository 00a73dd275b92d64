/*
 * Lets one object play both a Java class and a Java instance in tests: static and instance calls
 * meet in Call, static and instance reads in Get. A test fills the handler and field tables first,
 * hands the object to the code under test and then reads Calls for the order of method calls;
 * field reads are not recorded. The mutex covers the call record and the thread list, not the two
 * tables, so On and Field belong to the set-up before other threads call in.
 */
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/android/AndroidJavaObject.h"
#include "platform/android/AndroidJavaProxy.h"
#include "platform/android/JavaBridge.h"
#include "platform/android/JavaClassBackend.h"
#include "platform/android/JavaException.h"
#include "platform/android/JavaObjectBackend.h"

namespace sdktest {

// A scripted Java class or object: methods answer from handlers, fields from a table; every call is
// recorded. CallBackLater invokes a proxy's method from another thread after a delay, as the Java
// side of a phone does; Join waits for those threads.
class ScriptedJava : public android::JavaClassBackend, public android::JavaObjectBackend {
public:
    using Handler = std::function<android::JavaValue(const android::JavaArgs&)>;

    // Destroying a std::thread that is still joinable ends the program, so the callbacks are
    // waited for here.
    ~ScriptedJava() override { Join(); }

    void On(const std::string& method, Handler handler) { handlers_[method] = std::move(handler); }
    void Field(const std::string& name, android::JavaValue value) { fields_[name] = std::move(value); }

    android::JavaValue CallStatic(const std::string& method, const android::JavaArgs& args) override { return Call(method, args); }
    android::JavaValue GetStatic(const std::string& field) override { return Get(field); }
    android::JavaValue Call(const std::string& method, const android::JavaArgs& args) override {
        {
            std::lock_guard lock(mutex_);
            calls.push_back(method);
        }
        // The name is already recorded, so a call without a handler throws but still shows in
        // Calls. The handler runs outside the lock and may itself use Calls or CallBackLater.
        auto found = handlers_.find(method);
        if (found == handlers_.end()) throw android::JavaException("NoSuchMethodError: " + method);
        return found->second(args);
    }
    android::JavaValue Get(const std::string& field) override {
        auto found = fields_.find(field);
        if (found == fields_.end()) throw android::JavaException("NoSuchFieldError: " + field);
        return found->second;
    }

    void CallBackLater(std::shared_ptr<android::AndroidJavaProxy> proxy, std::string method, android::JavaArgs args,
                       int delayMs = 5) {
        std::lock_guard lock(mutex_);
        // The thread holds copies, and its share of the proxy keeps that alive through the delay.
        threads_.emplace_back([proxy, method, args, delayMs] {
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            proxy->Invoke(method, args);
        });
    }
    void Join() {
        // The threads are joined without the lock: a callback that comes back into Call needs the
        // mutex, and joining under it would deadlock.
        std::vector<std::thread> threads;
        {
            std::lock_guard lock(mutex_);
            threads.swap(threads_);
        }
        for (auto& t : threads) t.join();
    }
    std::vector<std::string> Calls() {
        std::lock_guard lock(mutex_);
        return calls;
    }

    // An object of the scripted kind, as a bridge value.
    static android::JavaValue Object(std::shared_ptr<ScriptedJava> java) {
        return std::make_shared<android::AndroidJavaObject>(std::move(java));
    }

private:
    std::map<std::string, Handler> handlers_;
    std::map<std::string, android::JavaValue> fields_;
    std::mutex mutex_;
    std::vector<std::string> calls;
    std::vector<std::thread> threads_;
};

}  // namespace sdktest
