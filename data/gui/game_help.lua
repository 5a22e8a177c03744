-- How to play: a frame with the buttons that turn the pages (the pages are
-- windows of their own, gui/game_help00.lua and on, shown over it one at a
-- time) and the way back to the main menu.
GetScript():LoadFile("{StaticPath}/gui/game_style.lua")

function FillWindow(w)
  Style.Window(w, true)
  Style.Veil(w, "imgVeil")
  Style.Panel(w, "frmHelpBack", 40, 14, 720, 572)
  Style.Panel(w, "frmHelp", 40, 14, 720, 572)
  Style.Label(w, "lbTitle", 56, 526, 688, 50, 32, "How to play", Style.white)
  Style.Button(w, "btPrev", 64, 30, 180, "Previous")
  Style.Button(w, "btBack", 310, 30, 180, "Menu")
  Style.Button(w, "btNext", 556, 30, 180, "Next")
  -- The page number and the keys, in the corners of the title row.
  Style.Label(w, "lbPage", 604, 538, 130, 30, 16, "", Style.dim, cAlign.Right + cAlign.Middle)
  Style.Label(w, "lbHint", 66, 538, 220, 30, 14, "Left, Right: turn the page", Style.dim,
    cAlign.Left + cAlign.Middle)
end
