-- Help page 2: bricks.
GetScript():LoadFile("{StaticPath}/gui/game_help_page.lua")

function FillWindow(w)
  HelpPage.Window(w, "Bricks")
  -- A brick and its cracks, hit by hit.
  local steps = { "pearl", "pearl_1", "pearl_2", "pearl_3" }
  for i, t in ipairs(steps) do
    Style.Image(w, "imgStep" .. i, t, 90 + (i - 1) * 110, 392, 96, 48)
  end
  Style.Image(w, "imgMetal", "metal", 560, 392, 96, 48)
  HelpPage.Text(w, "lbCracks", 90, 370, 640, {
    "Bricks crack with every hit; some take many hits, and steel ones take none.",
  }, 15, 24, Style.dim)

  local kinds = {
    { "Explosive bricks", "blow up their neighbours when they go" },
    { "Bomb and ball bricks", "drop a bomb or set a new ball free" },
    { "Locks and keys", "a lock gives way once its key is broken" },
    { "One-way bricks", "catch a ball from behind and shoot it out in front" },
    { "Magnets", "bend every ball that passes close by" },
    { "Teleports", "send a ball to their receiver elsewhere in the field" },
    { "Gates and cannons", "let out robots and fire at your bat" },
  }
  for i, k in ipairs(kinds) do
    local y = 318 - (i - 1) * 31
    Style.Label(w, "lbKind" .. i, 90, y, 250, 28, 16, k[1], Style.accent, cAlign.Left + cAlign.Middle)
    Style.Label(w, "lbKindText" .. i, 330, y, 400, 28, 15, k[2], Style.text, cAlign.Left + cAlign.Middle)
  end
  HelpPage.Text(w, "lbPrize", 90, 98, 640, {
    "A broken brick may let a capsule fall: catch it with the bat.",
  }, 15, 24, Style.dim)
end
