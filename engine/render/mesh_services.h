// The mesh, material and scene managers as engine services: made at start-up
// before anything is loaded and destroyed at shutdown, in reverse order.
#pragma once

#include "engine/core/game.h"

namespace vok {

// Create makes the material, mesh and scene managers; destroy deletes them.
sServiceHooks MeshServiceHooks();
// Makes the three managers now (a second call only warns, per manager).
void RegisterMeshServices();
void UnregisterMeshServices();

}  // namespace vok
