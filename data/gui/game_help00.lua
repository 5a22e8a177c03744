-- Help page 1: what the game is about and how it is played.
GetScript():LoadFile("{StaticPath}/gui/game_help_page.lua")

function FillWindow(w)
  HelpPage.Window(w, "Break every brick")
  Style.Image(w, "imgBat", "bat01_shot", 80, 300, 150, 150)
  HelpPage.Text(w, "lbAim", 260, 420, 460, {
    "Steer your bat along the bottom of the field and",
    "send the ball back up into the bricks. Every brick",
    "you break scores; clear them all to win the level.",
    "A ball that gets past the bat costs you a life.",
  }, 17, 28)

  Style.Label(w, "lbControls", 80, 250, 640, 30, 20, "Controls", Style.white, cAlign.Left + cAlign.Middle)
  local keys = {
    { "Mouse, Left and Right", "move the bat" },
    { "Left button, Space", "launch the ball, fire the bat's weapons" },
    { "Right button, Escape", "pause: resume, options, or end the game" },
    { "Enter, Escape", "in the menus: go on, go back" },
  }
  for i, k in ipairs(keys) do
    local y = 212 - (i - 1) * 34
    Style.Label(w, "lbKey" .. i, 80, y, 240, 30, 16, k[1], Style.accent, cAlign.Left + cAlign.Middle)
    Style.Label(w, "lbDoes" .. i, 330, y, 400, 30, 16, k[2], Style.text, cAlign.Left + cAlign.Middle)
  end
end
