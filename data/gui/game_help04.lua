-- Help page 5: capsules to keep away from.
GetScript():LoadFile("{StaticPath}/gui/game_help_page.lua")

function FillWindow(w)
  HelpPage.Window(w, "Capsules to dodge")
  HelpPage.Grid(w, {
    { "bonus_speed_up", "SPEED UP", "the balls race" },
    { "bonus_small_ball", "SMALL BALL", "a tiny ball, hard to follow" },
    { "bonus_crazy_ball", "CRAZY BALL", "the ball swerves at random" },
    { "bonus_drunk_ball", "DRUNK BALL", "the ball staggers on its way" },
    { "bonus_blink_ball", "BLINKING BALL", "now you see it, now you don't" },
    { "bonus_invisible_bricks", "INVISIBLE BRICKS", "the bricks vanish for a while" },
    { "bonus_jumping_bricks", "JUMPING BRICKS", "bricks hop out of the ball's way" },
    { "bonus_repair_bricks", "REPAIR", "cracked bricks mend themselves" },
    { "bonus_evil_guard", "DANGERBOTS", "the guards turn on your bat" },
    { "bonus_bombing", "BOMBARDMENT", "bombs fall from the top" },
  }, 412, 70)
  HelpPage.Text(w, "lbDodge", 70, 92, 660, {
    "A capsule you let fall does nothing at all.",
  }, 15, 24, Style.dim)
end
