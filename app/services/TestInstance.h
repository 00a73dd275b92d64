#pragma once

namespace app {

// A process-wide object with no state and no operations besides its creation.
class TestInstance {
public:
    static TestInstance& Instance();

    TestInstance(const TestInstance&) = delete;
    TestInstance& operator=(const TestInstance&) = delete;

private:
    TestInstance() = default;
};

}  // namespace app
