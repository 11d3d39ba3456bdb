#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/toggle.h"

// The privacy policy, the tracking consent and their screens.
//
// In the start-up scene "Privacy" it shows the start policy on first launch, with the game frozen
// (time scale 0) and all reporting off, until the player accepts; later launches go straight on
// to "MainMenu". In other scenes it offers the privacy screen and switches the ad objects on once
// the policy has been accepted. Every start sets the tracking opt-out on again. The withdrawal
// dialog erases the consent, fades to black, says goodbye and quits.
//
// Fields are set by the scene; those marked optional may stay unset.
class PrivacyPolicy : public engine::Component {
 public:
  // Stored keys (integers).
  static constexpr const char* AGREED_START_POLICY = "AGREED_START_POLICY";
  static constexpr const char* AGREED_POLICY = "AGREED_POLICY";
  static constexpr const char* OPT_OUT_TOGGLE = "OPT_OUT_TOGGLE";

  static constexpr const char* PRIVACY_SCENE = "Privacy";
  static constexpr const char* MAIN_MENU_SCENE = "MainMenu";
  static constexpr const char* AGREE_POLICY_SCENE = "Game";

  // Stored properties: read from and written straight to their keys.
  static int AgreedStartPolicy();
  static void SetAgreedStartPolicy(int value);
  static int AgreedPolicy();
  static void SetAgreedPolicy(int value);
  static int OptOut();
  static void SetOptOut(int value);

  // The privacy component that started last; empty when it is gone.
  static inline engine::Ref<PrivacyPolicy> Instance;
  static inline bool TempAgreedPolicy = false;

  engine::Ref<engine::SceneObject> mainText;
  engine::Ref<engine::SceneObject> policyLinks;
  engine::Ref<engine::SceneObject> _UI;
  engine::Ref<engine::SceneObject> _UIBanner;          // optional
  engine::Ref<engine::SceneObject> startPolicy;        // optional
  engine::Ref<engine::SceneObject> startPolicyArrowA;  // optional: shown while consent is off
  engine::Ref<engine::SceneObject> startPolicyArrowB;  // optional: shown while consent is on
  engine::Ref<engine::Toggle> startPolicyToggle;
  engine::Ref<engine::Button> acceptStartPolicyButton;  // optional
  engine::Ref<engine::Toggle> optOutToggle;             // optional; on = opted out
  engine::Ref<engine::CanvasGroup> acceptStartPolicyButtonCanvasGroup;
  engine::Ref<engine::SceneObject> interstitialIntegrationGO;
  engine::Ref<engine::SceneObject> chartboostGO;
  engine::Ref<engine::SceneObject> optOutDialog2021;
  engine::Ref<engine::SceneObject> buttonOpenOptOutDialog2021;
  engine::Ref<engine::SceneObject> fadeOptOut2021;
  engine::Ref<engine::SceneObject> textGoodbye2021;

  // Bound to the controls of the screens.
  void OnClickAcceptStartPolicy();
  // Must run when the consent toggle changes: nothing else makes the accept button clickable.
  void UpdateStartPolicyUI();
  void OnToggleTrackingOptOut();
  void ActivatePolicyGUI();
  void ClosePolicyGUI();
  void ClosePolicyBannerGUI();
  bool IsUIActive() const;
  bool IsPolicyActive() const;

  // The privacy pages, opened in the browser; their addresses are configuration values.
  void OnButtonLinks();
  void ButtonGooglePrivacyPolicy();
  void ButtonChartboostPrivacyPolicy();
  void ButtonVunglePrivacyPolicy();
  void ButtonApplovinPrivacyPolicy();
  void ButtonFlurryPrivacyPolicy();
  void ButtonNimboAdsPrivacyPolicy();

  // The withdrawal dialog.
  void OnButtonOptOut2021();
  void CloseOptOut2021();
  void OptOut2021Final();
  void OnButtonOptOutQuit();

  void AgreePolicy();
  static void AgreePolicyReset();

 protected:
  void OnCreated() override;
  void OnFirstActivated() override;

 private:
  void EnableGOs();
  void DisableAnalytics();
  void EnableAnalytics();
  void DisableAllReporting();
  void SetTracking(bool doTrack);
  void RefreshToggleTracking();
  void ActivateStartPolicy();
  void ShowTextGoodbye();
  void ResumeReporting();
  void OpenPage(const char* configurationKey);
  bool AdObjectsActive() const;
};
