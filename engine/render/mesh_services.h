// The mesh, material and scene managers as engine services: made at start-up
// before anything is loaded and destroyed at shutdown, in reverse order.
#pragma once

namespace vok {

// Makes the three managers now (a second call only warns, per manager).
void RegisterMeshServices();
void UnregisterMeshServices();

}  // namespace vok
