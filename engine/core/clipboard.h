// The system clipboard's text, in the game's code page: UTF-8 outside,
// windows-1251 inside. Characters the code page lacks are dropped on the
// way in. Without a video subsystem (headless runs) the clipboard is empty
// and keeps nothing.
#pragma once

#include <string>

namespace vok {

std::string GetClipboardText();
void SetClipboardText(const std::string& text);

}  // namespace vok
