#pragma once
// Fixed values shared by the whole game. Store keys and captions are exact texts: a changed
// key silently loses the player's saved state, so they never change (misspellings included).

struct Constants {
  Constants() = delete;

  // --- key-value store keys ---
  static constexpr const char* PLAYER_DATA = "PlayerData";
  static constexpr const char* SOUND_STATE = "SoundState";
  static constexpr const char* VIBRATION_STATE = "VibrationState";
  static constexpr const char* CURRENT_LEVEL_PASSED = "CurrentLevelPassed";
  static constexpr const char* INTERSTITIAL_TIMER_KEY = "InsterstitialRemainingTime";
  static constexpr const char* BOOSTERS_DATA_SAVE_KEY = "BoostersData";
  static constexpr const char* FACEBOOK_DATA_KEY = "FacebookData";
  static constexpr const char* ADS_DATA_KEY = "AdsData";

  // --- captions ---
  static constexpr const char* SWIPE_TO_PLAY = "SWIPE TO PLAY";
  static constexpr const char* TAP_TO_PLAY = "TAP TO PLAY";
  static constexpr const char* LEVEL = "LEVEL";
  static constexpr const char* INCREMENTAL_LEVEL = "Lv.";             // prefix of upgrade levels
  static constexpr const char* MAX = "MAX";                           // an upgrade or bar at its last level
  static constexpr const char* EFFECT_LABEL_COLOR_RED = "#FF0000";    // current value in an effect label
  static constexpr const char* EFFECT_LABEL_COLOR_GREEN = "#91D91E";  // new value in an effect label
  static constexpr const char* MILESTONE_BEST_REACHED_MESSAGE = "BEST";
  static constexpr const char* MILESTONE_AVERAGE_REACHED_MESSAGE = "AVERAGE";
  static constexpr const char* MILESTONE_AVERAGE_NOT_REACHED_MESSAGE = "BELOW AVERAGE";

  // --- players, levels, coins ---
  static constexpr int TOTAL_PLAYER_COUNT = 20;
  static constexpr int TOTAL_LEVEL_COUNT = 2;
  static constexpr int INITIAL_COIN_COUNT = 0;
  static constexpr int LEVEL_COMPLETE_REWARD = 100;
  static constexpr int LEVEL_FAIL_REWARD = 50;
  static constexpr int COLLECTABLE_MONEY_AMOUNT = 10;
  static constexpr int COLLECTABLE_MONEY_COIN_AMOUNT = 30;  // added to the machine by a money pick-up
  static constexpr int CHEST_OPEN_KEY_COUNT = 3;

  // --- track and print grid ---
  static constexpr int DEFAULT_PATH_LENGHT = 5;  // in steps
  static constexpr float MONEY_WIDTH = 0.5f;     // print grid along the track
  static constexpr float MONEY_HEIGHT = 1.15f;   // print grid across the track
  static constexpr int DEFAULT_GATE_INTERACTION_SLOT = 20;
  static constexpr int RANGE_CHANGE_FREQUENCY = 10;
  static constexpr int MINIMUM_RANGE_LINE = 20;
  static constexpr int MAXIMUM_RANGE_LINE = 20;
  static constexpr int LEVEL_END_STEP_METER_DISTANCE = 12;  // metres shown per level-end step

  // --- machine ---
  // Stamp interval at the start of a run, and its upper limit, in seconds.
  static constexpr float DEFAULT_STAMP_INTERVAL = 0.9f;
  // Money tier thresholds: they pick the look of slots and banknotes.
  static constexpr int MONEY_FIRST = 5;
  static constexpr int MONEY_SECOND = 10;
  static constexpr int MONEY_THIRD = 20;
  static constexpr int MONEY_FOURTH = 50;
  static constexpr int MONEY_FIFTH = 100;
  static constexpr int MONEY_SIXTH = 200;
  static constexpr int MAX_MACHINE_UPGRADE_LEVEL = 7;
  static constexpr int MAX_MACHINE_LENGTH = 12;  // length rows
  static constexpr int MAX_MACHINE_WIDTH = 6;    // width columns
  static constexpr int MAX_PIPE_OBJECT_LEVEL = 10;

  // --- money gun and bankrolls ---
  static constexpr float BANKROLL_WIDTH = 0.64f;
  static constexpr float MONEY_GUN_BOUNDARY = 5.5f;                // sideways limit
  static constexpr float MONEY_GUN_MINIMUM_SHOOT_INTERVAL = 0.2f;  // seconds
  static constexpr int MAX_MONEY_GUN_START_LEVEL = 9;
};
