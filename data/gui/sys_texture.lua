-- The debug window "texture": one of every standard control on the GUI
-- skin, so that the look of the toolkit can be judged on its own. The
-- program makes the window after loading and calls FillWindow with it; a
-- console line shows it: theGUI:ShowWindow("texture").

local skin = "gui_font0"

-- Text in the GUI font, cells of `size` units.
local function text(ctrl, size)
    ctrl:SetFontPrt("gui")
    ctrl:SetSizePrt(size, size, 0)
end

local function button(w, name, x, y, caption)
    local b = cButtonSysCtrl(w, name)
    local both = cCtrl.e_btnNormal + cCtrl.e_btnPush
    b:SetTexture("gui_button", both)
    b:SetTexture(skin, cCtrl.e_btnFont)
    b:SetUVSize(0.5, 1, both)
    b:SetUVPos(0.5, 0, cCtrl.e_btnPush)
    b:SetUVSize(14 / 256, 14 / 64, both + cCtrl.e_frmBorder)
    b:SetPos(x, y)
    b:SetSize(150, 44)
    b:SetSize(14, 14, cCtrl.e_frmBorder)
    text(b, 20)
    b:SetText(caption)
    return b
end

local function checkbox(w, name, x, y, caption)
    local c = cCheckBoxSysCtrl(w, name)
    c:SetTexture("gui_checkbox", cCtrl.e_cbNormal + cCtrl.e_cbPush)
    c:SetTexture(skin, cCtrl.e_cbFont)
    c:SetUVSize(56 / 128, 56 / 64, cCtrl.e_cbNormal + cCtrl.e_cbPush)
    c:SetUVPos(4 / 128, 4 / 64, cCtrl.e_cbNormal)
    c:SetUVPos(68 / 128, 4 / 64, cCtrl.e_cbPush)
    c:SetPos(x, y)
    c:SetSize(160, 28)
    text(c, 20)
    c:SetText(" " .. caption)
    return c
end

local function edit(w, name, y, value)
    local e = cEditSysCtrl(w, name)
    e:SetTexture("gui_edit", 0)
    e:SetTexture(skin, cCtrl.e_edtFont)
    e:SetUVSize(8 / 128, 8 / 32, cCtrl.e_frmBorder)
    e:SetPos(60, y)
    e:SetSize(320, 40)
    e:SetSize(10, 8, cCtrl.e_frmBorder)
    text(e, 20)
    e:SetMaxLength(24)
    e:SetText(value)
    return e
end

function FillWindow(w)
    w:SetActive(true)

    local panel = cFrameCtrl(w, "frmPanel")
    panel:SetTexture("gui_panel")
    panel:SetUVSize(16 / 128, 16 / 128, cCtrl.e_frmBorder)
    panel:SetPos(20, 20)
    panel:SetSize(760, 560)
    panel:SetSize(16, 16, cCtrl.e_frmBorder)

    local title = cLabelSysCtrl(w, "lbTitle")
    title:SetTexture(skin)
    text(title, 32)
    title:SetPos(20, 520)
    title:SetSize(760, 48)
    title:SetAlign(cAlign.Center + cAlign.Middle)
    title:SetText("Controls")

    button(w, "btFirst", 60, 450, "Button")
    button(w, "btSecond", 230, 450, "Another")
    local off = button(w, "btDisabled", 60, 395, "Disabled")
    off:SetState(cCtrl.e_Disabled)
    off:SetColor(0.5, 0.5, 0.55)

    local picture = cImageCtrl(w, "imgCursor")
    picture:SetTexture("cursor_pointer")
    picture:SetUVPos(0, 0.5)
    picture:SetUVSize(0.25, 0.5)
    picture:SetPos(300, 397)
    picture:SetSize(40, 40)

    checkbox(w, "chSound", 60, 345, "Sound")
    checkbox(w, "chMusic", 230, 345, "Music"):SetCheck(true)

    local slider = cSliderSysCtrl(w, "slVolume")
    slider:SetTexture("gui_slider", 0)
    slider:SetTexture("gui_slider_thumb", cCtrl.e_sldImage)
    slider:SetUVPos(0, 8 / 32)
    slider:SetUVSize(1, 16 / 32)
    slider:SetUVSize(8 / 128, 8 / 32, cCtrl.e_frmBorder)
    slider:SetPos(60, 300)
    slider:SetSize(320, 16)
    slider:SetSize(8, 8, cCtrl.e_frmBorder)
    slider:SetSize(24, 24, cCtrl.e_sldImage)
    slider:SetMinMax(0, 100)
    slider:SetValue(30)

    local progress = cProgressBarSysCtrl(w, "pbLoad")
    progress:SetTexture("gui_progress")
    progress:SetPos(60, 260)
    progress:SetSize(320, 16)
    progress:SetValue(0.6)

    edit(w, "edName", 190, "Player One")
    edit(w, "edOther", 130, "")

    local note = cLabelSysCtrl(w, "lbNote")
    note:SetTexture(skin)
    text(note, 16)
    note:SetColor(1, 0.8, 0.3)
    note:SetPos(60, 60)
    note:SetSize(320, 40)
    note:SetText("A plain label, 16 units")

    local list = cListSysCtrl(w, "lstItems")
    list:SetTexture(skin, cCtrl.e_lstItems)
    list:SetTexture("gui_selection", cCtrl.e_lstSelection)
    list:SetUVSize(8 / 128, 8 / 32, cCtrl.e_frmBorder)
    list:SetColor(0.85, 0.9, 1, cCtrl.e_lstNormal)
    list:SetColor(1, 0.85, 0.2, cCtrl.e_lstHighlight)
    list:SetSizePrt(20, 20, 0)
    list:SetFontPrt("gui")
    list:SetPos(420, 110)
    list:SetSize(320, 240)
    list:SetSize(0, 30, cCtrl.e_lstItems)
    list:SetSize(8, 8, cCtrl.e_lstSelection + cCtrl.e_frmBorder)
    list:SetAlign(cAlign.Left + cAlign.Middle)
    for i = 1, 12 do
        list:InsertItem(list:GetItemCount(), "Item " .. i, i)
    end
end
