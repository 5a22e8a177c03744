-- The choice of theme and level when the game has more than one theme: the
-- themes' pictures on the left, the levels of the chosen one on the right
-- (locked ones beyond the player's progress), the names of both below.
GetScript():LoadFile("{StaticPath}/gui/game_style.lua")
GetScript():LoadFile("{StaticPath}/gui/game_start.lua")

function FillWindow(w)
  StartScreen(w, true)
end
