#pragma once

#include <array>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"
#include "engine/core/template.h"
#include "engine/render/texture.h"

class CreatePickups;
class NotificationUI;

// The pickups as the flight scene places them: a glowing low-poly core (a ball, a cube or a
// diamond by kind, a can for fuel) inside two spinning rings, on a trigger with a chime. Meshes
// and materials are shared by every copy.
namespace pickup_art {

// Local scale of a fresh pickup (its sphere is then about this many units across).
inline constexpr float PICKUP_SCALE = 4.0f;
// Trigger radius in the pickup's own units (a little wider than the rings).
inline constexpr float TRIGGER_RADIUS = 0.6f;

// Colour of each quota kind and of the fuel pickup.
engine::Color KindColor(int kind);
inline constexpr engine::Color FUEL_COLOR{0.95f, 0.35f, 0.12f, 1.0f};

// Template "PickupSphere<kind>": a PickupSphere with PickupIndex `kind` (0 to 2).
engine::Template PickupSphereTemplate(int kind);
// Template "FuelPickup": a PickupItem of type Fuel.
engine::Template FuelPickupTemplate();
// Gives the spawner the three sphere templates and the fuel template.
void SetUpCreatePickups(CreatePickups& spawner);

// Pictures for the notification window: a disc in the kind's colour, and a fuel can.
std::shared_ptr<engine::Texture> KindPicture(int kind);
std::shared_ptr<engine::Texture> FuelPicture();
// The edge marker that points to the next needed pickup: a white arrow pointing up (tinted in
// the kind's colour by the marker).
std::shared_ptr<engine::Texture> MarkerPicture();
// Corner brackets that ring a far pickup in view; tinted like the arrow.
std::shared_ptr<engine::Texture> RingPicture();
// Gives the notification window its four pictures.
void SetUpNotificationPictures(NotificationUI& ui);

// The collection sounds: a rising chime, and a lower double note for fuel.
engine::AudioClipPtr PickupChime();
engine::AudioClipPtr FuelChime();

}  // namespace pickup_art
