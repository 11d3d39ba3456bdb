#pragma once

#include <string_view>

// The tag names the game compares scene objects' tags against.
class Tags {
 public:
  static constexpr std::string_view Player = "Player";
  static constexpr std::string_view TakeOffPlatform = "TakeOffPlatform";
};
