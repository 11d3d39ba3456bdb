#include "scenes/privacy_ui.h"

#include <string>
#include <utility>

#include "ads/house_ad_screen.h"
#include "ads/interstitial_integration.h"
#include "engine/core/engine.h"
#include "engine/ui/canvas_group.h"
#include "privacy/fade_out_privacy.h"
#include "privacy/privacy_policy.h"
#include "scenes/ui_kit.h"

namespace {

using namespace engine;
using namespace ui_kit;
namespace names = privacy_ui;

constexpr const char* kStartPolicyText =
    "Before your first flight, here is how this game treats your data. Your progress and "
    "settings stay on this device. With your consent the game sends anonymous statistics about "
    "how it is played, and shows ads from our partners between flights. Unless you allow "
    "tracking below, those ads are not chosen from your data.\n"
    "You can read the full policy, change your choice or withdraw your consent at any time "
    "under Privacy in the main menu.";

constexpr const char* kPrivacyMainText =
    "Your flights, the journey on the map and your control settings are kept on this device "
    "only.\n"
    "With your consent the game sends anonymous play statistics and shows ads from the partner "
    "networks listed under Privacy pages. Tracking starts switched off each time you play: "
    "untick the box below to let the ad networks choose ads from your data until the game "
    "closes.\n"
    "Withdrawing your consent erases it and closes the game; the policy is shown again on the "
    "next start.";

// Shows `object` (and hides `other`) when the bound control fires.
std::function<void()> Swap(SceneObject& show, SceneObject& hide) {
  return [shown = Ref<SceneObject>(&show), hidden = Ref<SceneObject>(&hide)] {
    if (hidden) hidden->SetActive(false);
    if (shown) shown->SetActive(true);
  };
}

// The card shown on a launch without consent: the policy in short, the consent box with its two
// hints, the tracking choice, the full policy's page and the accept button.
void BuildStartPolicy(Scene& scene, Transform& root, PrivacyPolicy& policy, Toggle& optOut) {
  SceneObject& start = MakeElement(scene, names::kStartPolicy, root, Fill()).sceneObject();
  MakeBackdrop(scene, "StartPolicyBackdrop", start.transform());
  const Panel card = MakePanel(scene, "StartPolicyCard", start.transform(),
                               Centered({0, 0}, {860, 580}), colors::kCard, 30.0f);
  Transform& c = card.content.transform();
  MakeTitle(scene, "StartPolicyTitle", c, "Welcome aboard!", At({0, 1}, {0, 0}, {800, 56}),
            colors::kInk, Text::Anchor::MiddleLeft);
  MakeBody(scene, "StartPolicyText", c, kStartPolicyText, At({0, 1}, {0, -66}, {800, 220}));

  ToggleParts consent = MakeToggle(scene, names::kConsentToggle, c, "I accept the privacy policy",
                                   At({0, 1}, {0, -296}, {440, 52}), false);
  consent.label.bold = true;
  // Keys start on the box; once it is ticked the focus moves on to Accept.
  consent.toggle.focusPriority = 1;
  consent.toggle.onValueChanged.AddListener([ref = Ref<PrivacyPolicy>(&policy)](bool) {
    if (ref) ref->UpdateStartPolicyUI();
  });
  Text& hintOff =
      MakeBody(scene, names::kArrowA, c, "\u2190 Tick the box to go on",
               At({0, 1}, {450, -296}, {350, 52}), colors::kAccent, Text::Anchor::MiddleLeft);
  hintOff.bold = true;
  Text& hintOn =
      MakeBody(scene, names::kArrowB, c, "Thank you! Ready for take-off.",
               At({0, 1}, {450, -296}, {350, 52}), colors::kSky, Text::Anchor::MiddleLeft);
  hintOn.bold = true;

  // The start card's tracking box mirrors the privacy screen's, which the policy keeps.
  ToggleParts startOptOut = MakeToggle(scene, names::kStartOptOutToggle, c,
                                       "Don't track me (ads are not chosen from my data)",
                                       At({0, 1}, {0, -356}, {800, 52}), true);
  startOptOut.toggle.onValueChanged.AddListener([main = Ref<Toggle>(&optOut)](bool on) {
    if (main) main->SetIsOn(on);
  });
  optOut.onValueChanged.AddListener([mirror = Ref<Toggle>(&startOptOut.toggle)](bool on) {
    if (mirror) mirror->SetIsOnWithoutNotify(on);
  });

  ButtonParts read = MakeButton(scene, names::kReadPolicyButton, c, "Read the full policy",
                                At({0, 0}, {0, 0}, {330, 64}), ButtonKind::Quiet);
  read.button.onClick.AddListener(&policy, &PrivacyPolicy::OnButtonLinks);
  ButtonParts accept = MakeButton(scene, names::kAcceptButton, c, "Accept",
                                  At({1, 0}, {0, 0}, kButtonSize), ButtonKind::Primary);
  accept.button.onClick.AddListener(&policy, &PrivacyPolicy::OnClickAcceptStartPolicy);
  accept.button.focusPriority = 2;
  auto& acceptGroup = accept.button.sceneObject().AddComponent<CanvasGroup>();

  policy.startPolicy = start;
  policy.startPolicyArrowA = hintOff.sceneObject();
  policy.startPolicyArrowB = hintOn.sceneObject();
  policy.startPolicyToggle = &consent.toggle;
  policy.acceptStartPolicyButton = &accept.button;
  policy.acceptStartPolicyButtonCanvasGroup = &acceptGroup;
}

// The privacy screen: the policy text or the list of privacy pages, the tracking box, and the
// way to withdraw. Built before the start card, which mirrors its tracking box.
Toggle& BuildPrivacyScreen(Scene& scene, Transform& root, PrivacyPolicy& policy) {
  SceneObject& screen = MakeElement(scene, names::kPrivacyScreen, root, Fill()).sceneObject();
  MakeBackdrop(scene, "PrivacyBackdrop", screen.transform());
  const Panel card = MakePanel(scene, "PrivacyCard", screen.transform(),
                               Centered({0, 0}, {900, 590}), colors::kCard, 30.0f);
  Transform& c = card.content.transform();
  MakeTitle(scene, "PrivacyTitle", c, "Privacy", At({0, 1}, {0, 0}, {500, 56}), colors::kInk,
            Text::Anchor::MiddleLeft);
  ButtonParts close = MakeButton(scene, names::kClosePrivacyButton, c, "Close",
                                 At({1, 1}, {0, 0}, {150, 56}), ButtonKind::Quiet);
  close.button.onClick.AddListener(&policy, &PrivacyPolicy::ClosePolicyGUI);
  AddBackKey(close.button);

  Text& mainText =
      MakeBody(scene, names::kMainText, c, kPrivacyMainText, At({0, 1}, {0, -70}, {840, 300}));

  // The privacy pages, two columns of buttons in place of the main text.
  SceneObject& links =
      MakeElement(scene, names::kPolicyLinks, c, At({0, 1}, {0, -70}, {840, 300})).sceneObject();
  struct Page {
    const char* name;
    const char* label;
    void (PrivacyPolicy::*open)();
  };
  const Page pages[] = {
      {"StudioPolicyButton", "Our privacy policy", &PrivacyPolicy::OnButtonLinks},
      {"GooglePolicyButton", "Google", &PrivacyPolicy::ButtonGooglePrivacyPolicy},
      {"ChartboostPolicyButton", "Chartboost", &PrivacyPolicy::ButtonChartboostPrivacyPolicy},
      {"VunglePolicyButton", "Vungle", &PrivacyPolicy::ButtonVunglePrivacyPolicy},
      {"ApplovinPolicyButton", "AppLovin", &PrivacyPolicy::ButtonApplovinPrivacyPolicy},
      {"FlurryPolicyButton", "Flurry opt-out", &PrivacyPolicy::ButtonFlurryPrivacyPolicy},
      {"NimboPolicyButton", "Nimbo Ads", &PrivacyPolicy::ButtonNimboAdsPrivacyPolicy},
  };
  int index = 0;
  for (const Page& page : pages) {
    const float x = (index % 2 == 0) ? 0.0f : 430.0f;
    const float y = -static_cast<float>(index / 2) * 70.0f;
    ButtonParts button = MakeButton(scene, page.name, links.transform(), page.label,
                                    At({0, 1}, {x, y}, {410, 58}), ButtonKind::Secondary);
    button.button.onClick.AddListener(&policy, page.open);
    ++index;
  }
  ButtonParts hideLinks = MakeButton(scene, names::kHideLinksButton, links.transform(), "Back",
                                     At({0, 1}, {430, -210}, {410, 58}), ButtonKind::Quiet);
  hideLinks.button.onClick.AddListener(Swap(mainText.sceneObject(), links));

  ToggleParts optOut =
      MakeToggle(scene, names::kOptOutToggle, c, "Don't track me (ads are not chosen from my data)",
                 At({0, 0}, {0, 84}, {840, 52}), true);
  optOut.toggle.focusPriority = 1;  // the screen's one choice comes first for keys
  optOut.toggle.onValueChanged.AddListener([ref = Ref<PrivacyPolicy>(&policy)](bool) {
    if (ref) ref->OnToggleTrackingOptOut();
  });

  ButtonParts showLinks = MakeButton(scene, names::kShowLinksButton, c, "Privacy pages",
                                     At({0, 0}, {0, 0}, {280, 64}), ButtonKind::Secondary);
  showLinks.button.onClick.AddListener(Swap(links, mainText.sceneObject()));
  ButtonParts withdraw = MakeButton(scene, names::kWithdrawButton, c, "Withdraw consent",
                                    At({1, 0}, {0, 0}, {320, 64}), ButtonKind::Danger);
  withdraw.button.onClick.AddListener(&policy, &PrivacyPolicy::OnButtonOptOut2021);

  policy._UI = screen;
  policy.mainText = mainText.sceneObject();
  policy.policyLinks = links;
  policy.optOutToggle = &optOut.toggle;
  policy.buttonOpenOptOutDialog2021 = withdraw.button.sceneObject();
  return optOut.toggle;
}

// The withdrawal: a dialog asking to confirm, then the black overlay with its goodbye.
void BuildWithdrawal(Scene& scene, Transform& root, PrivacyPolicy& policy) {
  SceneObject& dialog = MakeElement(scene, names::kWithdrawDialog, root, Fill()).sceneObject();
  MakeBackdrop(scene, "WithdrawBackdrop", dialog.transform());
  const Panel card = MakePanel(scene, "WithdrawCard", dialog.transform(),
                               Centered({0, 0}, {680, 360}), colors::kCard, 30.0f);
  Transform& c = card.content.transform();
  MakeHeading(scene, "WithdrawTitle", c, "Withdraw your consent?", At({0, 1}, {0, 0}, {620, 48}));
  MakeBody(scene, "WithdrawText", c,
           "Your consent will be erased and the game will close. The next time you start it, "
           "the privacy policy is shown again.",
           At({0, 1}, {0, -60}, {620, 130}));
  ButtonParts cancel = MakeButton(scene, names::kWithdrawCancelButton, c, "Keep playing",
                                  At({0, 0}, {0, 0}, {260, 64}), ButtonKind::Quiet);
  cancel.button.onClick.AddListener(&policy, &PrivacyPolicy::CloseOptOut2021);
  AddBackKey(cancel.button);
  ButtonParts confirm = MakeButton(scene, names::kWithdrawConfirmButton, c, "Withdraw and quit",
                                   At({1, 0}, {0, 0}, {300, 64}), ButtonKind::Danger);
  confirm.button.onClick.AddListener(&policy, &PrivacyPolicy::OptOut2021Final);

  RectTransform& fadeRect = MakeElement(scene, names::kFadeOverlay, root, Fill());
  AddImage(fadeRect, {0, 0, 0, 1});
  auto& fadeGroup = fadeRect.sceneObject().AddComponent<CanvasGroup>();
  fadeRect.sceneObject().AddComponent<FadeOutPrivacy>().canvasGroup = &fadeGroup;
  Text& goodbye = MakeTitle(scene, names::kGoodbyeText, fadeRect.transform(),
                            "Goodbye, and thank you for flying!", Fill(40.0f), colors::kLight);

  policy.optOutDialog2021 = dialog;
  policy.fadeOptOut2021 = fadeRect.sceneObject();
  policy.textGoodbye2021 = goodbye.sceneObject();
}

}  // namespace

PrivacyPolicy& BuildPrivacyUi(Scene& scene) {
  // The interstitial ads wait, switched off, for the player's consent. The Chartboost object
  // sits below them until the policy makes it a root of its own.
  SceneObject& interstitial = scene.CreateObject(names::kInterstitialObject);
  interstitial.AddComponent<InterstitialIntegration>();
  SceneObject& chartboost = scene.CreateObject(names::kChartboostObject, &interstitial.transform());
  chartboost.SetActive(false);
  interstitial.SetActive(false);
  // The offline networks show their ads on the house-ad screen; one serves the whole run.
  if (scene.FindFirst<HouseAdScreen>(true) == nullptr) HouseAdScreen::Build(scene);

  Canvas& canvas = MakeCanvas(scene, names::kCanvas, 50);
  Transform& root = canvas.transform();
  auto& policy = canvas.sceneObject().AddComponent<PrivacyPolicy>();
  Toggle& optOut = BuildPrivacyScreen(scene, root, policy);
  BuildStartPolicy(scene, root, policy, optOut);
  BuildWithdrawal(scene, root, policy);
  policy.interstitialIntegrationGO = interstitial;
  policy.chartboostGO = chartboost;
  return policy;
}
