#pragma once
// A headless engine with one screen canvas, and helpers to place widgets in canvas units and to
// press them through Input as a finger would.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"

namespace rh::test {

class UiTest : public ::testing::Test {
public:
    UiTest() {
        Screen::width = 1080;
        Screen::height = 1920;
        canvasObject = GameObject::CreateUI("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
    }
    ~UiTest() override {
        Screen::width = 1080;
        Screen::height = 1920;
    }

protected:
    // A rectangle of `size` whose bottom-left corner sits at `at` in its parent (canvas units).
    static GameObject* Box(const std::string& name, Transform* parent, Vector2 at, Vector2 size, bool image = true) {
        GameObject* go = GameObject::CreateUI(name, parent);
        auto* rt = static_cast<RectTransform*>(go->transform());
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(at);
        if (image) go->AddComponent<Image>();
        return go;
    }
    GameObject* Box(const std::string& name, Vector2 at, Vector2 size, bool image = true) {
        return Box(name, canvasObject->transform(), at, size, image);
    }

    GameObject* FindChild(const std::string& name) const {
        Transform* t = canvasObject->transform()->Find(name);
        return t ? t->gameObject() : nullptr;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Frame(1.0f / 60.0f);
    }
    // Down and up at a screen point, each followed by a frame.
    void Tap(Vector2 p, int pointer = 0) {
        Input::FeedPointer(pointer, PointerPhase::Down, p);
        Step();
        Input::FeedPointer(pointer, PointerPhase::Up, p);
        Step();
    }

public:
    Engine engine;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

// Writes every pointer event it receives into a shared log as "name:Event".
class EventLog : public Component,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IDropHandler {
public:
    explicit EventLog(std::string* out) : out_(out) {}
    bool logHover = false;   // Enter/Exit are noisy; most tests leave them out
    void OnPointerEnter(PointerEventData&) override { if (logHover) Add("Enter"); }
    void OnPointerExit(PointerEventData&) override { if (logHover) Add("Exit"); }
    void OnPointerDown(PointerEventData&) override { Add("Down"); }
    void OnPointerUp(PointerEventData&) override { Add("Up"); }
    void OnPointerClick(PointerEventData&) override { Add("Click"); }
    void OnBeginDrag(PointerEventData&) override { Add("BeginDrag"); }
    void OnDrag(PointerEventData&) override { Add("Drag"); }
    void OnEndDrag(PointerEventData&) override { Add("EndDrag"); }
    void OnDrop(PointerEventData&) override { Add("Drop"); }

private:
    void Add(const char* what) {
        if (!out_->empty()) *out_ += ' ';
        *out_ += name() + ":" + what;
    }
    std::string* out_;
};

}  // namespace rh::test
