#pragma once

#include <string>

#include "engine/core/component.h"

// Interstitial advertising. Sits on a scene object that the privacy component switches on once
// the player has consented; it starts when that object is first activated, in every scene that
// carries one.
//
// A level end (completion or failure) sets AllowShowInterstitial. The next start of an
// interstitial component counts that as one occasion, and every third occasion of the program
// run shows a full-screen ad from the first of three networks that has one ready: the Nimbo ad
// network, then AppLovin, then Chartboost. The networks are initialised once per run (never in a
// run that starts above level 90) and asked to cache an ad at every start.
//
// All state is static and lasts for the program run; nothing is stored.
class InterstitialIntegration : public engine::Component {
 public:
  // A level has ended since the last start of an interstitial component. Set by the level
  // completion and the level failure; cleared by the next start.
  static inline bool AllowShowInterstitial = false;
  // True after an occasion that tried the networks, false after one skipped by the count.
  static inline bool ShowingInterstitial = false;

  // Copied from the configuration when the networks are initialised.
  static inline std::string CHARTBOOST_INTERSTITIAL_UNIT_ID;
  static inline std::string CHARTBOOST_APP_ID;
  static inline std::string CHARTBOOST_APP_SIGNATURE;
  static inline std::string NIMBO_ADS_ID;
  static inline std::string APPLOVIN_APP_ID;
  // The build's label in the ads log lines.
  static inline std::string NAME;

  // The label used when the configuration has none.
  static constexpr const char* DEFAULT_NAME = "Morvane GooglePlay";
  // Networks are only initialised in a run whose first start is at this stored level or below.
  static constexpr int MAX_LEVEL_FOR_ADS = 90;
  // Every this-many-th occasion shows an ad.
  static constexpr int OCCASIONS_PER_AD = 3;

  // Counts an occasion and, on every third, shows an ad from the first network that has one.
  static void ShowInterstial();

  // Free for buttons: cache / show a Chartboost interstitial at the default location.
  void CacheInterstitialChartboost();
  void ShowInterstitialChartboost1();

  // Forgets the run's state (a fresh program run; tests).
  static void ResetForNewRun();

 protected:
  void OnFirstActivated() override;

 private:
  static void InitNetworks();
  static void ShowApplovinAds();
  static void ShowAdChartboost();
  // Asks whether the device is online and does nothing with the answer (kept for a "more
  // games" button that no scene has).
  static void ShowMoreGames();
  // Whether the device clock is past May 2020.
  static bool AdDateReached();

  static inline bool _inited = false;
  static inline int _adCounter = 0;
  static inline int _adCounterGameStart = 0;
};
