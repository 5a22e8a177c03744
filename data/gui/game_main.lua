-- The main menu: the game's name over a panel with the player's name and
-- the ways into the game and out of it. "lbProfile" holds the template of
-- the player line ("%s" becomes the name).
GetScript():LoadFile("{StaticPath}/gui/game_style.lua")

function FillWindow(w)
  Style.Window(w, true)
  Style.Label(w, "lbTitle", 100, 440, 600, 90, 64, "KOLBAX 2", Style.white)
  Style.Label(w, "lbSubtitle", 100, 402, 600, 32, 18, "Break every brick. Outlast every robot.", Style.dim)
  Style.Panel(w, "frmMenu", 240, 90, 320, 290)
  Style.Label(w, "lbProfile", 256, 312, 288, 40, 20, "Player: %s", Style.accent)
  Style.Button(w, "btStart", 290, 240, 220, "Play")
  Style.Button(w, "btOptions", 290, 178, 220, "Options")
  Style.Button(w, "btExit", 290, 116, 220, "Quit")
  Style.Label(w, "lbHint", 100, 40, 600, 24, 14, "Enter: play    Escape: quit", Style.dim)
end
