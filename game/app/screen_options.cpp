/*
 * Window function for the options screen: creation checks the volume sliders and fills the
 * resolution list from kDisplaySizes, each show syncs every control to the live settings, and each
 * change is applied at once. Resolution entries carry width * height as item data, and both Fill
 * and OnResolution compare that area with the window's client area to find the current size. In
 * this table all five areas differ (480000 up to 1310720), so an area names one size.
 */
#include "game/app/screen_options.h"

#include <string>

#include "engine/core/game.h"
#include "engine/gui/controls.h"
#include "engine/gui/gui.h"
#include "engine/sound/soundmanager.h"
#include "game/app/gamectrl_host.h"
#include "game/app/kolbax.h"

namespace {

// 0 when there is no game, which matches no list entry.
int ClientArea() {
    int width = 0, height = 0;
    if (vok::g_Game) vok::g_Game->GetClientSize(&width, &height);
    return width * height;
}

}  // namespace

int cOptionsWF::Call(vok::cWindow* window, int message, int p1, int p2) {
    if (message == vok::e_wndAfterCreate) {
        // The volume sliders are required; the resolution list is optional.
        if (!FindCtrl<vok::cSliderCtrl>(window, "slSound") || !FindCtrl<vok::cSliderCtrl>(window, "slMusic"))
            Fail(window, "one or more controls not found");
        else if (auto* list = FindCtrl<vok::cListSysCtrl>(window, "lstResolution"))
            for (const sDisplaySize& size : kDisplaySizes)
                list->InsertItem(list->GetItemCount(),
                                 std::to_string(size.width) + "x" + std::to_string(size.height),
                                 size.width * size.height);
    }
    if (IsActive()) {
        switch (message) {
            case vok::e_wndShow:
                Fill(window);
                break;
            case vok::e_wndKeyDown:
                if (IsKey(p1, eScreenKey::Escape) || IsEnterKey(p1)) Click(window, "btBack");
                break;
            case vok::e_ntfClicked:
                if (IsControl(window, p2, "btBack") && g_Kolbax) {
                    // A running level (state 2) returns to the pause screen; any other state
                    // returns to the main menu.
                    if (g_Kolbax->GetGameState() == 2)
                        g_Kolbax->ShowScreen("escape", 2);
                    else
                        g_Kolbax->ShowScreen("main", 1);
                }
                break;
            case vok::e_ntfChecked:
                if (IsControl(window, p2, "cbWindowed") && vok::g_Game) {
                    int width = 0, height = 0;
                    vok::g_Game->GetClientSize(&width, &height);
                    // p1 is the new check state; the current client size is kept, only the
                    // windowed mode changes.
                    vok::g_Game->SetDisplay(p1 != 0, width, height, 0);
                }
                break;
            case vok::e_ntfValueChanged:
                OnSlider(window, p2);
                break;
            case vok::e_ntfSelChanged:
                if (IsControl(window, p2, "lstResolution")) OnResolution(window, p1);
                break;
            default:
                break;
        }
    }
    return cBaseWF::Call(window, message, p1, p2);
}

// The controls show the settings as they are now.
void cOptionsWF::Fill(vok::cWindow* window) {
    if (auto* list = FindCtrl<vok::cListSysCtrl>(window, "lstResolution")) {
        const int area = ClientArea();
        // Selects only the entry whose area equals the client area, so a size outside the table
        // leaves nothing selected.
        for (int i = 0; i < list->GetItemCount(); ++i)
            list->SelectItem(i, list->GetItemData(i) == area, false);
    }
    if (auto* box = FindCtrl<vok::cCheckBoxSysCtrl>(window, "cbWindowed"))
        box->SetCheck(vok::g_Game ? vok::g_Game->IsWindowed() : true);
    if (auto* gamma = FindCtrl<vok::cSliderCtrl>(window, "slGamma"))
        gamma->SetValue(4 - (vok::g_Game ? vok::g_Game->GetGamma() : 1));
    if (vok::g_SoundManager) {
        // These lookups are not checked, relying on creation having failed the window without both
        // sliders.
        FindCtrl<vok::cSliderCtrl>(window, "slSound")
            ->SetValue(vok::g_SoundManager->GetVolume(vok::cSoundManager::e_Sound));
        FindCtrl<vok::cSliderCtrl>(window, "slMusic")
            ->SetValue(vok::g_SoundManager->GetVolume(vok::cSoundManager::e_Music));
    }
    if (auto* speed = FindCtrl<vok::cSliderCtrl>(window, "slMouseSpeed"); speed && g_Kolbax)
        speed->SetValue(g_Kolbax->m_Settings.fMouseSpeed);
}

void cOptionsWF::OnSlider(vok::cWindow* window, int id) {
    auto* slider = dynamic_cast<vok::cSliderCtrl*>(window->GetControl(static_cast<unsigned>(id)));
    // Id 0 and non-slider controls are ignored.
    if (!slider || id == 0) return;
    const float value = slider->GetValue();
    const std::string& name = slider->GetName();
    if (name == "slGamma" && vok::g_Game) {
        // Undoes the inversion used by Fill: a slider at 3 sets gamma 1.
        vok::g_Game->SetGamma(4 - value);
    } else if (name == "slSound" && vok::g_SoundManager) {
        vok::g_SoundManager->SetVolume(vok::cSoundManager::e_Sound, value);
        PlayCtrlSound("typing");  // how loud it is now
    } else if (name == "slMusic" && vok::g_SoundManager) {
        vok::g_SoundManager->SetVolume(vok::cSoundManager::e_Music, value);
    } else if (name == "slMouseSpeed" && g_Kolbax) {
        g_Kolbax->m_Settings.fMouseSpeed = value;
    }
}

void cOptionsWF::OnResolution(vok::cWindow* window, int index) {
    auto* list = FindCtrl<vok::cListSysCtrl>(window, "lstResolution");
    // Deselection and indices outside the list are ignored, so only a newly selected entry changes
    // the display.
    if (!list || !vok::g_Game || index < 0 || index >= list->GetItemCount() || !list->IsSelectedItem(index))
        return;
    const sDisplaySize& size = kDisplaySizes[index];
    // Selecting the size already in use does not reset the display.
    if (size.width * size.height == ClientArea()) return;
    const auto* box = FindCtrl<vok::cCheckBoxSysCtrl>(window, "cbWindowed");
    // Keeps the check box's windowed state; without the box the new size is set full screen.
    vok::g_Game->SetDisplay(box ? box->IsChecked() : false, size.width, size.height, 0);
}
