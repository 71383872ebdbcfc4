/*
 * Writes a countdown label only when its text changes; 2.1 s left reads "3", 2.0 reads "2".
 */
#include "game/skills/SkillTimeDown.h"

#include <cmath>
#include <string>

namespace rh {

void SkillTimeDown::Show(std::string_view text) {
    if (showText && showText->text != text) showText->text = std::string(text);
}

void SkillTimeDown::ShowSecondsLeft(float seconds) { Show(std::to_string(static_cast<int>(std::ceil(seconds)))); }

}  // namespace rh
