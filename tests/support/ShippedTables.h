#pragma once

// Header-only and free of dependencies: the test programs and the table benchmark read it.
namespace testsupport {

// Every table of the task, item and city configuration that the pack ships (folders tables/task,
// tables/item and the city tables beside the kingdom ones), by class name.
inline constexpr const char* kTaskItemCityTables[] = {
    "Table_Guide", "Table_Guide_panel", "Table_Guide_button_path", "Table_Guide_red_point", "Table_Dialog",
    "Table_Choice", "Table_Dialog_type", "Table_Dialog_param", "Table_Choice_type", "Table_Chapter_task",
    "Table_Npc", "Table_Npc_task", "Table_Npc_task_type", "Table_Npc_action", "Table_Npc_type",
    "Table_Npc_action_type", "Table_Npc_action_target_type", "Table_Npc_status_type", "Table_Task",
    "Table_Task_type", "Table_Daily_task", "Table_Daily_task_reward", "Table_Item", "Table_Item_type",
    "Table_Item_function", "Table_Shop", "Table_Shop_type", "Table_Equip", "Table_Equip_position",
    "Table_Equip_quality", "Table_Equip_level", "Table_Equip_prefix", "Table_Equip_attacher",
    "Table_Forge_queue", "Table_Forge_goods", "Table_Gacha", "Table_Gacha_item", "Table_Book",
    "Table_Book_refresh", "Table_City", "Table_City_type", "Table_City_function", "Table_City_pos_offset",
    "Table_Building", "Table_Building_type", "Table_Building_button", "Table_Building_level",
    "Table_Building_init", "Table_Airdrop", "Table_Plant", "Table_Kingdom_member_level",
    "Table_Kingdom_permission", "Table_Officer", "Table_Robot", "Table_Robot_avatar", "Table_Robot_name"};

}  // namespace testsupport
