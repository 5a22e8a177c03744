-- A new player: his name (six letters at most) and how hard the game
-- should be. The dialog stands over the list of players.
GetScript():LoadFile("{StaticPath}/gui/game_style.lua")

function FillWindow(w)
  Style.Window(w, true)
  Style.Veil(w, "imgVeil")
  Style.Panel(w, "frmNewBack", 190, 130, 420, 340)
  Style.Panel(w, "frmNew", 190, 130, 420, 340)
  Style.Label(w, "lbTitle", 206, 402, 388, 50, 32, "New player", Style.white)

  local left = cAlign.Left + cAlign.Middle
  Style.Label(w, "lbName", 226, 340, 120, 40, 20, "Name", Style.text, left)
  Style.Edit(w, "name", 350, 340, 220, 40, 22, ""):SetMaxLength(6)

  Style.Label(w, "lbDifficulty", 226, 284, 348, 30, 20, "Difficulty", Style.text, left)
  Style.CheckBox(w, "easy", 226, 246, 110, 20, " Easy")
  Style.CheckBox(w, "medium", 344, 246, 120, 20, " Medium")
  Style.CheckBox(w, "hard", 478, 246, 100, 20, " Hard")

  Style.Button(w, "ok", 222, 156, 170, "Create")
  Style.Button(w, "escape", 408, 156, 170, "Cancel")
  Style.Label(w, "lbHint", 206, 212, 388, 24, 14, "Left, Right: difficulty", Style.dim)
end
