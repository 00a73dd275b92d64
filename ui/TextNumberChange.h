#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/Component.h"

namespace engine {
class Text;
}

namespace ui {

// Counts a number text from one value to another in about 30 ticks, at most one tick per frame and
// one per 0.01 s. The object's name follows the value shown, in plain digits, so that a caller can
// read it back as the start of its next count.
class TextNumberChange : public engine::Component {
public:
    TextNumberChange() = default;
    TextNumberChange(const TextNumberChange&) = default;

    bool UseKMB = true;
    bool Changing = false;
    bool IsAdd = false;
    std::int64_t Begin = 0;
    std::int64_t End = 0;
    std::int64_t Add_Once = 1;
    float time0 = 0.0f;

    // Shows the current value, then (unless begin equals end) counts from begin to end.
    void Change(std::int64_t begin, std::int64_t end, bool use_kmb);

protected:
    void Awake() override;
    void Update() override;

private:
    void Show();
    std::shared_ptr<engine::Text> textLabel_;
};

}  // namespace ui
