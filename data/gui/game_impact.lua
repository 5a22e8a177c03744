-- The panel over a standard level: the top strip, and under it the bosses'
-- health, shown only while the level has bosses.
GetScript():LoadFile("{StaticPath}/gui/game_style.lua")
GetScript():LoadFile("{StaticPath}/gui/game_panel.lua")

function FillWindow(w)
  LevelPanel(w)
  PanelBar(w, "frmBoss", "lbBoss", "Boss", { 1, 0.45, 0.35 }, "pbBoss")
end
