/*
 * Forwards program-wide questions and requests to the current engine, and does nothing when none
 * exists. Separately, it sorts Chinese locale names into three language names and gives "English"
 * for the rest.
 */
#include "engine/core/Application.h"

#include <cctype>

#include "engine/core/Engine.h"

namespace rh {

bool Application::isPlaying() { return Engine::Current() && !Engine::Current()->quitRequested(); }

void Application::Quit() {
    if (Engine* e = Engine::Current()) e->Quit();
}

void Application::SetFocus(bool hasFocus) {
    if (Engine* e = Engine::Current()) e->Focus(hasFocus);
}

std::string SystemLanguageFromLocale(const std::string& locale) {
    std::string l;
    for (char c : locale) l += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (l.rfind("zh", 0) != 0 && l.rfind("chinese", 0) != 0) return "English";
    // The traditional markers are tested first, so "zh-Hant-CN", which also contains "cn", gives
    // "ChineseTraditional".
    if (l.find("tw") != std::string::npos || l.find("hk") != std::string::npos || l.find("hant") != std::string::npos ||
        l.find("traditional") != std::string::npos)
        return "ChineseTraditional";
    if (l.find("cn") != std::string::npos || l.find("sg") != std::string::npos || l.find("hans") != std::string::npos ||
        l.find("simplified") != std::string::npos)
        return "ChineseSimplified";
    return "Chinese";
}

}  // namespace rh
