-- The strip along the top of the screen over a running level: the player's
-- name, the score, the lives and the robots destroyed; the running bonuses
-- down the left edge. The play field stays clear between them. The panel takes no input: the mouse and the keys
-- steer the bat. Loaded by game_impact.lua and game_scroller.lua after
-- game_style.lua.

function LevelPanel(w)
  w:SetActive(false)
  w:SetModal(false)
  local strip = Style.Veil(w, "imgStrip")
  strip:SetPos(0, 566)
  strip:SetSize(800, 34)
  local left = cAlign.Left + cAlign.Middle
  local right = cAlign.Right + cAlign.Middle
  Style.Label(w, "lbPlayer", 14, 568, 200, 30, 18, "", Style.accent, left)
  Style.Label(w, "lbScoreText", 240, 568, 90, 30, 16, "Score", Style.dim, right)
  Style.Label(w, "lbScore", 340, 568, 140, 30, 20, "0", Style.white, left)
  Style.Label(w, "lbLivesText", 470, 568, 80, 30, 16, "Lives", Style.dim, right)
  Style.Label(w, "lbLives", 560, 568, 50, 30, 20, "0", Style.white, left)
  Style.Label(w, "lbRobotsText", 610, 568, 100, 30, 16, "Robots", Style.dim, right)
  Style.Label(w, "lbRobots", 720, 568, 70, 30, 20, "0", Style.white, left)
  PanelBonuses(w)
end

-- Down the left edge, the running bonuses: each icon with a bar beside it
-- that shrinks with the bonus's time or ammunition. When the robots
-- destroyed earn a life, a heart flies from the middle of the field to the
-- lives counter in a burst of sparks.
function PanelBonuses(w)
  local bonuses = cBonusListCtrl(w, "lstBonuses")
  bonuses:SetPos(6, 60)
  bonuses:SetSize(34, 460)
  local life = cKolbax2LifeCtrl(w, "effKolbax2Life")
  life:SetTexture("gui_life", cKolbax2LifeCtrl.e_effImage)
  life:SetTexture("gui_life_effect", cKolbax2LifeCtrl.e_effEffect)
  life:SetUVSize(4, 4, cKolbax2LifeCtrl.e_effEffect)
  life:SetPos(376, 284, cKolbax2LifeCtrl.e_effStart)
  life:SetSize(48, 48, cKolbax2LifeCtrl.e_effStart)
  life:SetPos(568, 570, cKolbax2LifeCtrl.e_effFinish)
  life:SetSize(26, 26, cKolbax2LifeCtrl.e_effFinish)
end

-- A bar under the strip, in the middle, with its caption: the bosses'
-- health or the time left. The frame, the caption and the bar are named
-- so that the panel can show and hide them.
function PanelBar(w, frame, caption, text, colour, bar)
  local f = Style.Veil(w, frame)
  f:SetPos(250, 536)
  f:SetSize(300, 28)
  Style.Label(w, caption, 256, 538, 60, 24, 16, text, colour, cAlign.Left + cAlign.Middle)
  Style.Bar(w, bar, 320, 544, 220, 12, false):SetValue(1)
end
