/*
 * Checks how the circle, dial and bar fuel gauges turn the fuel amount and the flight's events
 * into what is seen. A test adds the fuel controller, builds one or more gauges, then sets fuel or
 * raises a static event and runs frames before it reads the result. Two opacities are kept apart:
 * the canvas group's alpha hides, fades or pulses the whole gauge, while the full layer's own
 * colour lets the low layer show through. The event publishers and the time scale outlive a test,
 * so the fixture's clean-up matters to the next one.
 */
#include "fuel/fuel_progress_bar.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "flight_events/pause_publisher.h"
#include "flight_events/revive_permission_provider.h"
#include "flight_events/take_off_publisher.h"
#include "fuel/fuel_progress_bar_circle.h"
#include "fuel/fuel_progress_bar_dial.h"
#include "fuel/fuel_progress_bar_rect.h"
#include "support/engine_fixture.h"

namespace {

// The scene's fuel controller with its amount in the test's hands.
class SetFuelController : public FuelController {
 public:
  using FuelController::SetFuelAmount;
};

class FuelGaugeTest : public test::EngineTest {
 protected:
  // The pause test sets the time scale to 0; if it stopped early and nothing put the scale back,
  // later tests would run on a frozen clock.
  ~FuelGaugeTest() override {
    engine.scene().DestroyAll();
    engine::Time::SetTimeScale(1.0f);
  }

  void AddFuelController() { fuel = &Create("Fuel").AddComponent<SetFuelController>(); }

  // A gauge panel as the scene builds it: a canvas group on the gauge's object, the full layer
  // over the low one, and the gauge's own parts.
  template <class Gauge>
  Gauge& AddGauge() {
    engine::Scene::ConstructionScope scope(engine.scene());
    engine::SceneObject& panel = Create("FuelGauge");
    panel.AddComponent<engine::RectTransform>();
    panel.AddComponent<engine::CanvasGroup>();
    Gauge& gauge = panel.AddComponent<Gauge>();
    // The two layers start with different right anchors, 0.4 and 0.9, so the later check that the
    // bar's anchors are equal cannot pass on the set-up alone.
    auto layer = [&](const char* name, float anchorMaxX) -> engine::Image& {
      engine::SceneObject& object = Create(name, &panel.transform());
      object.AddComponent<engine::RectTransform>().SetAnchors({0, 0}, {anchorMaxX, 1});
      auto& image = object.AddComponent<engine::Image>();
      image.type = engine::Image::Type::Filled;
      return image;
    };
    gauge.barFuelLow = layer("Low", 0.4f);
    gauge.barFuelFull = layer("Full", 0.9f);
    // The branch is dropped at compile time for the other gauges, so dialHand is needed on the
    // dial type alone.
    if constexpr (std::is_same_v<Gauge, FuelProgressBarDial>) {
      gauge.dialHand = Create("Needle", &panel.transform()).template AddComponent<engine::Image>();
    }
    if constexpr (std::is_same_v<Gauge, FuelProgressBarRect>) {
      auto& slider = panel.AddComponent<engine::Slider>();
      // The listener tests its reference before each call, so a slider change after the reference
      // has gone empty does nothing.
      slider.onValueChanged.AddListener([bar = engine::Ref<FuelProgressBarRect>(gauge)](float) {
        if (bar) bar->HandleSliderValueChanged();
      });
    }
    return gauge;
  }

  static float Alpha(const FuelProgressBar& gauge) {
    return gauge.GetComponent<engine::CanvasGroup>()->alpha();
  }
  static float FullOpacity(const FuelProgressBar& gauge) { return gauge.barFuelFull->color.a; }

  // Stays null until AddFuelController runs; the first test leaves it out on purpose.
  SetFuelController* fuel = nullptr;
};

TEST_F(FuelGaugeTest, WithoutAFuelControllerTheGaugeReportsItAndStops) {
  engine::LogCapture log;
  auto& gauge = AddGauge<FuelProgressBarCircle>();
  Frame();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "FuelController not found."));
  EXPECT_FALSE(gauge.enabled());
  // A gauge that gives up must leave no listener behind, so both publishers still count zero.
  EXPECT_EQ(TakeOffPublisher::OnTakeOffEvent.Count(), 0u);
  EXPECT_EQ(PausePublisher::OnPauseEvent.Count(), 0u);
}

TEST_F(FuelGaugeTest, EachGaugeIsHiddenUntilTakeOffThoughItAlreadyShowsAFullTank) {
  AddFuelController();
  auto& circle = AddGauge<FuelProgressBarCircle>();
  auto& dial = AddGauge<FuelProgressBarDial>();
  auto& bar = AddGauge<FuelProgressBarRect>();
  Frames(2);
  // The list type is spelled out because the three pointers have different types and need the
  // common base.
  for (FuelProgressBar* gauge : std::initializer_list<FuelProgressBar*>{&circle, &dial, &bar}) {
    EXPECT_EQ(Alpha(*gauge), 0.0f);
  }
  EXPECT_EQ(circle.barFuelFull->fillAmount(), 1.0f);
  EXPECT_NEAR(dial.dialHand->transform().eulerAngles().z, 270.0f, 1e-3f);  // -90
  EXPECT_EQ(bar.GetComponent<engine::Slider>()->value(), 1.0f);

  TakeOffPublisher::OnTakeOffEvent.Raise();
  // At 60 frames a second, 30 frames are half of a one-second fade, hence about 0.5; the 35 after
  // them go past its end, where alpha must stop at exactly 1.
  Frames(30);
  EXPECT_NEAR(Alpha(circle), 0.5f, 0.05f);
  Frames(35);
  for (FuelProgressBar* gauge : std::initializer_list<FuelProgressBar*>{&circle, &dial, &bar}) {
    EXPECT_EQ(Alpha(*gauge), 1.0f);
  }
}

TEST_F(FuelGaugeTest, TheFullLayerFadesBelowHalfAndKeepsItsOpacityWhenFuelRises) {
  AddFuelController();
  auto& circle = AddGauge<FuelProgressBarCircle>();
  auto& bar = AddGauge<FuelProgressBarRect>();
  Frame();
  struct Step {
    float fuel;
    float opacity;
  };
  // Between 0.5 and 0.2 the opacity is (fuel - 0.2) / 0.3: 0.3 gives 1/3 and 0.45 gives 5/6. The
  // order matters: 0.55 comes straight after 0.3 to show that fuel above 0.5 leaves the last
  // opacity, 1/3, in place.
  const Step steps[] = {{0.6f, 1.0f},         {0.5f, 1.0f},         {0.3f, 1.0f / 3.0f},
                        {0.55f, 1.0f / 3.0f}, {0.45f, 5.0f / 6.0f}, {0.2f, 0.0f}};
  for (const Step& step : steps) {
    fuel->SetFuelAmount(step.fuel);
    Frame();
    EXPECT_NEAR(FullOpacity(circle), step.opacity, 1e-4f) << "circle at " << step.fuel;
    EXPECT_NEAR(FullOpacity(bar), step.opacity, 1e-4f) << "bar at " << step.fuel;
  }
  // The same ramp gives about -1/3 here, and the test expects that negative value to be stored
  // without clamping.
  fuel->SetFuelAmount(0.1f);
  Frame();
  EXPECT_LT(FullOpacity(circle), 0.0f);  // below blendEnd: drawn fully transparent
  // The bar's low layer follows the full layer's extent.
  EXPECT_EQ(bar.barFuelLow->rectTransform().anchorMax(),
            bar.barFuelFull->rectTransform().anchorMax());
  EXPECT_NEAR(circle.barFuelLow->fillAmount(), 0.1f, 1e-6f);
}

TEST_F(FuelGaugeTest, LowFuelPulsesFromFullOpacityAndSnapsBackWhenRefuelled) {
  AddFuelController();
  auto& dial = AddGauge<FuelProgressBarDial>();
  Frame();
  fuel->SetFuelAmount(0.25f);
  Frames(3);
  EXPECT_FALSE(dial.isBlinking());  // exactly the threshold is not low
  // No take-off was raised, so the gauge is still hidden; the blink below makes it visible by
  // itself.
  EXPECT_EQ(Alpha(dial), 0.0f);

  fuel->SetFuelAmount(0.24f);
  Frame();
  EXPECT_TRUE(dial.isBlinking());
  EXPECT_EQ(Alpha(dial), 1.0f);
  // The pulse is timed from the frame in which blinking began, so the start is read after that
  // frame.
  const float start = engine::Time::gameTime();
  float lowest = 1.0f;
  // 40 frames are about 0.67 s, or 6.7 radians at 10 a second: just over one full cycle, so the
  // trough near 0.31 s is included.
  for (int i = 0; i < 40; ++i) {
    Frame();
    const float t = engine::Time::gameTime() - start;
    // The wave runs from 0.25 to 1.25 and is cut off at 1, so the gauge stays fully opaque for
    // part of each cycle and never goes fully dark.
    EXPECT_NEAR(Alpha(dial), std::clamp(std::cos(t * 10.0f) * 0.5f + 0.75f, 0.0f, 1.0f), 1e-4f);
    lowest = std::min(lowest, Alpha(dial));
  }
  EXPECT_NEAR(lowest, 0.25f, 0.01f);

  fuel->SetFuelAmount(0.3f);
  Frame();
  EXPECT_FALSE(dial.isBlinking());
  EXPECT_EQ(Alpha(dial), 1.0f);
}

TEST_F(FuelGaugeTest, DuringAPauseOnlyTheRoundGaugeKeepsBlinking) {
  AddFuelController();
  auto& circle = AddGauge<FuelProgressBarCircle>();
  auto& dial = AddGauge<FuelProgressBarDial>();
  auto& bar = AddGauge<FuelProgressBarRect>();
  Frame();
  TakeOffPublisher::OnTakeOffEvent.Raise();
  fuel->SetFuelAmount(0.1f);
  // Longer than the one-second fade-in, so the low-fuel pulse is what remains when the pause
  // comes.
  Frames(70);

  engine::Time::SetTimeScale(0.0f);
  PausePublisher::OnPauseEvent.Raise();
  Frame();
  const float frozen = Alpha(circle);
  // More than a second of real frames while game time stands still: the dial and the bar must
  // reach 0 without help from the game clock.
  Frames(80);
  EXPECT_NEAR(Alpha(circle), frozen, 1e-4f);  // the frozen clock holds the pulse where it was
  EXPECT_GE(frozen, 0.25f);
  EXPECT_EQ(Alpha(dial), 0.0f);
  EXPECT_EQ(Alpha(bar), 0.0f);

  engine::Time::SetTimeScale(1.0f);
  PausePublisher::OnUnPauseEvent.Raise();
  // Two frames of a one-second fade would give only about 0.03, so an alpha of 0.25 or more has to
  // come from the pulse.
  Frames(2);
  EXPECT_TRUE(dial.isBlinking());
  EXPECT_GE(Alpha(dial), 0.25f);
}

TEST_F(FuelGaugeTest, RunningDryFadesOutAndAReviveFadesBackIn) {
  AddFuelController();
  auto& circle = AddGauge<FuelProgressBarCircle>();
  Frame();
  TakeOffPublisher::OnTakeOffEvent.Raise();
  Frames(65);
  ASSERT_EQ(Alpha(circle), 1.0f);
  // Raised by hand, so the tank does not have to be drained and no low-fuel blink gets in the way.
  FuelController::OnFuelEmptyEvent.Raise();
  // At 0.5 fuel nothing blinks, so the fade has the gauge to itself.
  fuel->SetFuelAmount(0.5f);
  Frames(65);
  EXPECT_EQ(Alpha(circle), 0.0f);
  RevivePermissionProvider::OnReviveGranted.Raise();
  Frames(65);
  EXPECT_EQ(Alpha(circle), 1.0f);
}

TEST_F(FuelGaugeTest, MoreThanAFullTankTurnsTheNeedlePastFullAndGrowsTheScaledCircle) {
  AddFuelController();
  auto& dial = AddGauge<FuelProgressBarDial>();
  auto& circle = AddGauge<FuelProgressBarCircle>();
  circle.decreaseByScaling = true;
  Frame();
  struct Case {
    float fuel;
    float needleDegrees;  // about +z; eulerAngles reports it in [0, 360)
  };
  // The needle stands at 90 - 180 * fuel degrees, with no stop at full: 1.0 gives -90, read as
  // 270, and 1.2 gives -126, read as 234.
  for (const Case c :
       {Case{0.0f, 90.0f}, Case{0.5f, 0.0f}, Case{1.0f, 270.0f}, Case{1.2f, 234.0f}}) {
    fuel->SetFuelAmount(c.fuel);
    Frame();
    const float z = dial.dialHand->transform().eulerAngles().z;
    // Adding 360 before the remainder lets a negative reading such as -126 compare equal to 234.
    EXPECT_NEAR(std::fmod(z + 360.0f, 360.0f), c.needleDegrees, 1e-2f) << c.fuel;
    EXPECT_EQ(circle.barFuelFull->transform().localScale(), engine::vec3(c.fuel, c.fuel, 1.0f));
    EXPECT_EQ(circle.barFuelLow->transform().localScale(), engine::vec3(c.fuel, c.fuel, 1.0f));
  }
}

}  // namespace
