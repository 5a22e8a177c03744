-- The results of a won level: what the level brought, counted up line by
-- line into the total score, the upgrade points to spend and the way to the
-- next point. A key or a click shows the final numbers at once; the next
-- one goes on.
GetScript():LoadFile("{StaticPath}/gui/game_style.lua")

local left = cAlign.Left + cAlign.Middle
local right = cAlign.Right + cAlign.Middle

-- A caption on the left of the panel and its number on the right.
local function Row(w, name, y, caption, cell, colour)
  Style.Label(w, name .. "Text", 190, y, 260, 32, cell or 20, caption, Style.dim, left)
  Style.Label(w, name, 450, y, 160, 32, cell or 20, "0", colour or Style.white, right)
end

function FillWindow(w)
  Style.Window(w, true)
  Style.Veil(w, "imgVeil")
  Style.Panel(w, "frmResults", 150, 70, 500, 470)
  Style.Label(w, "lbTitle", 166, 482, 468, 44, 32, "Level complete!", Style.white)
  Row(w, "lbLevel", 432, "Level")
  Row(w, "lbPlayingTime", 398, "Playing time")
  Row(w, "lbRobotsDestroyed", 364, "Robots destroyed")
  Row(w, "lbBonusCatched", 330, "Bonuses caught")
  Row(w, "lbBricksDestroyed", 296, "Bricks destroyed")
  Row(w, "lbTotalScore", 248, "Score", 26, Style.accent)
  Row(w, "lbUpgradePoints", 204, "Upgrade points", 20, Style.accent)
  Style.Label(w, "lbNextText", 190, 166, 420, 24, 14, "Next upgrade point", Style.dim, left)
  Style.Bar(w, "pbScore", 190, 150, 420, 12)
  Style.Button(w, "btOk", 290, 88, 220, "Continue")
end
