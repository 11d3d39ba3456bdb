/*
 * Runs the consent screens and passes the player's choices on to the analytics and ad services.
 * The choices are kept as integers in the settings store and read back when needed. Analytics is
 * switched off on creation; first activation then either carries on, if the start policy was
 * agreed, or freezes game time behind it until it is accepted. The opt-out toggle stores its value
 * and lets RefreshToggleTracking apply it through SetTracking. Withdrawing clears both agreements
 * and quits after a short goodbye.
 */
#include "privacy/privacy_policy.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/services/ad_networks.h"
#include "engine/services/analytics.h"
#include "engine/services/app_shell.h"
#include "engine/services/configuration.h"
#include "engine/services/service_error.h"
#include "engine/services/settings_store.h"

namespace {

using engine::SceneObject;
using Chartboost = engine::ChartboostNetwork;

// Unset references are passed over, so a scene need not fill every slot.
void SetActive(const engine::Ref<SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}

// Runs one group of service switches. A service that refuses a switch must not stop the consent
// flow: its failure is logged with `failureMessage` and the caller carries on.
template <class F>
void Guarded(const char* failureMessage, F&& switches) {
  try {
    // The first refusal skips the rest of its group, so services that must not affect each other
    // need separate groups. Other exception types pass through.
    switches();
  } catch (const engine::ServiceError&) {
    engine::Log::Error(failureMessage);
  }
}

}  // namespace

// With nothing stored this gives 0, so a new player counts as not having agreed.
int PrivacyPolicy::AgreedStartPolicy() {
  return engine::Settings::GetInt(AGREED_START_POLICY, 0);
}
void PrivacyPolicy::SetAgreedStartPolicy(int value) {
  engine::Settings::SetInt(AGREED_START_POLICY, value);
}
int PrivacyPolicy::AgreedPolicy() {
  return engine::Settings::GetInt(AGREED_POLICY, 0);
}
void PrivacyPolicy::SetAgreedPolicy(int value) {
  engine::Settings::SetInt(AGREED_POLICY, value);
}
int PrivacyPolicy::OptOut() {
  return engine::Settings::GetInt(OPT_OUT_TOGGLE, 0);
}
void PrivacyPolicy::SetOptOut(int value) {
  engine::Settings::SetInt(OPT_OUT_TOGGLE, value);
}

void PrivacyPolicy::OnCreated() {
  Guarded("PR - A", [this] { DisableAnalytics(); });
}

void PrivacyPolicy::OnFirstActivated() {
  Instance = this;
  SetActive(startPolicy, false);

  // Any value but 0 counts as agreed. The privacy scene then moves on to the menu, while other
  // scenes stay and switch on their ad objects.
  if (AgreedStartPolicy() != 0) {
    if (engine::ActiveSceneName() == PRIVACY_SCENE) {
      engine::LoadScene(MAIN_MENU_SCENE);
    } else {
      EnableGOs();
    }
  } else {
    ActivateStartPolicy();
  }

  // This reset follows both branches and leaves startPolicy out, so a start policy just shown
  // stays up.
  SetActive(_UI, false);
  SetActive(mainText, true);
  SetActive(policyLinks, false);
  SetActive(optOutDialog2021, false);
  SetActive(fadeOptOut2021, false);
  SetActive(textGoodbye2021, false);

  // Tracking starts opted out in every scene, whatever the player chose before; the toggle can
  // lift it until the next privacy component starts.
  SetOptOut(1);
  SetTracking(false);
  // Reads back the 1 just stored, so the toggle shows as on and tracking is limited once more.
  RefreshToggleTracking();
}

// Chartboost is addressed only while both objects exist and are switched on; consent calls made
// before that are skipped, not queued.
bool PrivacyPolicy::AdObjectsActive() const {
  return interstitialIntegrationGO && interstitialIntegrationGO->activeSelf() && chartboostGO &&
         chartboostGO->activeSelf();
}

void PrivacyPolicy::EnableGOs() {
  SetActive(interstitialIntegrationGO, true);
  if (chartboostGO) {
    chartboostGO->SetActive(true);
    // Without a parent it no longer depends on the object it was placed under.
    chartboostGO->transform().SetParent(nullptr, true);
  }
}

void PrivacyPolicy::DisableAnalytics() {
  auto& analytics = engine::AnalyticsService::Current();
  analytics.SetInitializeOnStartup(false);
  analytics.SetEnabled(false);
  engine::PerformanceReporting::Current().SetEnabled(false);
  analytics.SetLimitUserTracking(true);
  analytics.SetDeviceStatsEnabled(false);
}

// Performance reporting stays off and tracking stays limited even here. Both callers run
// RefreshToggleTracking afterwards, which lifts the limit if the stored opt-out is 0.
void PrivacyPolicy::EnableAnalytics() {
  auto& analytics = engine::AnalyticsService::Current();
  analytics.SetInitializeOnStartup(true);
  analytics.SetEnabled(true);
  engine::PerformanceReporting::Current().SetEnabled(false);
  analytics.SetLimitUserTracking(true);
  analytics.SetDeviceStatsEnabled(true);
}

// Three separate groups, so a refusal in one does not keep the others from being switched; the
// letter in the log tells which one failed.
void PrivacyPolicy::DisableAllReporting() {
  Guarded("PR - A", [this] { DisableAnalytics(); });
  Guarded("PR - B", [this] {
    // Leaves only this group; the AppLovin switches below still run.
    if (!AdObjectsActive()) return;
    auto& chartboost = Chartboost::Current();
    chartboost.SetRestrictDataCollection(true);
    chartboost.SetPiDataUseConsent(Chartboost::PiDataUseConsent::NoBehavioral);
    chartboost.AddDataUseConsent(Chartboost::GdprConsent::NonBehavioral);
  });
  Guarded("PR - C", [] {
    auto& appLovin = engine::AppLovinNetwork::Current();
    appLovin.SetHasUserConsent("false");
    appLovin.SetIsAgeRestrictedUser("true");
  });
}

// Analytics takes a limit and Chartboost a consent, so false becomes a limit of true and
// NonBehavioral. Each has its own try, so one refusal does not hold back the other.
void PrivacyPolicy::SetTracking(bool doTrack) {
  try {
    engine::AnalyticsService::Current().SetLimitUserTracking(!doTrack);
  } catch (const engine::ServiceError& error) {
    engine::Log::Error(std::string("Tracking limit not set: ") + error.what());
  }
  if (!AdObjectsActive()) return;
  try {
    Chartboost::Current().AddDataUseConsent(doTrack ? Chartboost::GdprConsent::Behavioral
                                                    : Chartboost::GdprConsent::NonBehavioral);
  } catch (const engine::ServiceError& error) {
    engine::Log::Error(std::string("Chartboost consent not set: ") + error.what());
  }
}

// Any stored value but 0 counts as opted out. OnToggleTrackingOptOut calls this method, so a
// setter that notified would lead straight back here.
void PrivacyPolicy::RefreshToggleTracking() {
  // The toggle shows the stored choice; setting it is not a choice of the player's, so its
  // change notification (bound to OnToggleTrackingOptOut) is not raised.
  if (OptOut() == 0) {
    if (optOutToggle) optOutToggle->SetIsOnWithoutNotify(false);
    SetTracking(true);
  } else {
    SetTracking(false);
    if (optOutToggle) optOutToggle->SetIsOnWithoutNotify(true);
  }
}

void PrivacyPolicy::ResumeReporting() {
  // Must come first: it limits tracking, and would undo a limit just lifted by the refresh.
  EnableAnalytics();
  RefreshToggleTracking();
}

void PrivacyPolicy::ActivateStartPolicy() {
  // Game time stands still until OnClickAcceptStartPolicy or OptOut2021Final sets the scale back
  // to 1.
  engine::Time::SetTimeScale(0.0f);
  DisableAllReporting();
  SetActive(startPolicy, true);
  UpdateStartPolicyUI();
}

// Reads the toggle afresh at each call. An unset toggle counts as off, which keeps the accept
// button locked and its group faded to 0.3.
void PrivacyPolicy::UpdateStartPolicyUI() {
  const bool on = startPolicyToggle && startPolicyToggle->isOn();
  SetActive(startPolicyArrowA, !on);
  SetActive(startPolicyArrowB, on);
  if (acceptStartPolicyButton) acceptStartPolicyButton->interactable = on;
  if (acceptStartPolicyButtonCanvasGroup) {
    acceptStartPolicyButtonCanvasGroup->SetAlpha(on ? 1.0f : 0.3f);
  }
}

void PrivacyPolicy::OnClickAcceptStartPolicy() {
  // Stored before the menu is loaded, so a privacy component starting there finds the agreement
  // and does not ask again.
  SetAgreedStartPolicy(1);
  engine::Time::SetTimeScale(1.0f);
  // Before the refresh below, because SetTracking reaches Chartboost only once the ad objects are
  // active.
  EnableGOs();
  Guarded("Analytics could not be switched on", [this] { EnableAnalytics(); });
  RefreshToggleTracking();
  if (engine::ActiveSceneName() == PRIVACY_SCENE) engine::LoadScene(MAIN_MENU_SCENE);
  SetActive(startPolicy, false);
}

void PrivacyPolicy::OnToggleTrackingOptOut() {
  if (!optOutToggle) return;
  // On means opted out: a ticked toggle stores 1, and the refresh then limits tracking.
  SetOptOut(optOutToggle->isOn() ? 1 : 0);
  RefreshToggleTracking();
}

// Opens on the main text even if the links were showing last time. The button for withdrawing
// appears only when the stored agreement is exactly 1.
void PrivacyPolicy::ActivatePolicyGUI() {
  SetActive(fadeOptOut2021, false);
  const int agreed = AgreedStartPolicy();
  engine::Log::Info("AgreedStartPolicy = " + std::to_string(agreed));
  SetActive(buttonOpenOptOutDialog2021, agreed == 1);
  sceneObject().SetActive(true);
  SetActive(_UI, true);
  SetActive(mainText, true);
  SetActive(policyLinks, false);
  SetActive(_UIBanner, false);
}

// Window and banner take turns: opening hides the banner, and closing brings it back until
// ClosePolicyBannerGUI.
void PrivacyPolicy::ClosePolicyGUI() {
  SetActive(_UI, false);
  SetActive(_UIBanner, true);
}

void PrivacyPolicy::ClosePolicyBannerGUI() {
  SetActive(_UIBanner, false);
}

bool PrivacyPolicy::IsUIActive() const {
  return _UI && _UI->activeSelf();
}

// Also covers the start policy, which IsUIActive leaves out; the banner counts for neither.
bool PrivacyPolicy::IsPolicyActive() const {
  return IsUIActive() || (startPolicy && startPolicy->activeSelf());
}

// The address is looked up at each click; a key without a value is logged and nothing opens.
void PrivacyPolicy::OpenPage(const char* configurationKey) {
  const auto address = engine::Configuration::Current().Get(configurationKey);
  if (!address) {
    engine::Log::Error(std::string("No web address is configured for \"") + configurationKey +
                       "\"");
    return;
  }
  engine::ApplicationShell::Current().OpenUrl(*address);
}

void PrivacyPolicy::OnButtonLinks() {
  OpenPage(engine::Configuration::STUDIO_PRIVACY_POLICY_URL);
}
void PrivacyPolicy::ButtonGooglePrivacyPolicy() {
  OpenPage(engine::Configuration::GOOGLE_PRIVACY_POLICY_URL);
}
void PrivacyPolicy::ButtonChartboostPrivacyPolicy() {
  OpenPage(engine::Configuration::CHARTBOOST_PRIVACY_POLICY_URL);
}
void PrivacyPolicy::ButtonVunglePrivacyPolicy() {
  OpenPage(engine::Configuration::VUNGLE_PRIVACY_POLICY_URL);
}
void PrivacyPolicy::ButtonApplovinPrivacyPolicy() {
  OpenPage(engine::Configuration::APPLOVIN_PRIVACY_POLICY_URL);
}
// Uses an opt-out key, where the other link buttons use privacy policy keys.
void PrivacyPolicy::ButtonFlurryPrivacyPolicy() {
  OpenPage(engine::Configuration::FLURRY_OPT_OUT_URL);
}
void PrivacyPolicy::ButtonNimboAdsPrivacyPolicy() {
  OpenPage(engine::Configuration::NIMBO_ADS_PRIVACY_POLICY_URL);
}

void PrivacyPolicy::OnButtonOptOut2021() {
  SetActive(optOutDialog2021, true);
}
void PrivacyPolicy::CloseOptOut2021() {
  SetActive(optOutDialog2021, false);
}

void PrivacyPolicy::OptOut2021Final() {
  // Back to 0, so the next start shows the start policy again.
  SetAgreedStartPolicy(0);
  SetAgreedPolicy(0);
  SetActive(fadeOptOut2021, true);
  // The goodbye and the quit wait in game time, which must run even when the start policy had
  // frozen it.
  engine::Time::SetTimeScale(1.0f);
  // Both delays count from now, so the goodbye text is up for 1.5 seconds before the quit at 3.
  ScheduleCall(&PrivacyPolicy::ShowTextGoodbye, 1.5f);
  ScheduleCall(&PrivacyPolicy::OnButtonOptOutQuit, 3.0f);
}

void PrivacyPolicy::ShowTextGoodbye() {
  SetActive(textGoodbye2021, true);
}

void PrivacyPolicy::OnButtonOptOutQuit() {
  engine::ApplicationShell::Current().Quit();
}

// This agreement is separate from the start policy; OnFirstActivated does not look at it.
void PrivacyPolicy::AgreePolicy() {
  SetAgreedPolicy(1);
  engine::LoadScene(AGREE_POLICY_SCENE);
}

// Clears only this agreement, and stays in the current scene.
void PrivacyPolicy::AgreePolicyReset() {
  SetAgreedPolicy(0);
}
