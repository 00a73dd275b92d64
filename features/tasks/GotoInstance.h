#pragma once

#include <array>
#include <cstdint>
#include <memory>

namespace google::protobuf {
class Message;
}

namespace features {

// The goto of a chapter task: for tasks done in screens it starts the button guide at once; for
// the others it asks the game server where the target is (GoToTaskReq 5038) and keeps the answer
// (GoToTaskAck 5039) with the flags the map HUD and its locator read. Made on first use; a reset
// (StateRegistry) drops it. Init runs at every entry of the login scene and registers its
// handlers once. Main thread only.
class GotoInstance : public std::enable_shared_from_this<GotoInstance> {
public:
    using MessagePtr = std::shared_ptr<google::protobuf::Message>;

    // Task types done in screens: their button chains (Table_Guide_button_path ids, 0 for none), led
    // to at once without asking the server.
    struct ScreenChain {
        std::int32_t type;
        std::array<std::int32_t, 4> buttons;
    };
    static constexpr ScreenChain kScreenChains[] = {
        {101, {2007, 4001, 0, 0}},   {4102, {2004, 12001, 12002, 12001}}, {7403, {2009, 5002, 0, 0}},
        {7701, {2008, 17004, 0, 0}}, {8004, {2005, 6001, 7001, 7002}},    {8005, {2005, 6005, 6006, 6005}},
    };

    static GotoInstance& Instance();
    GotoInstance(const GotoInstance&) = delete;
    GotoInstance& operator=(const GotoInstance&) = delete;

    std::int32_t GotoTaskId = 0;
    bool AutoGoing = false;          // the own troop walks a path the server sent
    bool IsMoving = false;           // the joystick is held
    std::int64_t TargetSpriteId = 0;       // the object the troop is to deal with; 0 for none
    std::int64_t TargetSpriteId_Show = 0;  // the object the locator leads to; 0 hides it
    std::int32_t CityCfgId = 0;
    float TargetPosX = 0.0f;
    float TargetPosZ = 0.0f;
    bool AutoInteractive = false;    // the switch "task_auto_finish"
    bool ReadyToGoto = false;        // a goto started and its button guide not shown yet

    void Init();
    // Starts the goto of a Chapter_task row.
    void SendGoto(std::int32_t taskId);
    // Ends the goto.
    void Clear();
    // The player steers: the target to deal with and the server's walk are dropped; the locator stays.
    void JoystickMove();

    // Fills the global state's store initialiser and the guide and chapter-task stores' goto hooks.
    static void InstallHooks();

private:
    GotoInstance() = default;
    void OnGoToTaskAck(const MessagePtr& message);
};

}  // namespace features
