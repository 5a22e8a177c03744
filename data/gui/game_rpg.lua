-- The upgrades between two levels: the points to spend on four tracks and
-- the bats to choose from (more unlock as the score grows). Every track
-- has a bar of four steps with a minus and a plus button.
GetScript():LoadFile("{StaticPath}/gui/game_style.lua")

local left = cAlign.Left + cAlign.Middle

-- A small square button with one sign on it.
local function Sign(w, name, x, y, text)
  local b = Style.Button(w, name, x, y, 46, text)
  return b
end

local function Track(w, track, caption, y)
  Style.Label(w, "lb" .. track, 70, y, 150, 46, 20, caption, Style.text, left)
  Sign(w, "bt" .. track .. "Minus", 220, y, "-")
  Style.Bar(w, "pb" .. track, 282, y + 15, 180, 16)
  Sign(w, "bt" .. track .. "Plus", 478, y, "+")
end

function FillWindow(w)
  Style.Window(w, true)
  Style.Label(w, "lbTitle", 100, 512, 600, 56, 40, "Upgrades", Style.white)

  Style.Panel(w, "frmTracks", 40, 110, 500, 390)
  Style.Label(w, "lbPointsText", 60, 440, 300, 40, 22, "Points to spend", Style.accent, left)
  Style.Label(w, "lbPoints", 360, 440, 150, 40, 32, "0", Style.white, cAlign.Right + cAlign.Middle)
  Track(w, "BatSize", "Bat size", 370)
  Track(w, "Ammo", "Ammunition", 300)
  Track(w, "Power", "Power", 230)
  Track(w, "Defence", "Defence", 160)

  Style.Panel(w, "frmBats", 560, 110, 200, 390)
  Style.Label(w, "lbBats", 576, 452, 168, 32, 20, "Bats", Style.accent)
  -- Four bats one above the other.
  Style.Pictures(w, "ctrlBats", 615, 136, 90, 306, 76, false)

  Style.Button(w, "btDone", 290, 36, 220, "Continue")
end
