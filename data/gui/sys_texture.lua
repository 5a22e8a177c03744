-- The debug window "texture": one of every standard control on the GUI
-- skin, so that the look of the toolkit can be judged on its own. The
-- program makes the window after loading and calls FillWindow with it; a
-- console line shows it: theGUI:ShowWindow("texture").

GetScript():LoadFile("{StaticPath}/gui/game_style.lua")

function FillWindow(w)
    w:SetActive(true)
    Style.Panel(w, "frmPanel", 20, 20, 760, 560)
    Style.Label(w, "lbTitle", 20, 520, 760, 48, 32, "Controls", Style.white)

    Style.Button(w, "btFirst", 60, 450, 150, "Button")
    Style.Button(w, "btSecond", 230, 450, 150, "Another")
    local off = Style.Button(w, "btDisabled", 60, 395, 150, "Disabled")
    off:SetState(cCtrl.e_Disabled)
    off:SetColor(0.5, 0.5, 0.55)

    local picture = Style.Image(w, "imgCursor", "cursor_pointer", 300, 397, 40, 40)
    picture:SetUVPos(0, 0.5)
    picture:SetUVSize(0.25, 0.5)

    Style.CheckBox(w, "chSound", 60, 345, 160, 20, " Sound")
    Style.CheckBox(w, "chMusic", 230, 345, 160, 20, " Music"):SetCheck(true)

    local slider = Style.Slider(w, "slVolume", 60, 300, 320)
    slider:SetMinMax(0, 100)
    slider:SetValue(30)

    local progress = cProgressBarSysCtrl(w, "pbLoad")
    progress:SetTexture("gui_progress")
    progress:SetPos(60, 260)
    progress:SetSize(320, 16)
    progress:SetValue(0.6)

    Style.Edit(w, "edName", 60, 190, 320, 40, 20, "Player One"):SetMaxLength(24)
    Style.Edit(w, "edOther", 60, 130, 320, 40, 20, ""):SetMaxLength(24)

    Style.Label(w, "lbNote", 60, 60, 320, 40, 16, "A plain label, 16 units", { 1, 0.8, 0.3 },
                cAlign.Left + cAlign.Bottom)

    local list = Style.List(w, "lstItems", 420, 110, 320, 240, 20, 30)
    for i = 1, 12 do
        list:InsertItem(list:GetItemCount(), "Item " .. i, i)
    end
end
