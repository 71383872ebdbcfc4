#include "app/web/RecordFile.h"

#include <filesystem>
#include <system_error>

#include <fmt/format.h>


namespace rh::web {
namespace fs = std::filesystem;

std::string ExportRecord(const PrefStore& store, std::string& error) {
    const fs::path dir = "/record-export";
    std::error_code ec;
    fs::remove_all(dir, ec);
    try {
        std::vector<std::string> problems;
        {
            auto file = PrefStore::OpenFolder(dir, [&](const std::string& line) { problems.push_back(line); });
            for (const PrefStore::Row& row : store.Rows())
                if (!file->SetRow(row)) break;
        }   // closing folds the write-ahead log into the file: one file holds it all
        if (!problems.empty()) {
            error = problems.front();
            return {};
        }
    } catch (const std::exception& e) {
        error = e.what();
        return {};
    }
    return (dir / "prefs.sqlite3").string();
}

std::string ImportRecord(PrefStore& store, const std::string& path, std::vector<std::string>& reports) {
    std::vector<PrefStore::Row> rows;
    try {
        std::unique_ptr<PrefStore> file = PrefStore::OpenFolder(fs::path(path).parent_path(), [&](const std::string& line) {
            reports.push_back(line);
        });
        rows = file->Rows();
    } catch (const std::exception& e) {
        return e.what();
    }
    // A file that is not a preference store has been moved aside by the store: refuse it rather
    // than replace the record with what little could be read from it.
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(path).parent_path(), ec))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
            return "the file is not a Ringhold record (a prefs.sqlite3 from the game's data folder)";
    if (rows.empty()) return "the file holds no record";

    const std::vector<PrefStore::Row> before = store.Rows();
    auto replace = [&store](const std::vector<PrefStore::Row>& with) {
        store.DeleteAll();
        if (!store.Keys().empty()) return false;
        for (const PrefStore::Row& row : with)
            if (!store.SetRow(row)) return false;
        return true;
    };
    if (!replace(rows)) {
        replace(before);
        return "the browser's storage refused the record; the old one is kept";
    }
    return {};
}

}  // namespace rh::web
