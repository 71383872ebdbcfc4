#pragma once
// Tells the player when progress cannot be saved: once when the preference store's writes start
// failing (a full disk, a locked or read-only file), and once more when saving works again. The
// notice goes through Sys::Tips, so each scene shows it as it shows its other notices; it waits
// while the boot or loading scene is up, which show none (the first save of a first start fails
// there). One per process, on the persistent root "ManagerGame"; every scene's Manager makes sure
// it is there.
#include "engine/core/Component.h"

namespace rh {

class SaveNotice : public Component {
public:
    static constexpr const char* kCannotSave = "无法保存进度！";
    static constexpr const char* kSavedAgain = "进度又能保存了";

    void Update() override;

private:
    bool told_ = false;   // the "cannot save" notice was given and saving has not recovered since
};

}  // namespace rh
