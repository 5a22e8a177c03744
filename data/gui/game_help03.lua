-- Help page 4: weapons and the capsules that fight for the player.
GetScript():LoadFile("{StaticPath}/gui/game_help_page.lua")

function FillWindow(w)
  HelpPage.Window(w, "Weapons and allies")
  HelpPage.Grid(w, {
    { "bonus_gun", "MACHINE GUN", "hold the button to fire" },
    { "bonus_laser", "LASER", "a beam that cuts through bricks" },
    { "bonus_cannon", "CANNON", "heavy shells; each one counts" },
    { "bonus_destroy_robots", "HOMING MISSILES", "strike every robot at once" },
    { "bonus_freeze_robots", "FREEZE ROBOTS", "the robots stand still" },
    { "bonus_robot_score", "ROBOT POINTS", "guards drop point capsules" },
    { "bonus_brick_lightning", "LIGHTNING", "bolts strike the bricks" },
    { "bonus_meteor", "METEOR SHOWER", "meteors rain on the bricks" },
    { "bonus_help", "FRIENDLY FIRE", "the cannons fire at the bricks" },
    { "bonus_flaks_off", "DISABLE CANNONS", "the cannons fall silent" },
  }, 412, 70)
  HelpPage.Text(w, "lbAmmo", 70, 92, 660, {
    "Weapons last until their ammunition is spent.",
  }, 15, 24, Style.dim)
end
