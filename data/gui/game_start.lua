-- The layout the two start screens share ("start1" and "startN"): a panel
-- of themes, a panel of levels with paging buttons, and Back and Play.
-- Loaded by game_start1.lua and game_startN.lua after game_style.lua.

function StartScreen(w, manyThemes)
  Style.Window(w, true)
  Style.Label(w, "lbTitle", 100, 512, 600, 56, 40, "Choose a level", Style.white)

  Style.Panel(w, "frmThemes", 40, 110, 240, 390)
  if manyThemes then
    Style.Label(w, "lbThemes", 56, 452, 208, 32, 20, "Themes", Style.accent)
    -- Three pictures one above the other; more scroll with the Up and
    -- Down keys and the wheel.
    Style.Pictures(w, "ctrlThemes", 112, 158, 100, 290, 96, false)
  else
    Style.Label(w, "lbThemes", 56, 452, 208, 32, 20, "Theme", Style.accent)
    Style.Pictures(w, "ctrlThemes", 70, 250, 180, 180, 180, false)
  end
  Style.Label(w, "lbTheme", 56, 122, 208, 30, 22, "", Style.white)

  Style.Panel(w, "frmLevels", 300, 110, 460, 390)
  Style.Label(w, "lbLevels", 316, 452, 428, 32, 20, "Levels", Style.accent)
  -- Five by three tiles.
  Style.Pictures(w, "ctrlLevels", 340, 212, 380, 228, 76, true)
  Style.Label(w, "lbLevel", 316, 170, 428, 30, 22, "", Style.white)
  Style.Button(w, "btPrev", 320, 122, 120, "<")
  Style.Button(w, "btNext", 620, 122, 120, ">")

  Style.Button(w, "btBack", 150, 36, 220, "Back")
  Style.Button(w, "btPlay", 430, 36, 220, "Play")
end
