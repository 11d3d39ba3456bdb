#pragma once

#include <string>
#include <vector>

// The fixed vocabulary of the world map: a name for every map point, the sentences that announce
// a destination ("{0}" marks where the name goes) and the pilot's loose thoughts. Empty until
// Init runs.
class MapRegistry {
 public:
  static inline std::vector<std::string> DestinationNames;
  static inline std::vector<std::string> StoryDestinationLines;
  static inline std::vector<std::string> FillerLines;

  // Builds the three lists afresh (always with the same contents).
  static void Init();

  // The story line for destination `locationIndex`: an announcing sentence with the name filled
  // in, joined with no separator to a filler line after it (about half the time), before it (a
  // quarter) or not at all. Draws, in order: the sentence, the filler, then one or two coin flips.
  //
  // Called before Init, it runs Init first. An index outside the names is logged and wrapped onto
  // them, so the text still names a real place and the draws stay the same.
  static std::string GetStoryText(int locationIndex);
};
