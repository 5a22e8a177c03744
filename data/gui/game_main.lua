-- The main menu: the game's name over a panel with the player's name and
-- the ways into the game and out of it. "lbProfile" holds the template of
-- the player line ("%s" becomes the name).
GetScript():LoadFile("{StaticPath}/gui/game_style.lua")

local buttons = {
  { "btStart", "Play" },
  { "btProfile", "Players" },
  { "btOptions", "Options" },
  { "btHighscores", "Highscores" },
  { "btHelp", "How to play" },
  { "btExit", "Quit" },
}

function FillWindow(w)
  Style.Window(w, true)
  Style.Label(w, "lbTitle", 100, 490, 600, 90, 64, "KOLBAX 2", Style.white)
  Style.Label(w, "lbSubtitle", 100, 452, 600, 32, 18, "Break every brick. Outlast every robot.", Style.dim)
  Style.Panel(w, "frmMenu", 240, 40, 320, 400)
  Style.Label(w, "lbProfile", 256, 386, 288, 40, 20, "Player: %s", Style.accent)
  for i, b in ipairs(buttons) do
    Style.Button(w, b[1], 290, 384 - 54 * i, 220, b[2])
  end
  Style.Label(w, "lbHint", 100, 8, 600, 24, 14, "Enter: play    Escape: quit", Style.dim)
end
