-- The pause screen over a running level: go on, end the level (the game
-- is saved and the main menu follows) or quit.
GetScript():LoadFile("{StaticPath}/gui/game_style.lua")

function FillWindow(w)
  Style.Window(w, true)
  Style.Veil(w, "imgVeil")
  -- Two layers of the panel: the screen behind stays out of the way.
  Style.Panel(w, "frmPauseBack", 240, 130, 320, 330)
  Style.Panel(w, "frmPause", 240, 130, 320, 330)
  Style.Label(w, "lbTitle", 256, 390, 288, 50, 32, "Paused", Style.white)
  Style.Button(w, "btResume", 290, 310, 220, "Resume")
  Style.Button(w, "btEnd", 290, 240, 220, "Main menu")
  Style.Button(w, "btExit", 290, 170, 220, "Quit game")
end
