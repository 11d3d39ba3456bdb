#pragma once

#include <string>

namespace engine::web {

// The browser build's ties to its page (web/shell.js). Off the web each of these does nothing.

// Why the page could not open the persistent storage (private browsing, storage refused or
// full); empty when it is open, and always off the web.
std::string StorageProblem();
// Starts writing what changed in the persistent folder to the browser's storage. Writes made
// while one is running are written by one more pass after it; the page also writes on leaving.
void PersistStorage();
// The game has stopped for good (the player quit): the page shows its closing card.
void NotifyStopped();
// Tilt steering was chosen: where the browser reads the device's orientation only with the
// player's leave (an iPhone), the page asks for it, at once or at the next tap.
void AskMotionPermission();

}  // namespace engine::web
