#include "game/core/SaveNotice.h"

#include "engine/platform/PlayerPrefs.h"
#include "game/core/Sys.h"

namespace rh {

void SaveNotice::Update() {
    const bool failing = PlayerPrefs::Store().Health().failing;
    if (failing == told_) return;
    told_ = failing;
    Sys::Instance().Tips(failing ? kCannotSave : kSavedAgain);
}

}  // namespace rh
