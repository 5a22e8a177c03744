-- The pause screen over a running level: go on, change the options, end
-- the level (the game is saved and the main menu follows) or quit.
GetScript():LoadFile("{StaticPath}/gui/game_style.lua")

function FillWindow(w)
  Style.Window(w, true)
  Style.Veil(w, "imgVeil")
  -- Two layers of the panel: the screen behind stays out of the way.
  Style.Panel(w, "frmPauseBack", 240, 110, 320, 370)
  Style.Panel(w, "frmPause", 240, 110, 320, 370)
  Style.Label(w, "lbTitle", 256, 410, 288, 50, 32, "Paused", Style.white)
  Style.Button(w, "btResume", 290, 330, 220, "Resume")
  Style.Button(w, "btOptions", 290, 268, 220, "Options")
  Style.Button(w, "btEnd", 290, 206, 220, "Main menu")
  Style.Button(w, "btExit", 290, 144, 220, "Quit game")
end
