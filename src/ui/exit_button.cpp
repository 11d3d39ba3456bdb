/*
 * Passes a button's click to the application shell as a quit request.
 */
#include "ui/exit_button.h"

#include "engine/services/app_shell.h"

void ExitButton::Activate() {
  engine::ApplicationShell::Current().Quit();
}
