#pragma once

#include <string>

namespace engine {

// Time since the process was started, for the start-up lines of the log ("Window mapped after
// 120 ms"). On Linux it counts from the kernel's start time of the process (which ticks in
// 10 ms steps, so a figure may read up to 10 ms long, never short); elsewhere from the first
// call, which the game makes as the first thing in main.
double MillisecondsSinceLaunch();

// Logs "<what> after N ms" the first time it is called for `what`; later calls do nothing.
void LogLaunchMilestone(const std::string& what);

}  // namespace engine
