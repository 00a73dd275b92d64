/*
 * Gives each event type the name of its enumerator, which V3SDKManager::FireEvent puts in its log
 * line when nothing was registered for the type.
 */
#include "sdk/core/V3EventType.h"

namespace sdk {

const char* V3EventTypeName(V3EventType type) {
    // With no default case, a compiler can warn when a new enumerator has no name here.
    switch (type) {
        case V3EventType::RefreshMail: return "RefreshMail";
        case V3EventType::NewMailToGroup: return "NewMailToGroup";
        case V3EventType::MailStatusChange: return "MailStatusChange";
        case V3EventType::GroupMemberLeave: return "GroupMemberLeave";
        case V3EventType::GroupMemberAdd: return "GroupMemberAdd";
        case V3EventType::SystemBufferText: return "SystemBufferText";
        case V3EventType::MailEnterMusRoom: return "MailEnterMusRoom";
        case V3EventType::MailLeaveMusRoom: return "MailLeaveMusRoom";
        case V3EventType::OnApplicationPause: return "OnApplicationPause";
        case V3EventType::OnApplicationQuit: return "OnApplicationQuit";
        case V3EventType::OnApplicationEnterForeground: return "OnApplicationEnterForeground";
        case V3EventType::OnApplicationEnterBackground: return "OnApplicationEnterBackground";
    }
    // Reached when a number outside the enumeration, such as 12, was cast to V3EventType.
    return "Unknown";
}

}  // namespace sdk
