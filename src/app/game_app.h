#pragma once

#include "app/command_line.h"

// Starts the game as the command line says and runs it until it ends. Returns the exit code.
int RunGame(const CommandLine& options);
