#include "ui/TextNumberChange.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Text.h"
#include "ui/UIKitHooks.h"

namespace ui {

void TextNumberChange::Awake() {
    if (auto go = gameObject()) textLabel_ = go->GetComponent<engine::Text>();
}

void TextNumberChange::Show() {
    if (!textLabel_) {
        if (auto go = gameObject()) textLabel_ = go->GetComponent<engine::Text>();
    }
    if (textLabel_) textLabel_->SetText(UseKMB ? UIKitHooks::Current().showPower(Begin) : std::to_string(Begin));
    if (auto go = gameObject()) go->SetName(std::to_string(Begin));
}

void TextNumberChange::Change(std::int64_t begin, std::int64_t end, bool use_kmb) {
    UseKMB = use_kmb;
    Show();
    if (begin == end) return;
    Changing = true;
    IsAdd = end >= begin;
    Begin = begin;
    End = end;
    // The distance as a single-precision float, divided into 30 steps of at least 1; the unsigned
    // difference cannot overflow for any two values.
    const std::uint64_t distance = IsAdd ? static_cast<std::uint64_t>(end) - static_cast<std::uint64_t>(begin)
                                         : static_cast<std::uint64_t>(begin) - static_cast<std::uint64_t>(end);
    const float step = std::trunc(static_cast<float>(distance) / 30.0f);
    Add_Once = step < 2.0f ? 1 : (step >= 9.2e18f ? INT64_MAX : static_cast<std::int64_t>(step));
}

void TextNumberChange::Update() {
    if (!Changing) return;
    time0 += engine::Time::deltaTime();
    if (time0 < 0.01f) return;
    time0 = 0.0f;
    // What is left, unsigned so that no pair of values overflows; a step past the end stops on it.
    const std::uint64_t left = IsAdd ? static_cast<std::uint64_t>(End) - static_cast<std::uint64_t>(Begin)
                                     : static_cast<std::uint64_t>(Begin) - static_cast<std::uint64_t>(End);
    if (left <= static_cast<std::uint64_t>(Add_Once)) {
        Begin = End;
    } else {
        Begin = IsAdd ? Begin + Add_Once : Begin - Add_Once;
    }
    Show();
    if (Begin == End) Changing = false;
}

}  // namespace ui
