#pragma once

#include "engine/core/scene.h"

class PrivacyPolicy;

// Object names a scene or test can look up.
namespace privacy_ui {
inline constexpr const char* kCanvas = "PrivacyCanvas";  // carries the PrivacyPolicy
inline constexpr const char* kStartPolicy = "StartPolicy";
inline constexpr const char* kConsentToggle = "ConsentToggle";
inline constexpr const char* kStartOptOutToggle = "StartOptOutToggle";
inline constexpr const char* kArrowA = "ConsentHintOff";
inline constexpr const char* kArrowB = "ConsentHintOn";
inline constexpr const char* kAcceptButton = "AcceptButton";
inline constexpr const char* kReadPolicyButton = "ReadPolicyButton";
inline constexpr const char* kPrivacyScreen = "PrivacyScreen";
inline constexpr const char* kMainText = "PrivacyMainText";
inline constexpr const char* kPolicyLinks = "PolicyLinks";
inline constexpr const char* kShowLinksButton = "PrivacyPagesButton";
inline constexpr const char* kHideLinksButton = "PrivacyPagesBackButton";
inline constexpr const char* kOptOutToggle = "OptOutToggle";
inline constexpr const char* kClosePrivacyButton = "ClosePrivacyButton";
inline constexpr const char* kWithdrawButton = "WithdrawConsentButton";
inline constexpr const char* kWithdrawDialog = "WithdrawDialog";
inline constexpr const char* kWithdrawCancelButton = "WithdrawCancelButton";
inline constexpr const char* kWithdrawConfirmButton = "WithdrawConfirmButton";
inline constexpr const char* kFadeOverlay = "WithdrawFade";
inline constexpr const char* kGoodbyeText = "GoodbyeText";
inline constexpr const char* kInterstitialObject = "InterstitialIntegration";
inline constexpr const char* kChartboostObject = "Chartboost";
}  // namespace privacy_ui

// The privacy UI every scene that offers it carries, on its own canvas drawn over the scene's
// other UI: the start-policy card (shown on a launch without consent), the privacy screen with
// the policy text, the privacy pages and the tracking opt-out (hidden until
// PrivacyPolicy::ActivatePolicyGUI opens it), the withdrawal dialog with its fade to black and
// goodbye, and the interstitial ads object (with the Chartboost object below it), inactive until
// the policy switches it on. Needs the scene's "SoundFX" source for the clicks.
PrivacyPolicy& BuildPrivacyUi(engine::Scene& scene);
