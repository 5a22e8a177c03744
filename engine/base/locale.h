// The engine's own user-interface texts: names of input devices and keys for
// the control settings, the buttons and titles of message boxes, the words of
// the transfer screen. One process-wide record, made with the English texts
// below; the locale script replaces them through the script global
// vok_locale, and the engine reads them where it shows them.
//
//   const std::string& ok = vok::EngineLocale().Ok;
#pragma once

#include <string>

namespace vok {

struct cLocale {
    std::string Mouse = "Mouse";
    std::string MouseButton = "Mouse button";
    std::string MouseButtonLeft = "Left mouse button";
    std::string MouseButtonRight = "Right mouse button";
    std::string MouseButtonMiddle = "Middle mouse button";
    std::string MouseWheelUp = "Mouse wheel up";
    std::string MouseWheelDown = "Mouse wheel down";
    std::string Keyboard = "Keyboard";
    std::string KeyboardControl = "Control";
    std::string KeyboardEnter = "Enter";
    std::string KeyboardSpace = "Space";
    std::string KeyboardBackspace = "Backspace";
    std::string KeyboardShift = "Shift";
    std::string KeyboardLeft = "Left";
    std::string KeyboardRight = "Right";
    std::string KeyboardUp = "Up";
    std::string KeyboardDown = "Down";
    std::string Joystick = "Joystick";
    std::string TransferWait = "Please wait...";
    std::string TransferFailed = "Connection failed";
    std::string Ok = "Ok";
    std::string Cancel = "Cancel";
    std::string Yes = "Yes";
    std::string No = "No";
    std::string Ignore = "Ignore";
    std::string Abort = "Abort";
    std::string Help = "Help";
    std::string Information = "Information";
    std::string Warning = "Warning";
    std::string Error = "Error";
    std::string Player = "Player";
};

// The engine's texts, alive for the whole process.
inline cLocale& EngineLocale() {
    static cLocale locale;
    return locale;
}

}  // namespace vok
