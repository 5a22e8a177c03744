-- The choice of level when the game has one theme: its picture on the
-- left, its levels on the right (locked ones beyond the player's
-- progress), the names below.
GetScript():LoadFile("{StaticPath}/gui/game_style.lua")
GetScript():LoadFile("{StaticPath}/gui/game_start.lua")

function FillWindow(w)
  StartScreen(w, false)
end
