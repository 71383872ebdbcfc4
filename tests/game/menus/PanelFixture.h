#pragma once
// The menu scene with the game's content and shipped tables (MenuTest), with what the panel tests
// of the skills and weapons tabs read: the messages the bus delivered (with their m_int), the
// newest notice, whether the gold top-up opened, and how often a sound started.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "game/core/AudioManager.h"
#include "game/core/IMessage.h"
#include "game/core/SoundList.h"
#include "game/core/cmessage_center.h"
#include "tests/game/menus/MenuFixture.h"

namespace rh::test {

// Writes down every delivered message as "type" and "type=m_int".
class HeardLog : public Component, public IMessage {
public:
    std::vector<std::string> types, withInts;
    void Start() override { RegisterHandler(this); }
    void OnDestroy() override { UnregisterHandler(this); }
    void message(const s_message& m) override {
        types.push_back(m.m_type);
        withInts.push_back(m.m_type + "=" + std::to_string(m.m_int));
    }
};

class PanelTest : public MenuTest {
protected:
    // Opens the menu with `d` and the tab `tab` through its button; a bus log starts with it.
    void OpenTab(int tab, const Date& d = Record()) {
        OpenMenu(d);
        log_ = GameObject::Create("heard")->AddComponent<HeardLog>();
        h.Step();
        ASSERT_TRUE(h.Press(content::kMenuTabs[tab]).ok);
        h.Step(20);   // the tab's switch
    }
    int Heard(std::string_view type) const {
        return log_ ? static_cast<int>(std::count(log_->types.begin(), log_->types.end(), type)) : 0;
    }
    int HeardWith(std::string_view type, int value) const {
        const std::string want = std::string(type) + "=" + std::to_string(value);
        return log_ ? static_cast<int>(std::count(log_->withInts.begin(), log_->withInts.end(), want)) : 0;
    }
    // The text of the newest notice shown over the menu.
    std::string Notice() const {
        std::string text = "<no notice>";
        if (GameObject* node = h.Find("Canvas/BeginUI"))
            for (Transform* child : node->transform()->children())
                if (child->gameObject()->activeSelf() && child->gameObject()->name == "inforShow(Clone)")
                    if (Transform* t = child->Find("showText")) text = t->gameObject()->GetComponent<Text>()->text;
        return text;
    }
    // Whether a gold top-up panel shows anywhere in the menu's panel container.
    bool TopUpShown() const {
        GameObject* container = h.Find("Canvas/beginUIParent");
        if (!container) return false;
        for (Image* img : container->GetComponentsInChildren<Image>(false))
            if (img->gameObject()->name == "needMoreAdPanel(Clone)") return true;
        return false;
    }
    static int Played(Sound sound) {
        const auto& history = AudioMixer::Get().history();
        return static_cast<int>(
            std::count_if(history.begin(), history.end(), [sound](const PlayedSound& p) { return p.clip == SoundNumber(sound); }));
    }
    template <class T>
    T* Panel(const std::string& path) const {
        GameObject* go = h.Find(path, true);
        return go ? go->GetComponent<T>() : nullptr;
    }
    static Date& Live() { return GameDate::Instance().date; }

    HeardLog* log_ = nullptr;
};

}  // namespace rh::test
