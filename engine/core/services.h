// The engine's services as services of the application object: each
// Register… call hands cGame the create and destroy calls of one service
// (SetServiceHooks) and, where the service takes part in every frame, the
// frame hooks it installs while it exists. Call them before the application
// object is made; the render device has its own in window.h.
//
//   RegisterGUIService();
//   RegisterRenderServices();
//   RegisterTextureService();
//   RegisterInputService();
//   RegisterSoundService();
//   RegisterFontService();
//   RegisterScriptNamesService();
//   cGame game(desc);  // creates them in the order of eService
#pragma once

namespace vok {

// The GUI manager (e_svcGUI) over the virtual screen: the frame draws it in
// the overlay pass, ticks it, and gives it keys, characters and the mouse
// before the focused widget; it reads the cursor through the input hooks.
void RegisterGUIService();

// The texture manager (e_svcTextures); it also re-makes render targets after
// a device reset.
void RegisterTextureService();

// The input devices (e_svcInput): the window system's events feed them, the
// frame polls them, and the cursor is read from the engine window.
void RegisterInputService();

// The sound manager (e_svcSound), and the pause of all output while the
// window has no focus.
void RegisterSoundService();

// The font manager (e_svcFonts, with its script names) and the text renderer
// (e_svcTextRenderer); the font service also makes the console draw itself.
void RegisterFontService();

// The engine's names for scripts (e_svcScriptNames, last): everything of
// engine/bind, the class cGame, the globals theEngine, theGUI and
// vok_locale, and the console's prompt running typed lines as scripts.
// Needs the script host (e_svcScript).
void RegisterScriptNamesService();

}  // namespace vok
