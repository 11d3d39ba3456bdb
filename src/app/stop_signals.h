#pragma once

#include <csignal>

// A closed terminal (SIGHUP) ends the game as a SIGTERM does: its handler sends the process a
// SIGTERM, which a headless run (StopSignals) or the window's library (a quit event) turns into
// the normal end of the run, summary and all. A hang-up that was ignored when the game started
// (nohup) stays ignored.
void TreatHangUpAsTerminate();

// While it lives, Ctrl+C or a SIGTERM (a soak script, a service manager) asks a headless run to
// end after the frame, the normal way: the summary lines are logged and every object is
// destroyed. The handlers before it are put back when it goes.
class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // A stop was asked for since this object was made.
  bool received() const;

 private:
  void (*_previousInterrupt)(int) = SIG_DFL;
  void (*_previousTerminate)(int) = SIG_DFL;
};
