-- Help page 7: upgrades, bats, players and highscores.
GetScript():LoadFile("{StaticPath}/gui/game_help_page.lua")

function FillWindow(w)
  HelpPage.Window(w, "Upgrades and players")
  for i = 1, 4 do
    Style.Image(w, "imgBat" .. i, "bat0" .. i .. "_shot", 70 + (i - 1) * 170, 350, 120, 120)
  end
  HelpPage.Text(w, "lbUpgrades", 90, 330, 640, {
    "Your score earns upgrade points. After a level you spend",
    "them on the bat: size, ammunition, power and defence",
    "(capsules that help last longer). Every third point",
    "unlocks one more bat to choose.",
    " ",
    "Each player keeps his own progress and difficulty: add",
    "players in Players. The game is saved at the start of",
    "every level you reach, and the best results of this",
    "computer go into the highscores.",
  }, 17, 28)
end
