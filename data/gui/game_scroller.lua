-- The panel over a scroller stage: the top strip, and under it the time
-- left until the stage is won.
GetScript():LoadFile("{StaticPath}/gui/game_style.lua")
GetScript():LoadFile("{StaticPath}/gui/game_panel.lua")

function FillWindow(w)
  LevelPanel(w)
  PanelBar(w, "frmTime", "lbTime", "Time", Style.dim, "pbTime")
end
