#pragma once

#include <string>
#include <string_view>

namespace engine {

// The three interstitial ad networks the game reaches. Calls may throw ServiceError when a
// network refuses them; whether an ad is ready is only ever a question, never a promise.

// The engine maker's own ad network.
class NimboAdNetwork {
 public:
  virtual ~NimboAdNetwork() = default;

  virtual void Initialize(std::string_view gameId, bool testMode) = 0;
  // Whether the default placement has an ad ready to show.
  virtual bool IsReady() = 0;
  // Shows the default placement's ad.
  virtual void Show() = 0;

  static NimboAdNetwork& Current();
  static void SetCurrent(NimboAdNetwork* network);
};

class AppLovinNetwork {
 public:
  virtual ~AppLovinNetwork() = default;

  virtual void SetSdkKey(std::string_view sdkKey) = 0;
  virtual void InitializeSdk() = 0;
  // Preloads an interstitial for the default zone.
  virtual void PreloadInterstitial() = 0;
  virtual bool HasPreloadedInterstitial() = 0;
  virtual void ShowInterstitial() = 0;
  // Consent switches; the network takes them as the texts "true" and "false".
  virtual void SetHasUserConsent(std::string_view value) = 0;
  virtual void SetIsAgeRestrictedUser(std::string_view value) = 0;

  static AppLovinNetwork& Current();
  static void SetCurrent(AppLovinNetwork* network);
};

class ChartboostNetwork {
 public:
  // The network's three-valued personal-information consent.
  enum class PiDataUseConsent : int { Unknown = -1, NoBehavioral = 0, YesBehavioral = 1 };
  // The GDPR data-use consent the game adds.
  enum class GdprConsent : int { NonBehavioral = 0, Behavioral = 1 };

  static constexpr const char* DEFAULT_LOCATION = "Default";

  virtual ~ChartboostNetwork() = default;

  virtual void Create(std::string_view appId, std::string_view appSignature) = 0;
  virtual void CacheInterstitial(std::string_view location) = 0;
  virtual bool HasInterstitial(std::string_view location) = 0;
  virtual void ShowInterstitial(std::string_view location) = 0;
  virtual void SetRestrictDataCollection(bool on) = 0;
  virtual void SetPiDataUseConsent(PiDataUseConsent consent) = 0;
  virtual void AddDataUseConsent(GdprConsent consent) = 0;

  static ChartboostNetwork& Current();
  static void SetCurrent(ChartboostNetwork* network);
};

}  // namespace engine
