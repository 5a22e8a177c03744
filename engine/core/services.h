// The engine's services as services of the application object: each
// Register… call hands cGame the create and destroy calls of one service
// (SetServiceHooks) and, where the service takes part in every frame, the
// frame hooks it installs while it exists. Call them before the application
// object is made; the render device has its own in window.h.
//
//   RegisterRenderServices();
//   RegisterTextureService();
//   RegisterSoundService();
//   RegisterFontService();
//   cGame game(desc);  // creates them in the order of eService
#pragma once

namespace vok {

// The texture manager (e_svcTextures); it also re-makes render targets after
// a device reset.
void RegisterTextureService();

// The sound manager (e_svcSound), and the pause of all output while the
// window has no focus.
void RegisterSoundService();

// The font manager (e_svcFonts, with its script names) and the text renderer
// (e_svcTextRenderer); the font service also makes the console draw itself.
void RegisterFontService();

}  // namespace vok
