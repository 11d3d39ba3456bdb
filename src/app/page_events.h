#pragma once

// What the game does when the player leaves it for a moment: another window or tab, a phone
// turned upright, a locked screen.

// Pauses a flight in progress, as the back key does. Does nothing outside a flight, before its
// play has begun, or while the level is already stopping.
void PauseRunningFlight();
