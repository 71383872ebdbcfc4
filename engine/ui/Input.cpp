#include "engine/ui/Input.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace rh {

namespace {
std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char is required: std::tolower is undefined for negative values, which
    // bytes of non-ASCII text can be where char is signed.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
}  // namespace

// ---- facade ----

void Input::FeedPointer(int pointerId, PointerPhase phase, Vector2 screenPosition) {
    InputService::Get().Queue({pointerId, phase, screenPosition, false});
}
void Input::FeedKey(std::string_view name, bool down) { InputService::Get().QueueKey(Lower(name), down); }
void Input::FeedButton(std::string_view action, bool down) { InputService::Get().QueueButton(Lower(action), down); }
void Input::FeedText(std::string_view utf8) { InputService::Get().QueueText(std::string(utf8)); }

bool Input::GetMouseButton(int button) { return button == 0 && InputService::Get().mouseHeld(); }
bool Input::GetMouseButtonDown(int button) { return button == 0 && InputService::Get().mouseDownThisFrame(); }
bool Input::GetMouseButtonUp(int button) { return button == 0 && InputService::Get().mouseUpThisFrame(); }
Vector3 Input::mousePosition() { return Vector3(InputService::Get().mousePosition()); }
int Input::touchCount() { return static_cast<int>(InputService::Get().touches().size()); }
Touch Input::GetTouch(int index) {
    const auto& t = InputService::Get().touches();
    if (index < 0 || index >= static_cast<int>(t.size())) {
        Log::Error("Input::GetTouch({}): there are {} touches", index, t.size());
        return {};
    }
    return t[static_cast<size_t>(index)];
}
bool Input::multiTouchEnabled() { return InputService::Get().multiTouch; }
void Input::SetMultiTouchEnabled(bool on) { InputService::Get().multiTouch = on; }
bool Input::GetKey(std::string_view name) { return InputService::Get().KeyHeld(name); }
bool Input::GetKeyDown(std::string_view name) { return InputService::Get().KeyDown(name); }
bool Input::GetKeyUp(std::string_view name) { return InputService::Get().KeyUp(name); }
bool Input::GetButton(std::string_view action) { return InputService::Get().ButtonHeld(action); }
bool Input::GetButtonDown(std::string_view action) { return InputService::Get().ButtonDown(action); }
bool Input::GetButtonUp(std::string_view action) { return InputService::Get().ButtonUp(action); }
bool Input::anyKey() { return InputService::Get().anyKeyHeld(); }
bool Input::anyKeyDown() { return InputService::Get().anyKeyDown(); }
const std::string& Input::inputString() { return InputService::Get().frameText(); }

// ---- service ----

InputService::InputService() { Engine::Get().AddSystem(this); }
InputService::~InputService() { Engine::Get().RemoveSystem(this); }
InputService& InputService::Get() { return Engine::Get().Service<InputService>(); }

void InputService::Queue(PointerInputEvent e) {
    lastFedPositions_[e.pointerId] = e.position;
    queue_.push_back({Fed::Pointer, e, {}, false});
}
void InputService::QueueKey(std::string name, bool down) { queue_.push_back({Fed::Key, {}, std::move(name), down}); }
void InputService::QueueButton(std::string action, bool down) { queue_.push_back({Fed::Button, {}, std::move(action), down}); }
void InputService::QueueText(std::string utf8) { queue_.push_back({Fed::Text, {}, std::move(utf8), false}); }

Touch* InputService::FindTouch(int id) {
    for (Touch& t : touches_)
        if (t.fingerId == id) return &t;
    return nullptr;
}

bool InputService::LastPosition(int pointerId, Vector2& out) const {
    auto it = lastPositions_.find(pointerId);
    if (it == lastPositions_.end()) return false;
    out = it->second;
    return true;
}

bool InputService::LastFedPosition(int pointerId, Vector2& out) const {
    auto it = lastFedPositions_.find(pointerId);
    if (it == lastFedPositions_.end()) return false;
    out = it->second;
    return true;
}

bool InputService::IsDown(int pointerId) const {
    // Being listed is not enough, because a touch lifted this frame is still in touches_; its id
    // in ended_ tells the two apart.
    for (const Touch& t : touches_)
        if (t.fingerId == pointerId) return std::find(ended_.begin(), ended_.end(), pointerId) == ended_.end();
    return false;
}

void InputService::BeginFrame() {
    if (lastFrame_ == Time::frameCount) return;
    lastFrame_ = Time::frameCount;

    // 1. Forget what was only true for the previous frame.
    for (int id : ended_) std::erase_if(touches_, [id](const Touch& t) { return t.fingerId == id; });
    ended_.clear();
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    for (auto& [name, k] : keys_) k.down = k.up = false;
    for (auto& [name, b] : buttons_) b.down = b.up = false;
    mouseDown_ = mouseUp_ = anyDown_ = false;
    frameEvents_.clear();
    frameTyping_.clear();
    frameText_.clear();

    // 2. Apply what was fed since, in order.
    while (!queue_.empty()) {
        Fed f = std::move(queue_.front());
        queue_.pop_front();
        switch (f.kind) {
            case Fed::Pointer: ApplyPointer(f.pointer); break;
            case Fed::Key: ApplyKey(f.text, f.down); break;
            case Fed::Button: Press(buttons_[f.text], f.down); break;
            case Fed::Text:
                frameText_ += f.text;
                frameTyping_.push_back({false, f.text});
                break;
        }
    }
}

void InputService::ApplyPointer(const PointerInputEvent& fed) {
    // A working copy, as the phase may be rewritten and `pressed` is filled in at the end.
    PointerInputEvent e = fed;
    const int id = e.pointerId;
    // Stored before the ignored check, so ignored pointers still have a known position.
    lastPositions_[id] = e.position;
    Touch* touch = FindTouch(id);
    const bool down = touch && std::find(ended_.begin(), ended_.end(), id) == ended_.end();
    const bool ignored = std::find(ignored_.begin(), ignored_.end(), id) != ignored_.end();

    // The lift that ends the ignoring is swallowed too, so the event system sees nothing of this
    // press.
    if (ignored) {
        if (e.phase == PointerPhase::Up) std::erase(ignored_, id);
        return;
    }
    switch (e.phase) {
        case PointerPhase::Down: {
            if (down) {   // a second down without an up: treat it as a move
                e.phase = PointerPhase::Move;
                break;
            }
            if (!multiTouch && primary_ >= 0) {
                ignored_.push_back(id);
                return;
            }
            if (touch) {   // lifted earlier this frame and down again: a new touch
                // Taking the id out of ended_ keeps the next BeginFrame from dropping a touch that
                // is down again.
                std::erase(ended_, id);
                touch->position = e.position;
                touch->phase = TouchPhase::Began;
                ++touch->tapCount;
            } else {
                Touch t;
                t.fingerId = id;
                t.position = e.position;
                t.phase = TouchPhase::Began;
                // Sorted insertion keeps GetTouch indices in finger order. It may move the
                // vector's elements, which is harmless to `touch`, as it is null on this branch.
                touches_.insert(std::upper_bound(touches_.begin(), touches_.end(), t,
                                                 [](const Touch& a, const Touch& b) { return a.fingerId < b.fingerId; }),
                                t);
            }
            if (primary_ < 0) {
                primary_ = id;
                mouseDown_ = true;
            }
            anyDown_ = true;
            break;
        }
        case PointerPhase::Move:
            if (down) {
                // Movement adds up over the frame: moves from x = 10 to 12 and then to 15 leave a
                // delta of 5.
                touch->deltaPosition += e.position - touch->position;
                touch->position = e.position;
                // Began is left alone, so a touch that lands and moves in one frame still reports
                // its start.
                if (touch->phase == TouchPhase::Stationary) touch->phase = TouchPhase::Moved;
            }
            break;
        case PointerPhase::Up:
            if (!down) return;   // an up without a down changes nothing
            touch->deltaPosition += e.position - touch->position;
            touch->position = e.position;
            if (touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Ended;
            // The entry itself stays in touches_ so the game can still read it this frame.
            ended_.push_back(id);
            if (primary_ == id) {
                // Another finger still down does not take over button 0; only a new Down can set
                // primary_ again.
                primary_ = -1;
                mouseUp_ = true;
            }
            break;
    }
    // Other fingers cannot move the mouse while a primary pointer is held. The primary's own lift
    // has already set primary_ to -1, so its last position still gets through.
    if (primary_ == id || primary_ < 0) mousePosition_ = e.position;
    e.pressed = e.phase != PointerPhase::Up && (e.phase == PointerPhase::Down || down);
    frameEvents_.push_back(e);
}

void InputService::Press(KeyState& k, bool down) {
    if (down && !k.held) {
        k.held = k.down = true;
    } else if (!down && k.held) {
        k.held = false;
        k.up = true;
    }
}

void InputService::ApplyKey(const std::string& name, bool down) {
    KeyState& k = keys_[name];
    if (down && !k.held) {
        anyDown_ = true;
        frameTyping_.push_back({true, name});
    }
    Press(k, down);
}

bool InputService::KeyHeld(std::string_view name) const {
    auto it = keys_.find(Lower(name));
    return it != keys_.end() && it->second.held;
}
bool InputService::KeyDown(std::string_view name) const {
    auto it = keys_.find(Lower(name));
    return it != keys_.end() && it->second.down;
}
bool InputService::KeyUp(std::string_view name) const {
    auto it = keys_.find(Lower(name));
    return it != keys_.end() && it->second.up;
}
bool InputService::ButtonHeld(std::string_view action) const {
    auto it = buttons_.find(Lower(action));
    return it != buttons_.end() && it->second.held;
}
bool InputService::ButtonDown(std::string_view action) const {
    auto it = buttons_.find(Lower(action));
    return it != buttons_.end() && it->second.down;
}
bool InputService::ButtonUp(std::string_view action) const {
    auto it = buttons_.find(Lower(action));
    return it != buttons_.end() && it->second.up;
}
bool InputService::anyKeyHeld() const {
    if (primary_ >= 0) return true;
    for (const auto& [name, k] : keys_)
        if (k.held) return true;
    return false;
}

}  // namespace rh
