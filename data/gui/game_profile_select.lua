-- The players of this computer: a list of names with their difficulty, a
-- scroll bar beside it when they do not all fit, and the buttons to add a
-- player, to delete the chosen one and to play as the chosen one.
GetScript():LoadFile("{StaticPath}/gui/game_style.lua")

function FillWindow(w)
  Style.Window(w, true)
  Style.Veil(w, "imgVeil")
  -- Over the main menu, which stays behind the veil.
  Style.Panel(w, "frmPlayersBack", 160, 28, 480, 536)
  Style.Panel(w, "frmPlayers", 160, 28, 480, 536)
  Style.Label(w, "lbTitle", 176, 490, 448, 50, 32, "Players", Style.white)
  Style.Label(w, "lbChoose", 176, 446, 448, 28, 16, "Who is playing?", Style.dim)

  -- Eight rows of names inside a frame of their own.
  Style.Panel(w, "frmList", 196, 166, 408, 256)
  Style.List(w, "lstProfile", 206, 174, 364, 240, 20, 30)
  local bar = Style.Slider(w, "slProfile", 578, 178, 16)
  bar:SetSize(16, 232)
  bar:SetVertical(true)

  Style.Button(w, "btAdd", 186, 98, 136, "New")
  Style.Button(w, "btDelete", 332, 98, 136, "Delete")
  Style.Button(w, "btOk", 478, 98, 136, "Play")
  Style.Label(w, "lbHint", 176, 50, 448, 24, 14, "Up, Down: choose    Enter: play", Style.dim)
end
