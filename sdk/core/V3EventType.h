#pragma once

#include <cstdint>

namespace sdk {

// Application life-cycle and mail events of the SDK's event table.
enum class V3EventType : std::int32_t {
    RefreshMail = 0,
    NewMailToGroup = 1,
    MailStatusChange = 2,
    GroupMemberLeave = 3,
    GroupMemberAdd = 4,
    SystemBufferText = 5,
    MailEnterMusRoom = 6,
    MailLeaveMusRoom = 7,
    OnApplicationPause = 8,
    OnApplicationQuit = 9,
    OnApplicationEnterForeground = 10,
    OnApplicationEnterBackground = 11,
};

const char* V3EventTypeName(V3EventType type);

}  // namespace sdk
