// The menu background's previews that the screens ask for: the bat of the
// upgrade screen and the level chosen on the start screens. The menu scene
// shows them; until it does, the screens ask and nothing is drawn.
#include <string>

#include "game/app/kolbax.h"

void cKolbax::ShowMenuBat(const std::string& /*bat*/) {}

void cKolbax::ShowMenuLevel(const std::string& /*theme*/, int /*level*/) {}
