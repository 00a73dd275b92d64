#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace core {

// Guard against publishing an id again while that id is being delivered. It stays disabled
// until InitEventPublishFlag makes the flag array; while disabled nothing is ever flagged.
class EventRegister {
public:
    EventRegister() = default;

    // Ids the guard never reports as being delivered.
    static void AddIgnoreEvent(std::int32_t evt);
    // Enables the guard for ids 1 .. evtCount-1, every flag cleared.
    static void InitEventPublishFlag(std::int32_t evtCount);

    // Whether the guard is on at all.
    static bool IsGuardEnabled() noexcept { return m_EventPublishFlag.has_value(); }

    static bool IsEventPublished(std::int32_t evt) noexcept {
        if (!m_EventPublishFlag) [[likely]] return false;
        return IsFlagged(evt);
    }
    static void SetEventPublished(std::int32_t evt, bool bFlag) noexcept {
        if (!m_EventPublishFlag) [[likely]] return;
        StoreFlag(evt, bFlag);
    }

    // The note that goes with a refused publish.
    static std::string GetEventStr(std::int32_t evt);

    // Back to the disabled state (registered with the process state reset).
    static void Reset();

private:
    static bool IsIgnoreEvent(std::int32_t evt);
    static bool IsFlagged(std::int32_t evt) noexcept;
    static void StoreFlag(std::int32_t evt, bool bFlag) noexcept;
    static void RegisterReset();

    static inline std::unordered_map<std::string, std::int32_t> m_StrEnum;
    static inline std::optional<std::vector<bool>> m_EventPublishFlag;
    static inline std::vector<std::int32_t> m_IgnoreEventList;
};

}  // namespace core
