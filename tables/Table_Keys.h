/*
 * Gives compile-time names to row ids of the config tables, so that calling code can write Tips_Ok
 * instead of a bare 0. A constant is meant as the key argument of tables::Table's Find, Get,
 * TryGet or Contains on its own table, not as the index of RowAt or KeyAt, which count stored
 * positions. The compiler does not compare these numbers with the decoded assets: a constant whose
 * row is absent shows up at run time, as null from Find or an exception from Get. Numbers repeat
 * between groups, so an id means something only together with its table.
 */
#pragma once

#include <cstdint>
#include <string_view>

namespace ExcelToProtobuf {

// Named row ids of the config tables: <table>_<row key with its first letter in upper case> = the row's
// map key. Constants only; never used as an object.
struct Table_Keys {
    // The constants are static and are read as Table_Keys::Name. Because a constructor is
    // declared, the struct is not an aggregate in C++20 either, so neither Table_Keys k; nor
    // Table_Keys{} compiles.
    Table_Keys() = delete;

    // Building_type
    static constexpr std::int32_t Building_type_Common = 1;
    // Building_type ids run from 1 to 12 without a gap and match City_function name for name, so
    // Forge is 7 in both. They still belong to two tables, and since both are plain int32 the
    // compiler will not notice if one is used for the other.
    static constexpr std::int32_t Building_type_Center = 2;
    static constexpr std::int32_t Building_type_Farmland = 3;
    static constexpr std::int32_t Building_type_Task = 4;
    static constexpr std::int32_t Building_type_Storage = 5;
    static constexpr std::int32_t Building_type_Military = 6;
    static constexpr std::int32_t Building_type_Forge = 7;
    static constexpr std::int32_t Building_type_Tavern = 8;
    static constexpr std::int32_t Building_type_School = 9;
    static constexpr std::int32_t Building_type_Fortress = 10;
    static constexpr std::int32_t Building_type_Shop = 11;
    // Wall is the highest id named in this group. A new name needs a number that the table's rows
    // really use, because the constant does not create a row.
    static constexpr std::int32_t Building_type_Wall = 12;

    // City_type
    static constexpr std::int32_t City_type_Village = 1;
    // The part after City_type_ is the row key with only its first letter raised, so the row key
    // big_city gives City_type_Big_city, not City_type_BigCity. Searching the table data for a
    // name therefore means lowering that one letter.
    static constexpr std::int32_t City_type_Town = 2;
    // The word City comes twice because the prefix is the table's name and the last part is the
    // row key city.
    static constexpr std::int32_t City_type_City = 3;
    static constexpr std::int32_t City_type_Big_city = 4;
    static constexpr std::int32_t City_type_Legend_city = 5;

    // City_function
    static constexpr std::int32_t City_function_Common = 1;
    // These twelve numbers equal those of Building_type. If a row is renumbered in one table, the
    // other group does not follow, since each constant is written out as its own literal.
    static constexpr std::int32_t City_function_Center = 2;
    static constexpr std::int32_t City_function_Farmland = 3;
    static constexpr std::int32_t City_function_Task = 4;
    static constexpr std::int32_t City_function_Storage = 5;
    static constexpr std::int32_t City_function_Military = 6;
    static constexpr std::int32_t City_function_Forge = 7;
    static constexpr std::int32_t City_function_Tavern = 8;
    static constexpr std::int32_t City_function_School = 9;
    // Fortress is 10 here and in Building_type, while Dialog_param, Item_function and others use
    // their own numbering. Equality of this pair is a property of the listed values, not something
    // the code enforces.
    static constexpr std::int32_t City_function_Fortress = 10;
    static constexpr std::int32_t City_function_Shop = 11;
    static constexpr std::int32_t City_function_Wall = 12;

    // Const
    static constexpr std::int32_t Const_Pub_daily_buff_ratio = 1;
    // A constant in this group is the id of a row, not the setting itself. Const_Pub_drink_base is
    // 2 because the row has key 2; what the row holds must be read from the decoded table after a
    // Find or Get.
    static constexpr std::int32_t Const_Pub_drink_base = 2;
    static constexpr std::int32_t Const_Hearsay_daily_limit = 3;
    // Using this name directly in arithmetic would compile and quietly work with 4, the row's key,
    // whatever the row contains.
    static constexpr std::int32_t Const_Battle_round_hp = 4;
    static constexpr std::int32_t Const_Battle_round_time = 5;
    static constexpr std::int32_t Const_Monster_refresh_distance_to_city = 6;
    static constexpr std::int32_t Const_Monster_nest_timeout = 7;
    static constexpr std::int32_t Const_Book_sell_ratio = 8;
    static constexpr std::int32_t Const_City_init_militia_num = 9;
    // The Pub rows are not together: they have ids 1 and 2 and then 10 to 13. A shared prefix in
    // Const does not promise a continuous range, so name the rows you need instead of looping
    // between two of them.
    static constexpr std::int32_t Const_Pub_free_fresh_day = 10;
    static constexpr std::int32_t Const_Pub_invite_character_num = 11;
    static constexpr std::int32_t Const_Pub_invite_refresh = 12;
    static constexpr std::int32_t Const_Pub_diamond_refresh_price = 13;
    static constexpr std::int32_t Const_Character_avatar_rand_num = 14;
    static constexpr std::int32_t Const_Character_name_rand_num = 15;
    // The Const ids named here run from 1 to 142 without a gap, which makes 143 the first number
    // with no name in this group.
    static constexpr std::int32_t Const_Bag_init_capacity = 16;
    static constexpr std::int32_t Const_Equip_base_durability = 17;
    static constexpr std::int32_t Const_Equip_base_price = 18;
    static constexpr std::int32_t Const_Player_init_city_task = 19;
    // Reads like a limit of 20 but is the key of a row. The same holds for the other names here
    // that end in limit, ratio, time or num.
    static constexpr std::int32_t Const_Battle_time_out_limit = 20;
    static constexpr std::int32_t Const_Player_per_energy_recover = 21;
    // Player_init rows take ids 22 to 31, but Const_Player_init_city_task is 19, apart from the
    // rest. A loop from 22 to 31 would miss it.
    static constexpr std::int32_t Const_Player_init_bgm = 22;
    static constexpr std::int32_t Const_Player_init_guide = 23;
    static constexpr std::int32_t Const_Player_init_born_offset = 24;
    static constexpr std::int32_t Const_Player_init_character = 25;
    static constexpr std::int32_t Const_Player_init_energy_limit = 26;
    static constexpr std::int32_t Const_Player_init_energy_value = 27;
    static constexpr std::int32_t Const_Player_init_item = 28;
    static constexpr std::int32_t Const_Player_init_soldier = 29;
    static constexpr std::int32_t Const_Player_init_speed = 30;
    static constexpr std::int32_t Const_Player_init_zoom = 31;
    // The Player rows without init in their name start a run here, from 32 to 44. More of them
    // come later, at 91, 96 to 98 and 107, and Const_Player_per_energy_recover stands earlier at
    // 21.
    static constexpr std::int32_t Const_Player_battle_distance = 32;
    static constexpr std::int32_t Const_Player_collect_distance = 33;
    static constexpr std::int32_t Const_Player_collect_target_param = 34;
    static constexpr std::int32_t Const_Player_serach_distance = 35;
    static constexpr std::int32_t Const_Player_fog_view_distance = 36;
    static constexpr std::int32_t Const_Player_assit_serach_distance = 37;
    static constexpr std::int32_t Const_Player_moveable_target_radius = 38;
    static constexpr std::int32_t Const_Player_city_target_radius = 39;
    static constexpr std::int32_t Const_Player_energy_cost_by_collect = 40;
    static constexpr std::int32_t Const_Player_per_energy_cost_get_player_exp = 41;
    static constexpr std::int32_t Const_Player_per_energy_value = 42;
    static constexpr std::int32_t Const_Player_per_energy_value_return_ratio = 43;
    static constexpr std::int32_t Const_Player_protect_level = 44;
    // The battle rows fall into three places: 4 and 5, then 20, then 45 to 51. The last run holds
    // separate rows for pve and pvp injuries and for pvp and robot plunder.
    static constexpr std::int32_t Const_Battle_damage_ratio = 45;
    static constexpr std::int32_t Const_Battle_damage_round_ratio = 46;
    static constexpr std::int32_t Const_Battle_damage_counter_ratio = 47;
    static constexpr std::int32_t Const_Battle_injure_ratio_pve = 48;
    // The pvp row directly follows the pve one at 48. Swapping the two would raise no error, as
    // both are valid Const keys.
    static constexpr std::int32_t Const_Battle_injure_ratio_pvp = 49;
    static constexpr std::int32_t Const_Battle_plunder_ratio_pvp = 50;
    static constexpr std::int32_t Const_Battle_plunder_ratio_robot = 51;
    // Character rows continue here from 52 to 55, while the two avatar and name rows are at 14 and
    // 15.
    static constexpr std::int32_t Const_Character_age_base = 52;
    static constexpr std::int32_t Const_Character_age_limit_lower = 53;
    static constexpr std::int32_t Const_Character_age_limit_upper = 54;
    static constexpr std::int32_t Const_Character_attribute_random = 55;
    // City wall rows are 56 to 58; Const_City_init_militia_num stands alone at 9.
    static constexpr std::int32_t Const_City_wall_recovery_ratio = 56;
    static constexpr std::int32_t Const_City_wall_recovery_speed = 57;
    static constexpr std::int32_t Const_City_wall_base_damage = 58;
    static constexpr std::int32_t Const_Equip_sell_ratio = 59;
    // Only two Kingdom rows are here, 60 and 61. The war and peace rows of the same prefix come
    // much later, at 110 to 118.
    static constexpr std::int32_t Const_Kingdom_member_accept_invite_param = 60;
    static constexpr std::int32_t Const_Kingdom_member_init_influence = 61;
    // Legion rows fill 62 to 70 in three steps: forming (62 to 64), joining (65 and 66) and
    // uniting (67 to 70).
    static constexpr std::int32_t Const_Legion_form_cost_base = 62;
    static constexpr std::int32_t Const_Legion_form_cost_param = 63;
    static constexpr std::int32_t Const_Legion_form_player_num_limit = 64;
    static constexpr std::int32_t Const_Legion_join_reaction_time_limit = 65;
    static constexpr std::int32_t Const_Legion_join_recall_time_limit = 66;
    static constexpr std::int32_t Const_Legion_unite_add_base = 67;
    static constexpr std::int32_t Const_Legion_unite_cost_base = 68;
    static constexpr std::int32_t Const_Legion_unite_cost_limit = 69;
    static constexpr std::int32_t Const_Legion_unite_cost_per_person = 70;
    static constexpr std::int32_t Const_Plant_harvest_time_speed_cost = 71;
    static constexpr std::int32_t Const_Recruit_hero_item_id = 72;
    static constexpr std::int32_t Const_Recruit_soldier_add_num = 73;
    static constexpr std::int32_t Const_Recruit_soldier_base = 74;
    static constexpr std::int32_t Const_Recruit_soldier_refresh_price_base = 75;
    // Robot rows run from 76 to 80. The arena's own robot rows have the prefix Const_Arena_robot
    // and sit at 128 to 133, so a search for Const_Robot does not find them.
    static constexpr std::int32_t Const_Robot_player_init_speed = 76;
    static constexpr std::int32_t Const_Robot_supply_soldier_base = 77;
    static constexpr std::int32_t Const_Robot_supply_soldier_ratio = 78;
    static constexpr std::int32_t Const_Robot_move_speed_ratio = 79;
    static constexpr std::int32_t Const_Robot_dialog_move_speed_ratio = 80;
    static constexpr std::int32_t Const_Shop_goods_refresh_time = 81;
    static constexpr std::int32_t Const_Shop_sell_ratio = 82;
    static constexpr std::int32_t Const_Storage_capcity_bar_show_time = 83;
    // Storage_init_capacity is 84 and Const_Bag_init_capacity is 16: two separate rows, although
    // the names follow the same pattern.
    static constexpr std::int32_t Const_Storage_init_capacity = 84;
    static constexpr std::int32_t Const_Task_refresh_num = 85;
    static constexpr std::int32_t Const_Task_refresh_price = 86;
    static constexpr std::int32_t Const_Task_refresh_require = 87;
    static constexpr std::int32_t Const_Troop_base_soldier_num = 88;
    static constexpr std::int32_t Const_Troop_base_soldier_recover_combat = 89;
    static constexpr std::int32_t Const_Troop_vice_commander_soldier_param = 90;
    // From this row on the prefixes change often: 91 is Player, 92 Transform, 93 Fog, 94 and 95
    // First_time, and 96 to 98 Player again. Look a row up by its full name here, not by its
    // neighbours.
    static constexpr std::int32_t Const_Player_join_country_reward = 91;
    static constexpr std::int32_t Const_Transform_hero_exp_item = 92;
    static constexpr std::int32_t Const_Fog_height = 93;
    static constexpr std::int32_t Const_First_time_recruit_hero = 94;
    static constexpr std::int32_t Const_First_time_fore_equip = 95;
    static constexpr std::int32_t Const_Player_name_pattern = 96;
    static constexpr std::int32_t Const_Player_name_length = 97;
    static constexpr std::int32_t Const_Player_name_change_time_limit = 98;
    // Captive rows take 99 to 106, with catching first (99 to 101) and running after it (102 to
    // 106). Const_Captive_chase_npc_cost_gold is apart from them at 109.
    static constexpr std::int32_t Const_Captive_catch_base_ratio = 99;
    static constexpr std::int32_t Const_Captive_catch_num_ratio = 100;
    static constexpr std::int32_t Const_Captive_catch_num_limit = 101;
    static constexpr std::int32_t Const_Captive_run_base_ratio = 102;
    static constexpr std::int32_t Const_Captive_run_add_ratio = 103;
    static constexpr std::int32_t Const_Captive_run_base_time = 104;
    static constexpr std::int32_t Const_Captive_run_add_time = 105;
    static constexpr std::int32_t Const_Captive_run_judge_time = 106;
    static constexpr std::int32_t Const_Player_level_unlock_npc_task = 107;
    static constexpr std::int32_t Const_Npc_task_saved_time_limt = 108;
    static constexpr std::int32_t Const_Captive_chase_npc_cost_gold = 109;
    // The kingdom war rows run from 110 to 118: launching a war at 110 to 114, accepting its end
    // at 115 to 117, and occupying a city at 118.
    static constexpr std::int32_t Const_Kingdom_launch_war_num_limit = 110;
    static constexpr std::int32_t Const_Kingdom_launch_war_ratio = 111;
    static constexpr std::int32_t Const_Kingdom_launch_war_server_time_limit = 112;
    static constexpr std::int32_t Const_Kingdom_launch_war_both_cold_time = 113;
    static constexpr std::int32_t Const_Kingdom_launch_war_duration_time = 114;
    static constexpr std::int32_t Const_Kingdom_accept_stop_war_ratio = 115;
    static constexpr std::int32_t Const_Kingdom_accept_stop_war_time_ratio = 116;
    static constexpr std::int32_t Const_Kingdom_accept_stop_war_react_time = 117;
    static constexpr std::int32_t Const_Kingdom_occupy_city_gain_gold_ratio = 118;
    // Arena rows are one unbroken run from 119 to 137. Several have a namesake outside the run,
    // such as Const_Arena_robot_battle_flee_chance beside the general battle rows, so keep the
    // Arena part of the name when copying code.
    static constexpr std::int32_t Const_Arena_zone_init_range_radius = 119;
    static constexpr std::int32_t Const_Arena_zone_round_reduce_radius = 120;
    static constexpr std::int32_t Const_Arena_zone_round_reduce_speed = 121;
    static constexpr std::int32_t Const_Arena_zone_round_soldier_num = 122;
    static constexpr std::int32_t Const_Arena_fog_damage_ratio = 123;
    static constexpr std::int32_t Const_Arena_collect_time = 124;
    static constexpr std::int32_t Const_Arena_rank_reward_ratio = 125;
    static constexpr std::int32_t Const_Arena_rank_score_ratio = 126;
    static constexpr std::int32_t Const_Arena_energy_cost = 127;
    static constexpr std::int32_t Const_Arena_robot_search_soldier_range = 128;
    static constexpr std::int32_t Const_Arena_robot_search_enemy_range = 129;
    // The 01 and 02 at the end are part of two separate row names, with ids 130 and 131. The
    // suffix has no numeric link to the id.
    static constexpr std::int32_t Const_Arena_robot_launch_battle_hp_ratio_01 = 130;
    static constexpr std::int32_t Const_Arena_robot_launch_battle_hp_ratio_02 = 131;
    static constexpr std::int32_t Const_Arena_robot_battle_flee_hp_ratio = 132;
    static constexpr std::int32_t Const_Arena_robot_battle_flee_chance = 133;
    static constexpr std::int32_t Const_Arena_battle_round_damage_add = 134;
    static constexpr std::int32_t Const_Arena_player_speed = 135;
    static constexpr std::int32_t Const_Arena_player_move_speed_ratio = 136;
    static constexpr std::int32_t Const_Arena_npc_move_speed_ratio = 137;
    // Auto_afk rows close the group at 138 to 142; the last two are the min and max of one range,
    // in that order.
    static constexpr std::int32_t Const_Auto_afk_cost_diamond = 138;
    static constexpr std::int32_t Const_Auto_afk_move_check_time = 139;
    static constexpr std::int32_t Const_Auto_afk_duration_time = 140;
    static constexpr std::int32_t Const_Auto_afk_create_monter_min_range = 141;
    static constexpr std::int32_t Const_Auto_afk_create_monter_max_range = 142;

    // Dialog_type
    static constexpr std::int32_t Dialog_type_Story = 1;
    // Dialog_type ids run from 1 to 5. Dialog_type_Arena is 4, whereas Choice_type_Arnea further
    // down is 8, so the two groups do not share a numbering.
    static constexpr std::int32_t Dialog_type_Start = 2;
    static constexpr std::int32_t Dialog_type_Npc_bubble = 3;
    static constexpr std::int32_t Dialog_type_Arena = 4;
    static constexpr std::int32_t Dialog_type_Guide = 5;

    // Choice_type
    static constexpr std::int32_t Choice_type_Normal = 1;
    // Choice_type ids run from 1 to 9. The four task choices are 2 to 5, in the order search,
    // claim, list, finish.
    static constexpr std::int32_t Choice_type_Search_task = 2;
    static constexpr std::int32_t Choice_type_Claim_task = 3;
    static constexpr std::int32_t Choice_type_List_task = 4;
    static constexpr std::int32_t Choice_type_Finish_task = 5;
    static constexpr std::int32_t Choice_type_Find_target = 6;
    static constexpr std::int32_t Choice_type_Battle = 7;
    static constexpr std::int32_t Choice_type_Arnea = 8;
    static constexpr std::int32_t Choice_type_Surrender = 9;

    // Dialog_param
    static constexpr std::int32_t Dialog_param_Player_name = 101;
    // The hundreds digit groups the parameters: 1 for Player, 2 for Npc, 3 for Item, 4 for City
    // and 5 for Task, counting from 01 inside each block. So City_name at 402 is the second City
    // entry, and the next free Npc number after 205 is 206.
    static constexpr std::int32_t Dialog_param_Npc_name = 201;
    static constexpr std::int32_t Dialog_param_Npc_action = 202;
    static constexpr std::int32_t Dialog_param_Npc_location = 203;
    static constexpr std::int32_t Dialog_param_Npc_near_city = 204;
    static constexpr std::int32_t Dialog_param_Npc_captive_name = 205;
    // Because of the blocks, the ids have wide gaps, here from 205 to 301. They cannot serve as
    // offsets into an array of rows: Find(301) asks for the key, while RowAt(301) asks for the
    // 302nd row.
    static constexpr std::int32_t Dialog_param_Item_num = 301;
    static constexpr std::int32_t Dialog_param_Item_name = 302;
    static constexpr std::int32_t Dialog_param_Item_price = 303;
    static constexpr std::int32_t Dialog_param_City_location = 401;
    static constexpr std::int32_t Dialog_param_City_name = 402;
    static constexpr std::int32_t Dialog_param_City_home = 403;
    static constexpr std::int32_t Dialog_param_City_capital = 404;
    static constexpr std::int32_t Dialog_param_City_special_good = 405;
    static constexpr std::int32_t Dialog_param_Task_reward = 501;
    static constexpr std::int32_t Dialog_param_Task_name = 502;

    // Equip_quality
    static constexpr std::int32_t Equip_quality_Normal = 1;
    // Equip_quality and Hero_quality list the same five names with the same numbers, 1 for Normal
    // up to 5 for Epic, but as keys of two tables.
    static constexpr std::int32_t Equip_quality_Good = 2;
    static constexpr std::int32_t Equip_quality_Excellent = 3;
    static constexpr std::int32_t Equip_quality_Perfect = 4;
    static constexpr std::int32_t Equip_quality_Epic = 5;

    // Gacha
    static constexpr std::int32_t Gacha_Legend_hero = 1;
    // The order runs the other way from the quality groups: Legend_hero is 1 and Common is 4,
    // while Hero_quality starts with Normal at 1 and has Epic at 5. Comparing a Gacha id with a
    // quality id by size gives a wrong result.
    static constexpr std::int32_t Gacha_Epic_hero = 2;
    static constexpr std::int32_t Gacha_Hero = 3;
    static constexpr std::int32_t Gacha_Common = 4;

    // Hero_quality
    static constexpr std::int32_t Hero_quality_Normal = 1;
    // A higher number stands for a later name in this list. Epic is 5 here but 2 in Gacha, so an
    // id must not be carried from one to the other.
    static constexpr std::int32_t Hero_quality_Good = 2;
    static constexpr std::int32_t Hero_quality_Excellent = 3;
    static constexpr std::int32_t Hero_quality_Perfect = 4;
    static constexpr std::int32_t Hero_quality_Epic = 5;

    // Hero_value_type
    static constexpr std::int32_t Hero_value_type_Influence = 1;
    // Power is 2 in this group, while the Property table has its own rows for hero power, 2003 and
    // 2008. Use the constant of the table that is being read.
    static constexpr std::int32_t Hero_value_type_Power = 2;
    static constexpr std::int32_t Hero_value_type_Wisdom = 3;
    static constexpr std::int32_t Hero_value_type_Charm = 4;

    // Hero_type
    static constexpr std::int32_t Hero_type_Infantry = 1;
    // Hero_type has the same four names and numbers as Soldier_type: Infantry 1, Cavalry 2, Archer
    // 3 and Mage 4. Officer does not keep this order for its commanders.
    static constexpr std::int32_t Hero_type_Cavalry = 2;
    static constexpr std::int32_t Hero_type_Archer = 3;
    static constexpr std::int32_t Hero_type_Mage = 4;

    // Item
    static constexpr std::int32_t Item_Diamond = 1;
    // These are single rows of the Item table. Item_type and Item_function below are separate
    // tables whose names also begin with Item_, so the section comment, not the first word, tells
    // which table a constant belongs to.
    static constexpr std::int32_t Item_Relation = 2;
    static constexpr std::int32_t Item_Prosperity = 3;
    // Influence is item 4 here, but Hero_value_type_Influence is 1.
    static constexpr std::int32_t Item_Influence = 4;
    static constexpr std::int32_t Item_Coin = 5;
    static constexpr std::int32_t Item_Energy = 6;
    // The three experience items follow one another as player 7, hero 8 and soldier 9.
    static constexpr std::int32_t Item_Player_exp = 7;
    static constexpr std::int32_t Item_Hero_exp = 8;
    static constexpr std::int32_t Item_Soldier_exp = 9;

    // Item_type
    static constexpr std::int32_t Item_type_Equip = 2;
    // The constants are not in numeric order: Equip, with 2, is declared before Plant, with 1. Do
    // not take an id from a constant's place in the list.
    static constexpr std::int32_t Item_type_Plant = 1;
    static constexpr std::int32_t Item_type_Knowledge = 3;
    static constexpr std::int32_t Item_type_Supply = 4;
    static constexpr std::int32_t Item_type_Character = 5;
    static constexpr std::int32_t Item_type_Hero = 6;
    static constexpr std::int32_t Item_type_Soldier = 7;
    // The ids jump from 7 to 10, so 8 and 9 have no name in this group. Code that counts from 1 to
    // 12 must expect Find to return null for keys without a row.
    static constexpr std::int32_t Item_type_Currency = 10;
    static constexpr std::int32_t Item_type_Display = 11;
    static constexpr std::int32_t Item_type_Special = 12;

    // Item_function
    static constexpr std::int32_t Item_function_Seeds = 11;
    // The ids fall into tens: 11 to 13, 21 to 26, 41 to 43 and 51, with none in the thirties.
    // Seeds and Gains have the numbers 11 and 12, which in Item_type are Display and Special, so
    // swapping the two groups finds a wrong row instead of failing.
    static constexpr std::int32_t Item_function_Gains = 12;
    static constexpr std::int32_t Item_function_Book = 13;
    // The six names from Head to Ring fill 21 to 26 without a gap, and the ids before and after
    // them belong to other blocks.
    static constexpr std::int32_t Item_function_Head = 21;
    static constexpr std::int32_t Item_function_Amulet = 22;
    static constexpr std::int32_t Item_function_Weapon = 23;
    static constexpr std::int32_t Item_function_Chest = 24;
    static constexpr std::int32_t Item_function_Leg = 25;
    static constexpr std::int32_t Item_function_Ring = 26;
    // The three rows from 41 form the next block. Hero_exp_book is 42 here, while the item
    // Item_Hero_exp is 8 in the Item table.
    static constexpr std::int32_t Item_function_Player_energy_potion = 41;
    static constexpr std::int32_t Item_function_Hero_exp_book = 42;
    static constexpr std::int32_t Item_function_Hero_recruit_card = 43;
    static constexpr std::int32_t Item_function_Hero_soul = 51;

    // Kingdom_member_level
    static constexpr std::int32_t Kingdom_member_level_R1 = 1;
    // The digit in the name equals the id, so R2 is 2 and R5 is 5.
    static constexpr std::int32_t Kingdom_member_level_R2 = 2;
    static constexpr std::int32_t Kingdom_member_level_R3 = 3;
    static constexpr std::int32_t Kingdom_member_level_R4 = 4;
    static constexpr std::int32_t Kingdom_member_level_R5 = 5;

    // Kingdom_permission
    static constexpr std::int32_t Kingdom_permission_Disband_kingdom = 1;
    // Permissions are separate rows, not bits: Quit_kingdom is 3, which would be the same as 1 |
    // 2. Combining them with a bitwise or would turn two permissions into a third.
    static constexpr std::int32_t Kingdom_permission_Announce_apolicy = 2;
    static constexpr std::int32_t Kingdom_permission_Quit_kingdom = 3;
    static constexpr std::int32_t Kingdom_permission_Expulsion_kingdom_member = 4;
    static constexpr std::int32_t Kingdom_permission_Transfer_leader = 5;
    static constexpr std::int32_t Kingdom_permission_Impeachment_leader = 6;
    static constexpr std::int32_t Kingdom_permission_Kingdom_setting = 7;
    // The id goes from 7 to 9, and 8 has no name here.
    static constexpr std::int32_t Kingdom_permission_Appointed_official = 9;

    // Local_color
    static constexpr std::int32_t Local_color_White_01 = 1;
    // The number at the end counts shades within one colour and is not the id. White_02 happens to
    // be 2, but Green_01 is 4 and Blue_01 is 7.
    static constexpr std::int32_t Local_color_White_02 = 2;
    static constexpr std::int32_t Local_color_White_03 = 3;
    static constexpr std::int32_t Local_color_Green_01 = 4;
    static constexpr std::int32_t Local_color_Green_02 = 5;
    static constexpr std::int32_t Local_color_Green_03 = 6;
    // Blue, Purple, Orange and Gold have two shades each, while White, Green and Red have three,
    // so no fixed step leads from one colour to the next.
    static constexpr std::int32_t Local_color_Blue_01 = 7;
    static constexpr std::int32_t Local_color_Blue_02 = 8;
    static constexpr std::int32_t Local_color_Purple_01 = 9;
    static constexpr std::int32_t Local_color_Purple_02 = 10;
    static constexpr std::int32_t Local_color_Orange_01 = 11;
    static constexpr std::int32_t Local_color_Orange_02 = 12;
    static constexpr std::int32_t Local_color_Gold_01 = 13;
    static constexpr std::int32_t Local_color_Gold_02 = 14;
    static constexpr std::int32_t Local_color_Red_01 = 15;
    static constexpr std::int32_t Local_color_Red_02 = 16;
    static constexpr std::int32_t Local_color_Red_03 = 17;
    // The two Number rows have no shade suffix and stand between Red_03 at 17 and Player_01 at 20.
    static constexpr std::int32_t Local_color_Number_up = 18;
    static constexpr std::int32_t Local_color_Number_down = 19;
    // For the four Player colours the id is 19 plus the suffix: Player_04 is 19 + 4 = 23.
    static constexpr std::int32_t Local_color_Player_01 = 20;
    static constexpr std::int32_t Local_color_Player_02 = 21;
    static constexpr std::int32_t Local_color_Player_03 = 22;
    static constexpr std::int32_t Local_color_Player_04 = 23;

    // Language
    static constexpr std::string_view Language_Zh = "zh";
    // This group alone uses text keys. For a string-keyed table, tables::Table takes a
    // std::string_view, so the constant is passed as it is; on an int32-keyed one it would not
    // compile. Keys are compared byte by byte, so EN does not find en. The views point at string
    // literals and stay valid for the whole run.
    static constexpr std::string_view Language_En = "en";
    static constexpr std::string_view Language_Fr = "fr";
    static constexpr std::string_view Language_De = "de";

    // Mail
    static constexpr std::int32_t Mail_Welcome = 1000001;
    // Mail ids have seven digits and still fit in an int32. They are far too sparse to loop over,
    // so rows are reached by name or by walking Rows().
    static constexpr std::int32_t Mail_Battlesuccess = 1020003;
    static constexpr std::int32_t Mail_Battlefail = 1020004;
    // Declared last but smaller than the two before it: 1010005 comes before 1020003 in numeric
    // order.
    static constexpr std::int32_t Mail_Ocuppy = 1010005;

    // Mail_group
    static constexpr std::int32_t Mail_group_Save = 99;
    // Save, the first constant of this group, is 99, and the rest are 1 to 3. A loop over 1 to 3
    // leaves Save out, and taking the first constant as the lowest id is wrong.
    static constexpr std::int32_t Mail_group_Person = 1;
    static constexpr std::int32_t Mail_group_Kingdom = 2;
    static constexpr std::int32_t Mail_group_System = 3;

    // Map_unit_type
    static constexpr std::int32_t Map_unit_type_Troop = 2001;
    // Each id is a thousand above the one before, from Troop at 2001 to Chest at 6001. Some of
    // these numbers also occur elsewhere: 3001 is Property_Soldier_combat, and 2001 is both
    // Npc_action_type_Focus_on and Task_type_Get_soldier.
    static constexpr std::int32_t Map_unit_type_Legion = 3001;
    static constexpr std::int32_t Map_unit_type_City = 4001;
    static constexpr std::int32_t Map_unit_type_Monster = 5001;
    static constexpr std::int32_t Map_unit_type_Chest = 6001;

    // Map_unit_relation_type
    static constexpr std::int32_t Map_unit_relation_type_All = 1;
    // All is an ordinary row with id 1, not a mask that covers the others. Code that wants it to
    // match every relation has to test for it separately.
    static constexpr std::int32_t Map_unit_relation_type_Player = 2;
    static constexpr std::int32_t Map_unit_relation_type_Union = 3;
    // Enemy is 4 here and 5 in Target_priority, and Player is 2 here and 1 there.
    static constexpr std::int32_t Map_unit_relation_type_Enemy = 4;
    static constexpr std::int32_t Map_unit_relation_type_Self = 5;
    static constexpr std::int32_t Map_unit_relation_type_Hide = 6;

    // Npc_task_type
    static constexpr std::int32_t Npc_task_type_Help_find_item = 1;
    // The four Npc tasks are numbered 1 to 4 on their own and have no link to the four-digit ids
    // of Task_type.
    static constexpr std::int32_t Npc_task_type_Help_find_captive = 2;
    static constexpr std::int32_t Npc_task_type_Help_train_soldier = 3;
    static constexpr std::int32_t Npc_task_type_Help_kill_monster = 4;

    // Npc_type
    static constexpr std::int32_t Npc_type_Lord = 1;
    // Npc_type ids run from 1 to 6. Captive is 5 and Story 6, while Dialog_type_Story is 1.
    static constexpr std::int32_t Npc_type_Villager = 2;
    static constexpr std::int32_t Npc_type_King = 3;
    static constexpr std::int32_t Npc_type_Vagrant = 4;
    static constexpr std::int32_t Npc_type_Captive = 5;
    static constexpr std::int32_t Npc_type_Story = 6;

    // Npc_action_type
    static constexpr std::int32_t Npc_action_type_Think = 1001;
    // The actions come in two blocks, 1001 to 1010 and 2001 to 2002. A range check for the first
    // block must stop at 1010.
    static constexpr std::int32_t Npc_action_type_City_rest = 1002;
    static constexpr std::int32_t Npc_action_type_Hang_out = 1003;
    static constexpr std::int32_t Npc_action_type_Show_off = 1004;
    static constexpr std::int32_t Npc_action_type_March_together = 1005;
    static constexpr std::int32_t Npc_action_type_Recruit_soldiers = 1006;
    static constexpr std::int32_t Npc_action_type_Move_house = 1007;
    static constexpr std::int32_t Npc_action_type_Army_group = 1008;
    static constexpr std::int32_t Npc_action_type_Submit_goods = 1009;
    static constexpr std::int32_t Npc_action_type_Catch_captive = 1010;
    // The second block starts here, 991 above Catch_captive, so adding 1 to the last id of the
    // first block does not lead to it.
    static constexpr std::int32_t Npc_action_type_Focus_on = 2001;
    static constexpr std::int32_t Npc_action_type_Launch_battle = 2002;

    // Npc_action_target_type
    static constexpr std::int32_t Npc_action_target_type_Main_target = 1;
    // Only two target kinds are named, 1 for the main and 2 for the second.
    static constexpr std::int32_t Npc_action_target_type_Second_target = 2;

    // Officer
    static constexpr std::int32_t Officer_Village_head = 1;
    // Officer ids run from 1 to 8, with the four commanders at 5 to 8.
    static constexpr std::int32_t Officer_Governor = 2;
    static constexpr std::int32_t Officer_Farmer = 3;
    static constexpr std::int32_t Officer_Chief = 4;
    static constexpr std::int32_t Officer_Infantry_commander = 5;
    // The commanders go Infantry, Archer, Cavalry, Mage, while Soldier_type goes Infantry,
    // Cavalry, Archer, Mage. Adding 4 to a soldier type therefore fails in the middle: Cavalry is
    // 2, and 2 + 4 = 6 is the Archer commander. Map the types by name.
    static constexpr std::int32_t Officer_Archer_commander = 6;
    static constexpr std::int32_t Officer_Cavalry_commander = 7;
    static constexpr std::int32_t Officer_Mage_commander = 8;

    // Property
    static constexpr std::int32_t Property_Hero_combat = 2000;
    // The ids go from 2000 to 2002, with no name for 2001.
    static constexpr std::int32_t Property_Hero_all_value = 2002;
    static constexpr std::int32_t Property_Hero_power_value = 2003;
    static constexpr std::int32_t Property_Hero_riding_value = 2004;
    static constexpr std::int32_t Property_Hero_archery_value = 2005;
    static constexpr std::int32_t Property_Hero_wisdom_value = 2006;
    // Each pct row is 5 above its value row: all 2002 and 2007, power 2003 and 2008, riding 2004
    // and 2009, archery 2005 and 2010, wisdom 2006 and 2011. Inserting a row between them would
    // break any code that uses this step.
    static constexpr std::int32_t Property_Hero_all_pct = 2007;
    static constexpr std::int32_t Property_Hero_power_pct = 2008;
    static constexpr std::int32_t Property_Hero_riding_pct = 2009;
    static constexpr std::int32_t Property_Hero_archery_pct = 2010;
    static constexpr std::int32_t Property_Hero_wisdom_pct = 2011;
    static constexpr std::int32_t Property_Soldier_combat = 3001;
    // The row for all soldiers comes first, and the four kinds follow in Soldier_type order, so
    // 3002 plus the type gives the row: Archer is 3, and 3002 + 3 = 3005.
    static constexpr std::int32_t Property_Troop_all_soldier_combat_pct = 3002;
    static constexpr std::int32_t Property_Troop_infantry_soldier_combat_pct = 3003;
    static constexpr std::int32_t Property_Troop_cavalry_soldier_combat_pct = 3004;
    static constexpr std::int32_t Property_Troop_archer_soldier_combat_pct = 3005;
    static constexpr std::int32_t Property_Troop_mage_soldier_combat_pct = 3006;

    // Property_scope
    static constexpr std::int32_t Property_scope_Hero = 1;
    // Scope ids are 1 and 2. They are keys of their own table and cannot be worked out from a
    // Property id by its thousands digit, which is 2 for the Hero rows and 3 for the Troop rows.
    static constexpr std::int32_t Property_scope_Troop = 2;

    // Shop_type
    static constexpr std::int32_t Shop_type_Item = 1;
    // Equip is 2 here and in Item_type, but that does not carry on: Special is 3 here and 12
    // there.
    static constexpr std::int32_t Shop_type_Equip = 2;
    static constexpr std::int32_t Shop_type_Special = 3;

    // Soldier_series
    static constexpr std::int32_t Soldier_series_Milita_01 = 1;
    // The two series below 100 are simply numbered 1 and 2, although both names end in 01. The
    // rule used by the series from 101 upwards does not apply to them.
    static constexpr std::int32_t Soldier_series_Thief_01 = 2;
    static constexpr std::int32_t Soldier_series_Infantry_01 = 101;
    // From 101 on, the id is the Soldier_type times 100 plus the suffix. Infantry is type 1, so
    // Infantry_02 is 1 * 100 + 2 = 102.
    static constexpr std::int32_t Soldier_series_Infantry_02 = 102;
    static constexpr std::int32_t Soldier_series_Infantry_03 = 103;
    static constexpr std::int32_t Soldier_series_Infantry_04 = 104;
    static constexpr std::int32_t Soldier_series_Infantry_05 = 105;
    // Cavalry is type 2, so its five series are 201 to 205. The step from 105 to 201 means a
    // series cannot be reached by adding 1 past the fifth.
    static constexpr std::int32_t Soldier_series_Cavalry_01 = 201;
    static constexpr std::int32_t Soldier_series_Cavalry_02 = 202;
    static constexpr std::int32_t Soldier_series_Cavalry_03 = 203;
    static constexpr std::int32_t Soldier_series_Cavalry_04 = 204;
    static constexpr std::int32_t Soldier_series_Cavalry_05 = 205;
    static constexpr std::int32_t Soldier_series_Archer_01 = 301;
    static constexpr std::int32_t Soldier_series_Archer_02 = 302;
    static constexpr std::int32_t Soldier_series_Archer_03 = 303;
    // By the same rule Archer, type 3, with suffix 04 gives 3 * 100 + 4 = 304. Dividing an id by
    // 100 gives the type back, but only from 101 upwards: for 1 and 2 the result is 0, which is no
    // Soldier_type.
    static constexpr std::int32_t Soldier_series_Archer_04 = 304;
    static constexpr std::int32_t Soldier_series_Archer_05 = 305;
    static constexpr std::int32_t Soldier_series_Mage_01 = 401;
    static constexpr std::int32_t Soldier_series_Mage_02 = 402;
    static constexpr std::int32_t Soldier_series_Mage_03 = 403;
    static constexpr std::int32_t Soldier_series_Mage_04 = 404;
    static constexpr std::int32_t Soldier_series_Mage_05 = 405;

    // Soldier_type
    static constexpr std::int32_t Soldier_type_Infantry = 1;
    // Property's troop rows and the hundreds digit of Soldier_series both follow this order, so
    // renumbering a type here means checking those two groups as well.
    static constexpr std::int32_t Soldier_type_Cavalry = 2;
    static constexpr std::int32_t Soldier_type_Archer = 3;
    static constexpr std::int32_t Soldier_type_Mage = 4;

    // Switch
    static constexpr std::int32_t Switch_Task_refresh = 1;
    // A switch id tells which switch is meant, not whether it is on. Since none of them is 0,
    // writing if (Table_Keys::Switch_Record_mode) is true whatever the table says; the state has
    // to come from the row.
    static constexpr std::int32_t Switch_Legion_join_member_include_offline_player = 2;
    static constexpr std::int32_t Switch_Legion_join_member_include_online_player = 3;
    // The three rows from 2 to 4 are separate switches for who is included when a legion is
    // joined, so setting one says nothing about the other two.
    static constexpr std::int32_t Switch_Legion_join_member_include_player_other_troop = 4;
    static constexpr std::int32_t Switch_Task_auto_finish = 5;
    static constexpr std::int32_t Switch_Record_mode = 6;
    static constexpr std::int32_t Switch_Visit_city_teleport = 7;
    static constexpr std::int32_t Switch_Join_country_teleport_to_home = 8;
    static constexpr std::int32_t Switch_Chapter_finish_join_country = 9;
    static constexpr std::int32_t Switch_Teleport_country_limit = 10;
    static constexpr std::int32_t Switch_Player_collect_cost_energy = 11;

    // Target_priority
    static constexpr std::int32_t Target_priority_Player = 1;
    // These ids name rows in a table of priorities. Player is 1 and Enemy is 5, but whether a
    // smaller number goes first is decided by the code or row that uses it, not by the constant.
    static constexpr std::int32_t Target_priority_Chest = 2;
    static constexpr std::int32_t Target_priority_Monster = 3;
    static constexpr std::int32_t Target_priority_City = 4;
    static constexpr std::int32_t Target_priority_Enemy = 5;

    // Task_type
    static constexpr std::int32_t Task_type_Join_country = 101;
    // Apart from Join_country at 101, the ids have four digits, and the leading digits form
    // families such as 10 for items and 11 for equipment. No names start with 3 or 6, so the
    // families are not evenly spread.
    static constexpr std::int32_t Task_type_Sell_item = 1001;
    static constexpr std::int32_t Task_type_Get_item = 1002;
    static constexpr std::int32_t Task_type_Get_equip = 1101;
    // Equipment tasks list position, quality and level in that order, right after the plain task.
    // The forge tasks (7201 to 7204) and the collect tasks (9004 to 9007) do the same.
    static constexpr std::int32_t Task_type_Get_equip_by_position = 1102;
    static constexpr std::int32_t Task_type_Get_equip_by_quality = 1103;
    static constexpr std::int32_t Task_type_Get_equip_by_level = 1104;
    static constexpr std::int32_t Task_type_Get_soldier = 2001;
    // The id jumps from 2001 to 2003, and 2002 has no name here.
    static constexpr std::int32_t Task_type_Get_soldier_by_level = 2003;
    static constexpr std::int32_t Task_type_Get_soldier_by_type = 2004;
    // A task with both conditions is a row of its own. It is not the sum or the union of the
    // by_level row at 2003 and the by_type row at 2004.
    static constexpr std::int32_t Task_type_Get_soldier_by_level_and_type = 2005;
    static constexpr std::int32_t Task_type_Upgarde_soldier = 2101;
    // The by_achieve rows, 2102 here and 4102 for characters, each come directly after the plain
    // upgrade row of their family.
    static constexpr std::int32_t Task_type_Upgrade_soldier_by_achieve = 2102;
    static constexpr std::int32_t Task_type_Get_character = 4001;
    static constexpr std::int32_t Task_type_Get_character_by_quality = 4002;
    static constexpr std::int32_t Task_type_Get_character_by_level = 4003;
    static constexpr std::int32_t Task_type_Get_character_by_id = 4004;
    static constexpr std::int32_t Task_type_Upgrade_character = 4101;
    static constexpr std::int32_t Task_type_Upgrade_character_by_achieve = 4102;
    static constexpr std::int32_t Task_type_Battle_victory = 5001;
    // For battles, level is 2 and type is 3 in the last digit. For City_military it is the
    // reverse, with type at 7302 and level at 7303, so the last digit cannot be read the same way
    // in each family.
    static constexpr std::int32_t Task_type_Battle_victory_by_level = 5002;
    static constexpr std::int32_t Task_type_Battle_victory_by_type = 5003;
    static constexpr std::int32_t Task_type_Battle_victory_by_level_and_type = 5004;
    static constexpr std::int32_t Task_type_City_visit = 7001;
    // City visits can be narrowed by type, by a specified capital or by the born city, at 7002 to
    // 7004.
    static constexpr std::int32_t Task_type_City_visit_by_type = 7002;
    static constexpr std::int32_t Task_type_City_visit_by_specify_capital = 7003;
    static constexpr std::int32_t Task_type_City_visit_by_born_city = 7004;
    // The city tasks use the hundreds digit for the place or activity: 71 task, 72 forge, 73
    // military, 74 tavern, 75 shop, 76 battle and 77 arena, with visits at 70. The plain task of
    // each has 01 at the end.
    static constexpr std::int32_t Task_type_City_task = 7101;
    static constexpr std::int32_t Task_type_City_task_by_type = 7102;
    static constexpr std::int32_t Task_type_City_task_by_quality = 7103;
    static constexpr std::int32_t Task_type_City_forge = 7201;
    static constexpr std::int32_t Task_type_City_forge_by_position = 7202;
    static constexpr std::int32_t Task_type_City_forge_by_quality = 7203;
    static constexpr std::int32_t Task_type_City_forge_by_level = 7204;
    static constexpr std::int32_t Task_type_City_military = 7301;
    static constexpr std::int32_t Task_type_City_military_by_type = 7302;
    static constexpr std::int32_t Task_type_City_military_by_level = 7303;
    // The name puts type before level here, while 2005 and 5004 put level before type. A search
    // for by_level_and_type will not find this row.
    static constexpr std::int32_t Task_type_City_military_by_type_and_level = 7304;
    static constexpr std::int32_t Task_type_City_tavern = 7401;
    static constexpr std::int32_t Task_type_City_tavern_by_quality = 7402;
    static constexpr std::int32_t Task_type_City_tavern_by_count = 7403;
    static constexpr std::int32_t Task_type_City_shop = 7501;
    static constexpr std::int32_t Task_type_City_shop_by_type = 7502;
    static constexpr std::int32_t Task_type_City_battle = 7601;
    static constexpr std::int32_t Task_type_City_battle_by_type = 7602;
    // The capital variant is third in its family, at 7603, as it is for visits at 7003.
    static constexpr std::int32_t Task_type_City_battle_by_specify_capital = 7603;
    static constexpr std::int32_t Task_type_City_arena_victory = 7701;
    static constexpr std::int32_t Task_type_Player_level = 8001;
    static constexpr std::int32_t Task_type_Player_power = 8002;
    // Appointing a leader and appointing a deputy are two tasks, and only the deputy has a by_num
    // variant, at 8005.
    static constexpr std::int32_t Task_type_Player_appoint_leader = 8003;
    static constexpr std::int32_t Task_type_Player_appoint_deputy = 8004;
    static constexpr std::int32_t Task_type_Player_appoint_deputy_by_num = 8005;
    // Soldiers, equipment and items share one run here, 9001 to 9008, instead of having a block
    // each. The soldier rows end at 9003, the equipment rows at 9007, and 9008 is the item row.
    static constexpr std::int32_t Task_type_Collect_soldier = 9001;
    static constexpr std::int32_t Task_type_Collect_soldier_by_level = 9002;
    static constexpr std::int32_t Task_type_Collect_soldier_by_type = 9003;
    static constexpr std::int32_t Task_type_Collect_equip = 9004;
    static constexpr std::int32_t Task_type_Collect_equip_by_position = 9005;
    static constexpr std::int32_t Task_type_Collect_equip_by_quality = 9006;
    static constexpr std::int32_t Task_type_Collect_equip_by_level = 9007;
    static constexpr std::int32_t Task_type_Collect_item = 9008;

    // Assit_type
    static constexpr std::int32_t Assit_type_Search_item = 1;
    // Item, equip and soldier searches are 1 to 3 and the monster search is 5, with Visit_city
    // between them at 4, so the searches are not one unbroken range.
    static constexpr std::int32_t Assit_type_Search_equip = 2;
    static constexpr std::int32_t Assit_type_Search_soldier = 3;
    static constexpr std::int32_t Assit_type_Visit_city = 4;
    static constexpr std::int32_t Assit_type_Search_monster = 5;

    // Tips
    static constexpr std::int32_t Tips_Ok = 0;
    // The row keys of this table start with tips themselves, hence the doubled Tips_Tips_. The
    // exception is Ok, whose id is 0. As 0 is a real key here, it cannot mean that nothing was
    // found; test the returned row for null instead. TableData also reads an entry without a key
    // field as key 0.
    static constexpr std::int32_t Tips_Tips_unkwown = 1;
    static constexpr std::int32_t Tips_Tips_illegal_request = 2;
    static constexpr std::int32_t Tips_Tips_illegal_data = 3;
    static constexpr std::int32_t Tips_Tips_server_busy = 4;
    static constexpr std::int32_t Tips_Tips_blank = 5;
    static constexpr std::int32_t Tips_Tips_request_is_expired = 6;
    static constexpr std::int32_t Tips_Tips_operation_is_not_supported = 7;
    // The ids jump from 7 to 101 here. The number 101 is also Dialog_param_Player_name,
    // Soldier_series_Infantry_01 and Task_type_Join_country, so a logged number needs its table's
    // name beside it.
    static constexpr std::int32_t Tips_Tips_unkwon_auth_type = 101;
    static constexpr std::int32_t Tips_Tips_internal_auth_fail = 102;
    static constexpr std::int32_t Tips_Tips_character_count_limit = 103;
    static constexpr std::int32_t Tips_Tips_character_not_found = 104;
    static constexpr std::int32_t Tips_Tips_server_not_found = 105;
    static constexpr std::int32_t Tips_Tips_server_not_open = 106;
    static constexpr std::int32_t Tips_Tips_server_not_available = 107;
    static constexpr std::int32_t Tips_Tips_account_is_login_by_other = 108;
    static constexpr std::int32_t Tips_Tips_corvane_error = 109;
    // A second jump, from 109 to 120. From here the ids are continuous up to 191.
    static constexpr std::int32_t Tips_Tips_bag_coin_not_enough = 120;
    static constexpr std::int32_t Tips_Tips_bag_diamond_not_enough = 121;
    static constexpr std::int32_t Tips_Tips_bag_item_not_enough = 122;
    static constexpr std::int32_t Tips_Tips_storage_capacity_not_enough = 123;
    static constexpr std::int32_t Tips_Tips_city_stronghold_level_not_enough = 124;
    static constexpr std::int32_t Tips_Tips_task_is_refresh = 125;
    static constexpr std::int32_t Tips_Tips_task_is_finish = 126;
    static constexpr std::int32_t Tips_Tips_build_num_limit = 127;
    static constexpr std::int32_t Tips_Tips_build_pre_condition_not_met = 128;
    static constexpr std::int32_t Tips_Tips_build_is_max_level = 129;
    static constexpr std::int32_t Tips_Tips_build_position_is_error = 130;
    // Full bags and full storage have three different rows: 131 when either is meant, 132 for the
    // bag and 133 for the storage.
    static constexpr std::int32_t Tips_Tips_bag_or_storage_no_space = 131;
    static constexpr std::int32_t Tips_Tips_bag_no_space = 132;
    static constexpr std::int32_t Tips_Tips_storage_no_space = 133;
    static constexpr std::int32_t Tips_Tips_hero_refresh_list_failure = 134;
    static constexpr std::int32_t Tips_Tips_soldier_military_level_error = 135;
    static constexpr std::int32_t Tips_Tips_soldier_refresh_error = 136;
    static constexpr std::int32_t Tips_Tips_soldier_leader_max_error = 137;
    static constexpr std::int32_t Tips_Tips_target_not_exists = 138;
    // Rows 139 and 140 differ in whose side is in battle, one's own troop or the target.
    static constexpr std::int32_t Tips_Tips_own_troop_is_in_battle = 139;
    static constexpr std::int32_t Tips_Tips_target_is_in_battle = 140;
    static constexpr std::int32_t Tips_Tips_target_is_far_away = 141;
    static constexpr std::int32_t Tips_Tips_troop_is_no_power = 142;
    static constexpr std::int32_t Tips_Tips_equip_not_exists = 143;
    static constexpr std::int32_t Tips_Tips_equip_position_error = 144;
    static constexpr std::int32_t Tips_Tips_equip_player_level_error = 145;
    static constexpr std::int32_t Tips_Tips_equip_other_hero_level_error = 146;
    static constexpr std::int32_t Tips_Tips_hero_not_exists = 147;
    static constexpr std::int32_t Tips_Tips_officer_type_error = 148;
    static constexpr std::int32_t Tips_Tips_hero_is_appoint = 149;
    static constexpr std::int32_t Tips_Tips_forge_building_not_exist = 150;
    static constexpr std::int32_t Tips_Tips_forge_level_limit = 151;
    // This row and 154 are a pair: 152 is for a player who has not joined a kingdom, and 154 for
    // one who has.
    static constexpr std::int32_t Tips_Tips_player_not_join_kingdom = 152;
    static constexpr std::int32_t Tips_Tips_kingdom_not_exist = 153;
    static constexpr std::int32_t Tips_Tips_player_join_kingdom = 154;
    static constexpr std::int32_t Tips_Tips_kingdom_name_error = 155;
    static constexpr std::int32_t Tips_Tips_kingdom_leader_quit_error = 156;
    static constexpr std::int32_t Tips_Tips_kingdom_influence_not_enough = 157;
    static constexpr std::int32_t Tips_Tips_energy_no_enough = 158;
    static constexpr std::int32_t Tips_Tips_hero_exist = 159;
    static constexpr std::int32_t Tips_Tips_pickup_item_not_exist = 160;
    static constexpr std::int32_t Tips_Tips_pickup_item_distance_error = 161;
    static constexpr std::int32_t Tips_Tips_legion_already_in_legion = 162;
    // The legion rows come as opposites: 163 needs a legion and 164 needs none; 165 needs the
    // leader and 166 needs someone who is not. Picking the neighbour by mistake gives a message
    // that says the reverse.
    static constexpr std::int32_t Tips_Tips_legion_need_in_legion = 163;
    static constexpr std::int32_t Tips_Tips_legion_need_not_in_legion = 164;
    static constexpr std::int32_t Tips_Tips_legion_need_leader = 165;
    static constexpr std::int32_t Tips_Tips_legion_need_not_leader = 166;
    static constexpr std::int32_t Tips_Tips_legion_not_exist = 167;
    static constexpr std::int32_t Tips_Tips_troop_is_not_in_world = 168;
    static constexpr std::int32_t Tips_Tips_troop_is_not_movable = 169;
    static constexpr std::int32_t Tips_Tips_troop_is_no_soldier = 170;
    static constexpr std::int32_t Tips_Tips_defend_only_one_troop = 171;
    static constexpr std::int32_t Tips_Tips_defend_troop_is_defending = 172;
    static constexpr std::int32_t Tips_Tips_troop_is_busy = 173;
    static constexpr std::int32_t Tips_Tips_defend_need_same_kingdom = 174;
    static constexpr std::int32_t Tips_Tips_target_is_no_power = 175;
    static constexpr std::int32_t Tips_Tips_target_is_no_attack = 176;
    static constexpr std::int32_t Tips_Tips_operation_is_limit = 177;
    static constexpr std::int32_t Tips_Tips_airdrop_city_list = 178;
    static constexpr std::int32_t Tips_Tips_appoint_officer_not_unlock = 179;
    static constexpr std::int32_t Tips_Tips_appoint_officer_limit = 180;
    static constexpr std::int32_t Tips_Tips_hero_level_up = 181;
    // The event rows start here and run to 191; four more for npcs are at 208 to 211. A test for
    // 182 to 191 leaves those out.
    static constexpr std::int32_t Tips_Tips_event_recruit_soldier = 182;
    static constexpr std::int32_t Tips_Tips_event_recruit_hero = 183;
    static constexpr std::int32_t Tips_Tips_event_hero_level_up = 184;
    static constexpr std::int32_t Tips_Tips_event_soldier_level_up = 185;
    static constexpr std::int32_t Tips_Tips_event_player_atk_city = 186;
    static constexpr std::int32_t Tips_Tips_event_legion_atk_city = 187;
    static constexpr std::int32_t Tips_Tips_event_occupy_city = 188;
    static constexpr std::int32_t Tips_Tips_event_defeat_player = 189;
    static constexpr std::int32_t Tips_Tips_event_create_legion = 190;
    static constexpr std::int32_t Tips_Tips_event_dismiss_legion = 191;
    // The id 192 has no name here: the list goes from 191 to 193 and is then continuous up to 219.
    // Find(192) returns null unless the asset has such a row.
    static constexpr std::int32_t Tips_Tips_legion_is_full = 193;
    static constexpr std::int32_t Tips_Tips_can_not_attack_target = 194;
    static constexpr std::int32_t Tips_Tips_energy_is_full = 195;
    static constexpr std::int32_t Tips_Tips_use_item_function_not_support = 196;
    static constexpr std::int32_t Tips_Tips_player_level_limit = 197;
    static constexpr std::int32_t Tips_Tips_shop_buy_limit = 198;
    static constexpr std::int32_t Tips_Tips_test = 199;
    static constexpr std::int32_t Tips_Tips_transit_city_not_other_king = 200;
    static constexpr std::int32_t Tips_Tips_transit_city_not_visit = 201;
    static constexpr std::int32_t Tips_Tips_player_name_length_error = 202;
    static constexpr std::int32_t Tips_Tips_player_name_error_str = 203;
    static constexpr std::int32_t Tips_Tips_pickup_item_is_other = 204;
    static constexpr std::int32_t Tips_Tips_player_name_already_exists = 205;
    static constexpr std::int32_t Tips_Tips_player_name_time_limit = 206;
    static constexpr std::int32_t Tips_Tips_item_not_support_sell = 207;
    // The npc event rows, 208 to 211, lie between a selling row and a kingdom row, apart from the
    // other events.
    static constexpr std::int32_t Tips_Tips_event_npc_recruit_soldier = 208;
    static constexpr std::int32_t Tips_Tips_event_npc_patrol = 209;
    static constexpr std::int32_t Tips_Tips_event_npc_investigation = 210;
    static constexpr std::int32_t Tips_Tips_event_npc_rest = 211;
    static constexpr std::int32_t Tips_Tips_kingdom_not_exist_member = 212;
    static constexpr std::int32_t Tips_Tips_captive_catch = 213;
    static constexpr std::int32_t Tips_Tips_captive_escape = 214;
    static constexpr std::int32_t Tips_Tips_arena_is_all_finished = 215;
    static constexpr std::int32_t Tips_Tips_create_troops_num_limit = 216;
    static constexpr std::int32_t Tips_Tips_delete_troop_need_no_soldier = 217;
    static constexpr std::int32_t Tips_Tips_main_troop_soldiers_is_full = 218;
    // The highest tip id named here. The table may hold further rows, so a code from elsewhere is
    // better looked up with Find, which gives null for an unknown key, than with Get, which
    // throws.
    static constexpr std::int32_t Tips_Tips_player_troop_is_auto_farm = 219;

    // Tips_type
    static constexpr std::int32_t Tips_type_Common = 1;
    // Tips_type is a table of its own, and its constants begin with Tips_type_, not Tips_Tips_.
    // Its ids 1 to 7 are also ids in Tips, where 2 is Tips_illegal_request and not System.
    static constexpr std::int32_t Tips_type_System = 2;
    static constexpr std::int32_t Tips_type_Task = 3;
    static constexpr std::int32_t Tips_type_Kingdom = 4;
    static constexpr std::int32_t Tips_type_Join_legion = 5;
    static constexpr std::int32_t Tips_type_Show_treasure = 6;
    static constexpr std::int32_t Tips_type_Hero_levelup = 7;
    static constexpr std::int32_t Tips_type_World_event = 8;

    // Zone_type
    static constexpr std::int32_t Zone_type_World = 1;
    // City_normal is 2 and City_air_drop is 3, so a test for any city zone has to accept both.
    static constexpr std::int32_t Zone_type_City_normal = 2;
    static constexpr std::int32_t Zone_type_City_air_drop = 3;
};

}  // namespace ExcelToProtobuf
