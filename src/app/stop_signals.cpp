#include "app/stop_signals.h"

#include <signal.h>
#include <unistd.h>

namespace {
volatile std::sig_atomic_t g_stopSignal = 0;

void HandleStop(int signal) {
  g_stopSignal = signal;
}

void HandleHangUp(int) {
  // Only async-signal-safe calls here: kill is one.
  ::kill(::getpid(), SIGTERM);
}
}  // namespace

void TreatHangUpAsTerminate() {
  struct sigaction previous {};
  if (::sigaction(SIGHUP, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) return;
  struct sigaction hangUp {};
  hangUp.sa_handler = HandleHangUp;
  sigemptyset(&hangUp.sa_mask);
  ::sigaction(SIGHUP, &hangUp, nullptr);
}

StopSignals::StopSignals() {
  g_stopSignal = 0;
  _previousInterrupt = std::signal(SIGINT, HandleStop);
  _previousTerminate = std::signal(SIGTERM, HandleStop);
}

StopSignals::~StopSignals() {
  std::signal(SIGINT, _previousInterrupt == SIG_ERR ? SIG_DFL : _previousInterrupt);
  std::signal(SIGTERM, _previousTerminate == SIG_ERR ? SIG_DFL : _previousTerminate);
}

bool StopSignals::received() const {
  return g_stopSignal != 0;
}
