#include "core/EventRegister.h"

#include <algorithm>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/StateRegistry.h"

namespace core {

void EventRegister::RegisterReset() {
    static const bool registered = [] {
        platform::StateRegistry::Register("core.EventRegister", &EventRegister::Reset);
        return true;
    }();
    (void)registered;
}

void EventRegister::AddIgnoreEvent(std::int32_t evt) {
    RegisterReset();
    m_IgnoreEventList.push_back(evt);
}

void EventRegister::InitEventPublishFlag(std::int32_t evtCount) {
    if (evtCount < 0) throw platform::OverflowException();
    RegisterReset();
    m_EventPublishFlag.emplace(static_cast<std::size_t>(evtCount), false);
}

bool EventRegister::IsIgnoreEvent(std::int32_t evt) {
    return std::find(m_IgnoreEventList.begin(), m_IgnoreEventList.end(), evt) != m_IgnoreEventList.end();
}

bool EventRegister::IsFlagged(std::int32_t evt) noexcept {
    if (evt < 1 || IsIgnoreEvent(evt)) return false;
    const auto& flags = *m_EventPublishFlag;
    if (static_cast<std::size_t>(evt) >= flags.size()) return false;
    return flags[static_cast<std::size_t>(evt)];
}

void EventRegister::StoreFlag(std::int32_t evt, bool bFlag) noexcept {
    auto& flags = *m_EventPublishFlag;
    if (evt < 1 || static_cast<std::size_t>(evt) >= flags.size()) return;
    flags[static_cast<std::size_t>(evt)] = bFlag;
}

std::string EventRegister::GetEventStr(std::int32_t) {
    return "Event is published again while its own delivery runs.";
}

void EventRegister::Reset() {
    m_StrEnum.clear();
    m_EventPublishFlag.reset();
    m_IgnoreEventList.clear();
}

}  // namespace core
