-- Help page 3: capsules that help the ball and the bat.
GetScript():LoadFile("{StaticPath}/gui/game_help_page.lua")

function FillWindow(w)
  HelpPage.Window(w, "Capsules that help")
  HelpPage.Grid(w, {
    { "bonus_triple", "TRIPLE BALL", "two more balls join in" },
    { "bonus_magnet", "MAGNET", "the bat holds the ball; click to send it" },
    { "bonus_enlarge_bat", "ENLARGE PADDLE", "a wider bat for a while" },
    { "bonus_speed_down", "SPEED DOWN", "the balls slow down" },
    { "bonus_defence", "POWER BALL", "the ball smashes through everything" },
    { "bonus_big_ball", "ENLARGE BALL", "a bigger ball, easier to hit" },
    { "bonus_explosive_ball", "EXPLOSIVE BALL", "bricks around the hit blow up" },
    { "bonus_reflector", "REFLECTOR", "a shield that sends lost balls back" },
    { "bonus_bat_attraction", "ATTRACTION", "falling balls drift to the bat" },
    { "bonus_life", "EXTRA LIFE", "one more ball in reserve" },
    { "bonus_score", "POINTS", "a handful of points" },
    { "bonus_bricks", "BONUS BRICKS", "bricks that pay out extra" },
  }, 410, 60)
end
