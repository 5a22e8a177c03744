// The screens of the game's menus: the message box, the main menu and the
// pause screen. Each is the window function of the window of that name
// (made by the application from the screen's script) and reaches the game
// through the application object (g_Kolbax).
//
// Message box ("messagebox"): a header ("title"), text lines ("line0",
// "line1", ...), two pictures ("image", "icon") and the buttons "ok" and
// "cancel" (hidden when the box has one button). Enter is "ok"; Escape is
// "cancel", or "ok" without one. The box remembers which button closed it
// (GetResult: 0 ok, 1 cancel) and the id it was shown with, which the
// application reads when the box has closed. While it is shown, the
// focused widget (a running level) is paused.
//
// Main menu ("main"): "lbProfile" (required; its script text is the
// template, the first "%s" becomes the player's name), "btStart",
// "btProfile", "btOptions", "btHighscores", "btHelp", "btExit". Enter is
// start, Escape is exit (which asks first).
//
// Pause ("escape"): "btResume", "btEnd", "btOptions", "btExit". Shown by a
// level on Escape or the right button; pauses the level. Escape and the
// right button resume; "btEnd" ends the level (the game is saved).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/render/text.h"  // sRect
#include "game/app/screen_base.h"

class cMessageBoxWF : public cBaseWF {
public:
    int Call(vok::cWindow* window, int message, int p1, int p2) override;

    // Pictures on "image" and "icon".
    virtual void SetIcons(const std::string& image, const std::string& icon);
    // The header, and the text split at line breaks (empty pieces dropped)
    // over the line controls, a line too long for them broken between
    // words; lines beyond the text are emptied.
    virtual void SetText(const std::string& text, const std::string& header);
    // An empty cancel text hides the second button.
    virtual void SetButtons(const std::string& ok, const std::string& cancel);
    virtual void SetId(const std::string& id) { m_Id = id; }
    virtual std::string GetId() const { return m_Id; }
    virtual int GetResult() const { return m_Result; }

private:
    void Remember(vok::cWindow* window);

    int m_Result = 1;
    std::string m_Id;
    vok::cWindow* m_Window = nullptr;
    // Where the script put "ok", and where it goes alone: in the middle of
    // the room the two buttons take.
    vok::sRect m_OkRect, m_OkAloneRect;
};

// The lines a message box shows for a text: split at "\n", empty pieces
// dropped.
std::vector<std::string> SplitBoxLines(const std::string& text);

// The lines again, those that do not fit broken between words (a single
// word that does not fit keeps a line of its own).
std::vector<std::string> WrapBoxLines(const std::vector<std::string>& lines,
                                      const std::function<bool(const std::string&)>& fits);

// The first "%s" of the template replaced by the name; any other "%" stays
// as it is (the template is script text, never a format).
std::string FillNameTemplate(const std::string& templ, const std::string& name);

class cMainWF : public cBaseWF {
public:
    int Call(vok::cWindow* window, int message, int p1, int p2) override;

protected:
    // The game's answer to "btStart".
    virtual void OnStart() {}

private:
    std::string m_ProfileTemplate;
};

class cMainKXWF : public cMainWF {
protected:
    void OnStart() override;
};

class cEscapeWF : public cBaseWF {
public:
    int Call(vok::cWindow* window, int message, int p1, int p2) override;

protected:
    virtual void OnResume() {}
    virtual void OnEnd() {}
};

class cEscapeKXWF : public cEscapeWF {
protected:
    void OnResume() override;
    void OnEnd() override;
};
