#pragma once
// One hero tile of the merge board (template "UI/heroGrid", taken from the object pool). It shows
// the hero's level and a live portrait of the hero's model, turns a press and a release into the
// board's messages, plays the birth and merge animations, and keeps out of the automatic merge
// for its first 3 seconds after each showing (layer 12, then the interface layer 5).
//
// The tile's object name is its level index as decimal text (the board reads it back as the
// level); its tag is "heroGrid" at rest and "fishGrid" while pressed. Its home is the cell it
// occupies: `targetFather` is the cell's anchor (child 1), the cell itself the anchor's parent,
// and the cell's toggle lights while the tile is pressed.
#include <string>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/IMessage.h"

namespace rh {

class HeroGrid : public Component, public IMessage {
public:
    static constexpr int kNewLayer = 12;          // just shown: the automatic merge leaves it alone
    static constexpr int kUiLayer = 5;
    static constexpr float kNewSeconds = 3.0f;    // s on kNewLayer after each showing
    static constexpr float kComposeTextDelay = 0.3f;   // s into the merge animation: text and portrait change
    static constexpr float kComposeLength = 0.6f;      // s of the merge animation
    static constexpr float kReturnHomeDelay = 0.1f;    // s from a forced release to the way home
    static constexpr std::string_view kRestTag = "heroGrid";
    static constexpr std::string_view kPressedTag = "fishGrid";

    // ---- template ----
    Ref<Text> fishText;              // the level shown, lv + 1
    Ref<RawImage> heroRawImage;      // the portrait, fed by AllModelRenderControl
    Ref<Animator> composeAnim;       // states "idel" and "born", trigger "play"

    // ---- its own ----
    int lv = -1;                     // level index shown; -1 until the tile first gets a hero
    Ref<Transform> targetFather;     // home anchor: child 1 of the cell the tile occupies

    // The model path of a level's portrait: "HeroModel/hero" + (level + 1).
    static std::string ModelPath(int level);

    // Gives the tile a hero of level `lvNum` in cell `targetGrids`; `boxShow` plays the birth.
    void GridBorn(const std::string& imageName, int lvNum, Transform* targetGrids, bool boxShow);
    // The merge animation: the level is the new one at once; text and portrait follow 0.3 s in.
    void Compose(const std::string& imageName, int lvNum);
    // Makes cell `targetGrids` the tile's home.
    void ChangeTargetFather(Transform* targetGrids);
    // The cell the tile calls home (the anchor's parent), or null before the first GridBorn.
    Transform* HomeCell() const;
    // The level the board reads back: the object name as a number (lv when it is none).
    int NameLevel() const;
    // Back into the home cell, centred (its light goes off).
    void ReturnHome();
    // The home cell's light: on while the tile is pressed.
    void SetHomeLit(bool on);

    void HandDown();        // bound to the tile's press: the player holds a tile
    void ButtonDown();      // home cell lit, tag "fishGrid", posts "gridButtonDown"
    void HandUp();          // bound to the tile's release
    void ButtonUp();        // tag "heroGrid", posts "gridButtonUp"
    void AutoComposeCancel();   // the automatic merge gives the tile up: tag "heroGrid", nothing posted

    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;
    void message(const s_message& message) override;

private:
    void ShowLevel(const std::string& imageName, int level);
    Co NewForAMoment();
    Co ComposeSteps(std::string imageName, int level);
    Co ReturnHomeSoon();

    bool registered_ = false;
};

}  // namespace rh
