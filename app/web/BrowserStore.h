#pragma once
// The player's record in the browser: the preference store's rows kept in the page's local
// storage, one item a key ("ringhold/prefs/" + key, holding "type:value"), written when each
// change is made. Local storage is written synchronously, so a change counts (and the set
// returns) once the browser holds it, and the record survives closing the tab; SQLite's file in
// Emscripten's memory would have to be copied out to the asynchronous storage after each commit,
// and a tab closed in between would lose the write. The record is small (a few kilobytes against
// the origin's 5 MB), and the browser's developer tools list it key by key.
#include <memory>
#include <string>

#include "engine/platform/PrefStore.h"

namespace rh::web {

// Why the page's storage cannot be used ("" when it can): storage switched off or refused (a
// blocked site, some private windows).
std::string BrowserStorageProblem();

// The store over the page's local storage, loaded with what it holds.
std::unique_ptr<PrefStore> OpenBrowserStore(PrefStore::Report report);

}  // namespace rh::web
