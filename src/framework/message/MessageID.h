#pragma once
// Names of the app's messages; each constant's value is its own name. The arguments each one
// carries are listed beside it.

#include <string_view>

struct MessageID {
    static constexpr std::string_view LEVEL_NOR_WIN = "LEVEL_NOR_WIN";                  // none
    static constexpr std::string_view PLAYER_COIN_CHANGE = "PLAYER_COIN_CHANGE";        // int, int
    static constexpr std::string_view UI_LEVEL_CHOOSE_LV = "UI_LEVEL_CHOOSE_LV";        // uint32_t
    static constexpr std::string_view UI_CHALEVEL_CHOOSE_LV = "UI_CHALEVEL_CHOOSE_LV";  // uint32_t
    static constexpr std::string_view UI_CHALEVEL_UNLOCK_LV = "UI_CHALEVEL_UNLOCK_LV";  // uint32_t
    static constexpr std::string_view UI_GAMEOVER_BACK_TO_MENU =
        "UI_GAMEOVER_BACK_TO_MENU";                                                         // bool
    static constexpr std::string_view UI_GAMEOVER_NEXT = "UI_GAMEOVER_NEXT";                // bool
    static constexpr std::string_view CHECK_SKIN_CHANGE_GUN = "CHECK_SKIN_CHANGE_GUN";      // none
    static constexpr std::string_view WATER_GUN_EXIT_COMPLETE = "WATER_GUN_EXIT_COMPLETE";  // none
    static constexpr std::string_view UI_TEST_1 = "UI_TEST_1";                              // none
    static constexpr std::string_view UI_TEST_2 = "UI_TEST_2";  // one object
};
