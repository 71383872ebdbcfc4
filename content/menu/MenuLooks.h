#pragma once
// Look components of the menu's layouts (they decide nothing; they show what the menu's
// components set): the tabs follow their animator's "move", the 3D backdrop shows its material's
// texture, and the double-attack widget pulses when its "move" plays.
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Material.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Visual.h"

namespace rh::content {

// A tab's states: "idle", and "move" while the bool "move" is set (the chosen tab).
std::shared_ptr<const AnimatorController> TabController();
// A one-off: "move" played from its start runs half a second, then "idle" again.
std::shared_ptr<const AnimatorController> PulseController();

// A tab's look: while its animator is in "move" the icon rises and grows and the caption shows.
class TabLook : public Component {
public:
    Ref<Animator> anim;
    Ref<Transform> icon;
    Ref<GameObject> caption;
    void LateUpdate() override;

private:
    float lift_ = 0.0f;   // 0 resting .. 1 chosen, eased towards the state
};

// The 3D backdrop: its billboard shows the material's main texture.
class BackdropPicture : public Component {
public:
    MaterialRef material;
    Ref<Visual> visual;
    void LateUpdate() override;
};

// Shows only the pages of a scrolled view that overlap the view (a page's height beyond it on
// either side), so that the stage map draws two or three chapter pages, not all of them.
class PagesInView : public Component {
public:
    Ref<RectTransform> view;
    Ref<RectTransform> content;   // the pages are its children
    void LateUpdate() override;
};

// Pulses its object once each time its animator enters `state`.
class MovePulse : public Component {
public:
    Ref<Animator> anim;
    std::string state = "move";
    void LateUpdate() override;
};

}  // namespace rh::content
