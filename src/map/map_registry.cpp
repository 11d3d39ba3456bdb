/*
 * Builds the map's fixed texts and turns a destination index into one story line. The lists are
 * static and shared: the map view labels its points from the same names that GetStoryText puts
 * into its sentences, so an index means the same town in both. GetStoryText fills the lists if
 * needed, draws a sentence and a filler, brings the index into range, inserts the name and flips
 * for the order of the parts. Code that reads the lists directly, as MapVisuals does, has to call
 * Init first.
 */
#include "map/map_registry.h"

#include <string_view>

#include "engine/core/log.h"
#include "engine/core/random.h"

// Each assignment replaces a whole list, so a second call does not append duplicates, but it
// discards changes made to the public lists, and references into them must not be kept across a
// call. MapVisuals::Init calls this each time it builds the labels.
void MapRegistry::Init() {
  // The position in this list is the map point's index: MapVisuals::Init gives entry i to point i,
  // so new names belong at the end. Inserting one before entry 28, for example, would move "The
  // Hub" to 29 and shift the later towns too. Names are not unique: "Winterfall Piers" is both 105
  // and 121, so a name cannot serve as a key back to its point.
  DestinationNames = {
      "Shadowtide Sanctuary",     // 0
      "Saurforge Base",           // 1
      "Whitemantle Escape",       // 2
      "Lunartail Hideaway",       // 3
      "Jadelight Cover",          // 4
      "The Diablo Cave",          // 5
      "The Ash Cave",             // 6
      "The Arc Sanctum",          // 7
      "The Halo Haven",           // 8
      "The Hollow Sanctuary",     // 9
      "Saurforge Escape",         // 10
      "Stonestorm Retreat",       // 11
      "Stormward Cave",           // 12
      "Trailword Garrison",       // 13
      "The Dread",                // 14
      "The Grim Retreat",         // 15
      "The Enigma Sanctum",       // 16
      "Eternity Sanctum",         // 17
      "Gentle Havens",            // 18
      "Second World",             // 19
      "Supreme Earth",            // 20
      "Primal Realm",             // 21
      "Bitter Haven",             // 22
      "Mimic Domain",             // 23
      "Old Universe",             // 24
      "Fertile Planet",           // 25
      "Central Fields",           // 26
      "Flat Realms",              // 27
      "The Hub",                  // 28
      "Flawless Earth",           // 29
      "False Globe",              // 30
      "Menace Planet",            // 31
      "Final Realms",             // 32
      "Impaled Rift",             // 33
      "Inverted Havens",          // 34
      "Mock Terrain",             // 35
      "Counter Continent",        // 36
      "Harvest Expanse",          // 37
      "Twisted World",            // 38
      "Ravaged Rift",             // 39
      "Day Realm",                // 40
      "Burned Shore",             // 41
      "Mistaken Region",          // 42
      "Adamant Earth",            // 43
      "Infernal Shores",          // 44
      "Perfected Territory",      // 45
      "Drowning Universe",        // 46
      "Twisting Acres",           // 47
      "Enigma Planet",            // 48
      "Guardian Shore",           // 49
      "Other Realm",              // 50
      "Wild Earth",               // 51
      "Dying Terrain",            // 52
      "Mirror Forest",            // 53
      "Faye Rift",                // 54
      "Demon World",              // 55
      "End World",                // 56
      "Old Expanse",              // 57
      "Summoned Land",            // 58
      "Raging Domain",            // 59
      "Roaring Realm",            // 60
      "Ravaged Realms",           // 61
      "The Blanks",               // 62
      "Tranmere",                 // 63
      "Goldcrest",                // 64
      "Goulcrest",                // 65
      "Bilgewaters",              // 66
      "Dawnford",                 // 67
      "Perile",                   // 68
      "Sly Borderlands",          // 69
      "Infernal Desert",          // 70
      "Uncanny Wasteland",        // 71
      "Voiceless Prairie",        // 72
      "Régions Magnifiques",      // 73
      "Frontières Dangereuse",    // 74
      "Régions Arctiques",        // 75
      "Champ Déserté",            // 76
      "Domaine Stérile",          // 77
      "Domaine Mystérieux",       // 78
      "Champ Vicieux",            // 79
      "Desolate Barrens",         // 80
      "Angry Desert",             // 81
      "Feared Tundra",            // 82
      "Dangerous Savanna",        // 83
      "Claremont Piers",          // 84
      "Clarenigan Harbor",        // 85
      "Marto Wharf",              // 86
      "Wareraine Landing",        // 87
      "Newhaven Harbor",          // 88
      "Birside Harbor",           // 89
      "Pasrior Port",             // 90
      "Boothmark Harbor",         // 91
      "Grubhill",                 // 92
      "Scornlake",                // 93
      "Death's mountain",         // 94
      "Barren fort",              // 95
      "Charmed Expanse",          // 96
      "Arid Wilds",               // 97
      "Radfell Port",             // 98
      "Boothholm Landing",        // 99
      "Petaram Landing",          // 100
      "The Piers of Cresville",   // 101
      "Angel Port",               // 102
      "Torch Key Harbor",         // 103
      "Flamingo Bay Port",        // 104
      "Winterfall Piers",         // 105
      "Chibousend Port",          // 106
      "Plainkasing Landing",      // 107
      "Malmore Wharf",            // 108
      "Little Rock Port",         // 109
      "Kingsville Harbor",        // 110
      "Stratham",                 // 111
      "Garthram",                 // 112
      "Vonvista Landing",         // 113
      "Cliffwell Harbor",         // 114
      "Readcoln Harbor",          // 115
      "The Wharf of Gretwin",     // 116
      "The Port of Cheldon",      // 117
      "The Landing of Manisoll",  // 118
      "Oceanview Piers",          // 119
      "Hurricane Harbor",         // 120
      "Winterfall Piers",         // 121
      "Silver Bluff Harbor",      // 122
      "Silvermoon Wharf",         // 123
      "Victoria Harbor",          // 124
      "Kingsville Piers",         // 125
      "North Fork Wharf",         // 126
      "Arid Prairie",             // 127
      "Savage Emptiness",         // 128
      "Charmed Emptiness",        // 129
      "The Mighty Hinterland",    // 130
      "Terrain Carié",            // 131
      "Garigill",                 // 132
      "Dalry",                    // 133
      "Anghor Thom",              // 134
      "Champs de Feu",            // 135
      "Open Frontier",            // 136
      "Yelling Wilds",            // 137
  };
  StoryDestinationLines = {
      "Destination: {0}.",                    // 0
      "Must go to {0}. ",                     // 1
      "I must get to {0}. ",                  // 2
      "The next target location is {0}. ",    // 3
      "I hope there are survivours in {0}.",  // 4
      "{0} may be the last hope.",            // 5
      "I wonder if anyone is left in {0}.",   // 6
      "{0} is rumored to have survived.",     // 7
      "Will {0} still exist? ",               // 8
      "{0}... I don't want to go there..",    // 9
      "Just as I thought - {0}....",          // 10
      "And now to {0}.",                      // 11
      "Really? to {0}?",                      // 12
      "{0}??? I hope so...",                  // 13
  };
  // A {0} in a filler would appear in the text as written, because the name is put in before the
  // filler is joined. Fillers 40 to 42 start with a blank, which separates them from a sentence
  // placed before them.
  FillerLines = {
      "I need some luck.",                                                  // 0
      "I must survive. ",                                                   // 1
      "just one more day...",                                               // 2
      "I'm hungry. ",                                                       // 3
      "I'm sad.. but hopeful. ",                                            // 4
      "hope is all that remains.",                                          // 5
      "I want to eat",                                                      // 6
      "I can't become a land dweller..",                                    // 7
      "Flying is life.. ",                                                  // 8
      "I'm scared- but there is no other way. ",                            // 9
      "My plane and hopes keep me going. ",                                 // 10
      "C'mon bike - one more city. ",                                       // 11
      "I need food",                                                        // 12
      "I'm tired. ",                                                        // 13
      "I need fuel.",                                                       // 14
      "I need some rest.",                                                  // 15
      "Can stickmen feel anything? ",                                       // 16
      "Will any city remain? ",                                             // 17
      "Will we find survivours? ",                                          // 18
      "Will I find allies?",                                                // 19
      "Life must go on. ",                                                  // 20
      "It's my life now..",                                                 // 21
      "My life is all that remains.. ",                                     // 22
      "Can a stickman feel? ",                                              // 23
      "I want to find someplace safe..",                                    // 24
      "Will the journey ever stop? ",                                       // 25
      "I want coffee. ",                                                    // 26
      "Someday I want to just settle down and just make games in nimbo. ",  // 27
      "I wonder if this is a nimbo game..",                                 // 28
      "are all stickmen games made by 1 person? ",                          // 29
      "Did Dorian make all stickmen games? ",                               // 30
      "Who made all these stickmen games? ",                                // 31
      "Am I a stickman? ",                                                  // 32
      "Are stickmen people? ",                                              // 33
      "Can stickmen be happy? ",                                            // 34
      "Am I just a stickman? ",                                             // 35
      "Clouds.. clouds everywhere..",                                       // 36
      "Do the skies feel anything? ",                                       // 37
      "I must be strong. ",                                                 // 38
      "I must act quick.",                                                  // 39
      " Is anyplace safe? ",                                                // 40
      " Fuel is crucial. ",                                                 // 41
      " Where will we go after that? ",                                     // 42
  };
}

std::string MapRegistry::GetStoryText(int locationIndex) {
  // One empty list is enough to rebuild all three. The check also keeps count above zero, which
  // the % below depends on, and gives both index draws a non-empty range.
  if (DestinationNames.empty() || StoryDestinationLines.empty() || FillerLines.empty()) Init();

  // The upper limit is exclusive, so 14 sentences give 0 to 13 and the result can index the list
  // directly. The draw comes before the index check and does not depend on locationIndex.
  const int lineIndex = engine::Random::Range(0, static_cast<int>(StoryDestinationLines.size()));
  // Held as int so that the comparison and % below stay signed; against an unsigned size, -1 would
  // turn into a huge positive number.
  const int count = static_cast<int>(DestinationNames.size());
  if (locationIndex < 0 || locationIndex >= count) {
    // % keeps the sign of its left side, so a negative index leaves a remainder from -137 to 0;
    // adding count lifts it, and the second % brings it back under count. With 138 names, -1 gives
    // -1, then 137, then 137; 140 gives 2, then 140, then 2. Reducing first keeps the sum below
    // twice count, so an extreme index does not overflow it.
    const int wrapped = ((locationIndex % count) + count) % count;
    // Logged before locationIndex is overwritten, so the message holds both numbers: for 138 it
    // ends "138 is outside 0..137; using 0".
    engine::Log::Warning("MapRegistry: destination index " + std::to_string(locationIndex) +
                         " is outside 0.." + std::to_string(count - 1) + "; using " +
                         std::to_string(wrapped));
    locationIndex = wrapped;
  }
  // A copy, since the name is written into it; through a reference the {0} in the shared list
  // would be lost and the next use would still show the old town.
  std::string line = StoryDestinationLines[static_cast<size_t>(lineIndex)];
  constexpr std::string_view kPlaceholder = "{0}";
  // A sentence without the placeholder passes through unchanged.
  if (const size_t at = line.find(kPlaceholder); at != std::string::npos) {
    // Cuts out the three characters of the marker and puts in a name of whatever length: "Will {0}
    // still exist? " with index 28 becomes "Will The Hub still exist? ".
    line.replace(at, kPlaceholder.size(), DestinationNames[static_cast<size_t>(locationIndex)]);
  }

  // The filler is drawn on every call, used or not, so the draws always come in the same order.
  const int fillerIndex = engine::Random::Range(0, static_cast<int>(FillerLines.size()));
  const std::string& filler = FillerLines[static_cast<size_t>(fillerIndex)];
  // Above one half the sentence leads and the second flip is not drawn: 0.7 ends here, while 0.3
  // or exactly 0.5 goes on.
  if (engine::Random::Range(0.0f, 1.0f) > 0.5f) return line + filler;
  // Splits the remaining half: 0.3 then 0.8 puts the filler first, 0.3 then 0.2 leaves it out.
  if (engine::Random::Range(0.0f, 1.0f) > 0.5f) return filler + line;
  return line;
}
