-- Help page 6: robots and bosses.
GetScript():LoadFile("{StaticPath}/gui/game_help_page.lua")

local function robot(w, name, column, row, x, y)
  local image = Style.Image(w, name, "effect_robots", x, y, 64, 64)
  image:SetUVPos(column * 0.25, row * 0.5)
  image:SetUVSize(0.25, 0.5)
end

function FillWindow(w)
  HelpPage.Window(w, "Robots and bosses")
  robot(w, "imgRobot1", 0, 0, 150, 380)
  robot(w, "imgRobot2", 1, 0, 300, 380)
  robot(w, "imgRobot3", 2, 0, 450, 380)
  robot(w, "imgRobot4", 3, 0, 600, 380)
  HelpPage.Text(w, "lbRobots", 90, 350, 640, {
    "Robots come out of the gates in the brick wall. Guards",
    "shoot back at whatever hits them, kamikazes dive at",
    "your bat, providers carry broken bricks back to their",
    "place and repairers mend the cracked ones.",
    "Hit them with the ball or your weapons: every robot",
    "destroyed scores, and enough of them earn a life.",
    " ",
    "Some levels end with a boss. The bar at the top shows",
    "how much it can still take; the level is won when",
    "the boss and the bricks are gone.",
  }, 17, 28)
end
