#pragma once

namespace engine {

// The analytics service: usage statistics the game may send once the player has consented.
// Each switch may throw ServiceError when the service refuses it.
class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;

  // Whether the service starts by itself at the next program start.
  virtual void SetInitializeOnStartup(bool on) = 0;
  virtual void SetEnabled(bool on) = 0;
  // On: the service must not track this user across apps (no advertising identifier).
  virtual void SetLimitUserTracking(bool on) = 0;
  // Collection of device statistics (model, memory, screen).
  virtual void SetDeviceStatsEnabled(bool on) = 0;

  // The installed service; an offline one that only records until start-up installs another.
  static AnalyticsService& Current();
  static void SetCurrent(AnalyticsService* service);
};

// Crash and performance reporting. The game keeps it off.
class PerformanceReporting {
 public:
  virtual ~PerformanceReporting() = default;

  virtual void SetEnabled(bool on) = 0;

  static PerformanceReporting& Current();
  static void SetCurrent(PerformanceReporting* service);
};

}  // namespace engine
