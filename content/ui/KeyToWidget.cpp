/*
 * Start records the widget's path and binds the action to it; OnDestroy uses that record to undo
 * it.
 */
#include "content/ui/KeyToWidget.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/KeyBindings.h"
#include "engine/ui/UiQuery.h"

namespace rh::content {

void KeyToWidget::Start() {
    path_ = WidgetPath(gameObject());
    KeyBindings::Get().Bind(action, {path_});
}

void KeyToWidget::OnDestroy() {
    // Empty until Start has run, so nothing was bound.
    if (path_.empty() || !Engine::Current()) return;
    const std::vector<std::string>* paths = KeyBindings::Get().PathsOf(action);
    // Leaves the action alone if it has since been bound to other paths.
    if (paths && paths->size() == 1 && paths->front() == path_) KeyBindings::Get().Unbind(action);
}

}  // namespace rh::content
