#pragma once
// The battle camera: flies in from high above the field to its fighting place when the battle
// scene starts, widens its view on screens narrower than 9:16, shakes on the robot's explosion
// and the grenade barrage (unless the player turned screen shake off, PlayerSettings), and plays
// the boss's scene effect (its child "boss技能—场景").
#include "engine/co/Co.h"
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "game/core/IMessage.h"

namespace rh {

class FightCamera : public Component, public IMessage {
public:
    static constexpr float kFlySpeed = 30.0f;          // world units per second during the fly-in
    static constexpr float kArrived = 0.5f;            // fly-in ends this close to endPos (units)
    static constexpr float kTallestAspect = 0.5625f;   // 9:16; narrower screens widen the view
    static constexpr const char* kSceneEffect = "boss技能—场景";   // child with the boss's effect

    Vector3 beginPos{0, 81, -70};   // where the camera is when the battle scene starts
    Vector3 endPos{0, 51, -49};     // where it stays for the fight
    bool gameIsBegin = false;       // the fly-in is over
    float shakeTime = 0.3f;         // seconds of shaking left at decreaseFactor 1
    float shakeAmount = 0.5f;       // largest offset of a shake, world units
    float decreaseFactor = 1.0f;    // how fast shakeTime runs down, > 0
    Vector3 originalPos;            // where a shake puts the camera back
    bool isShake = false;           // a shake has been started (stays set afterwards)

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void message(const s_message& message) override;

    // Multiplies the main camera's vertical field of view by 0.5625 / aspect on screens
    // narrower than 9:16; wider screens keep the field of view of the scene.
    void FitView();

private:
    void Shake(float seconds, float returnAfter);
    Co ReturnAfter(float seconds);
    bool registered_ = false;
};

}  // namespace rh
