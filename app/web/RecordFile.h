#pragma once
// The player's record as a file: "export record" writes the rows of the browser's store into a
// prefs.sqlite3 made by the desktop's own store code (the desktop game reads it as its data
// folder's file), and "import record" reads such a file with the desktop's checks and puts its
// rows in place of the browser's. Both work in a scratch folder of Emscripten's memory.
#include <string>
#include <vector>

#include "engine/platform/PrefStore.h"

namespace rh::web {

// Writes the rows of `store` to a fresh file and answers its path, or "" with `error` saying why.
std::string ExportRecord(const PrefStore& store, std::string& error);

// Replaces what `store` holds with the rows of the SQLite file at `path`. Answers "" on success
// or why the file was refused; the store is then as before. Rows the file holds that do not read
// are left out and listed in `reports`.
std::string ImportRecord(PrefStore& store, const std::string& path, std::vector<std::string>& reports);

}  // namespace rh::web
