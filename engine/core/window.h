// The render device as a service of the application object, and its part
// in every frame.
//
// The window operations themselves are members of cGame (CreateWindow,
// DestroyWindow, SetDisplay, the display modes and gamma; see game.h); the
// window and the display live in engine/render (sdl_window.h, display.h).
// RegisterRenderServices makes the render device and the buffer manager
// services of the application object and installs the frame's calls into
// the device:
//
//   RegisterRenderServices();           // before cGame is made
//   cGame game(desc);                   // creates the device object
//   game.CreateWindow(800, 600, 32, true);
//
// The frame then draws the focused widget in the 3D scene pass (depth test
// on), the GUI and console in the 2D overlay pass over the virtual screen,
// and presents. A screenshot key saves the picture (screenshot.h).
#pragma once

namespace vok {

// Registers the render device (CreateRender/DestroyRender) and the vertex
// and index buffer manager as services.
void RegisterRenderServices();

}  // namespace vok
