-- The best results: twenty ranked rows of name, score and difficulty in
-- even columns (a monospaced face, since each row is one line of text),
-- the row of the last game marked. With an online table the two boxes at
-- the bottom switch between this computer's results and the online ones.
GetScript():LoadFile("{StaticPath}/gui/game_style.lua")

local rows = 20
local rowHeight = 20
local listX, listY = 138, 88
local listWidth = 580

function FillWindow(w)
  Style.Window(w, true)
  Style.Veil(w, "imgVeil")
  Style.Panel(w, "frmScoresBack", 40, 14, 720, 572)
  Style.Panel(w, "frmScores", 40, 14, 720, 572)
  Style.Label(w, "lbTitle", 56, 532, 688, 46, 32, "Highscores", Style.white)

  local top = listY + rows * rowHeight
  local left = cAlign.Left + cAlign.Middle
  local heading = Style.Label(w, "lbColumns", listX + 8, top + 12, listWidth, 22, 18,
    string.format("%-30s%-13s%s", "NAME", "SCORE", "DIFFICULTY"), Style.dim, left)
  heading:SetTexture("font_system")
  heading:SetFontPrt("system")

  Style.Panel(w, "frmList", listX - 74, listY - 10, listWidth + 90, rows * rowHeight + 20)
  for i = 0, rows - 1 do
    Style.Label(w, "lbRank" .. i, listX - 66, top - (i + 1) * rowHeight, 56, rowHeight, 18,
      (i + 1) .. ".", Style.accent, cAlign.Right + cAlign.Middle)
  end
  local list = Style.List(w, "lstName", listX, listY, listWidth, rows * rowHeight, 18, rowHeight)
  list:SetTexture("font_system", cCtrl.e_lstItems)
  list:SetFontPrt("system")
  -- Only a list to read: the mouse neither marks nor chooses a row.
  list:SetState(cCtrl.e_Disabled)

  Style.Label(w, "lbEmpty", 100, 280, 600, 40, 22, "No results yet. Play a game to get on the board!",
    Style.dim)
  Style.Label(w, "lbMessage", 100, 280, 600, 40, 22, "", Style.accent)

  Style.CheckBox(w, "chPersonal", 68, 38, 190, 18, " This computer"):SetCheck(true)
  Style.CheckBox(w, "chOnline", 270, 38, 120, 18, " Online")
  Style.Button(w, "btBack", 520, 30, 220, "Back")
end
