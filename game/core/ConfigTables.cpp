#include "game/core/ConfigTables.h"

#include <fmt/format.h>

#include "engine/assets/Resources.h"
#include "game/core/ConfigJson.h"

namespace rh {

template <class Container>
std::optional<Container> ParseTable(std::string_view text, std::vector<std::string>& problems) {
    const std::string file(Container::kAssetPath);
    std::string problem;
    std::optional<Json> parsed = ParseJson(text, problem);
    if (!parsed) {
        problems.push_back(fmt::format("{}: {}", file, problem));
        return std::nullopt;
    }
    const Json& doc = *parsed;
    const std::string array(Container::kArrayField);
    if (!doc.is_object()) {
        problems.push_back(fmt::format("{}: expected an object with the member {}, found {}", file, array, json_field::Describe(doc)));
        return std::nullopt;
    }
    auto it = doc.find(array);
    if (it == doc.end()) {
        problems.push_back(fmt::format("{}: {}: missing, expected a list of rows", file, array));
        return std::nullopt;
    }
    if (!it->is_array()) {
        problems.push_back(fmt::format("{}: {}: expected a list of rows, found {}", file, array, json_field::Describe(*it)));
        return std::nullopt;
    }
    const size_t before = problems.size();
    Container table;
    table.rows().reserve(it->size());
    for (size_t i = 0; i < it->size(); ++i) {
        const Json& row = (*it)[i];
        std::string where = fmt::format("{}: {}[{}]", file, array, i);
        if (!row.is_object()) {
            problems.push_back(fmt::format("{}: expected a row object, found {}", where, json_field::Describe(row)));
            continue;
        }
        typename Container::Record record;
        FieldReader reader(row, std::move(where), problems);
        VisitFields(record, reader);
        table.rows().push_back(std::move(record));
    }
    if (problems.size() != before) return std::nullopt;
    return table;
}

namespace {
// The last table of each kind parsed without a problem, with the bytes it was parsed from. The
// menu, the battle and the tutorial read every table again each time their scene is made; the
// same bytes parse to the same rows, so the rows are copied instead (parsing the nine took 8 ms,
// nearly all of a menu's build). Kept for the process: it depends on the bytes alone.
template <class Container>
struct LastParsed {
    std::string text;
    std::optional<Container> table;
};
template <class Container>
LastParsed<Container>& LastParsedOf() {
    static LastParsed<Container> last;
    return last;
}
}  // namespace

template <class Container>
std::optional<Container> LoadTable(std::vector<std::string>& problems) {
    std::string why;
    std::optional<std::string> text = Resources::LoadText(Container::kAssetPath, &why);
    if (!text) {
        problems.push_back(
            fmt::format("{}: cannot read {}: {}", Container::kAssetPath, Resources::TextPath(Container::kAssetPath).string(), why));
        return std::nullopt;
    }
    LastParsed<Container>& last = LastParsedOf<Container>();
    if (last.table && last.text == *text) return last.table;
    std::optional<Container> table = ParseTable<Container>(*text, problems);
    if (table) last = {std::move(*text), table};
    return table;
}

#define RH_TABLE(C)                                                                       \
    template std::optional<C> ParseTable<C>(std::string_view, std::vector<std::string>&); \
    template std::optional<C> LoadTable<C>(std::vector<std::string>&);
RH_TABLE(HeroManager)
RH_TABLE(TranslationManager)
RH_TABLE(Partners)
RH_TABLE(Stages)
RH_TABLE(Enemys)
RH_TABLE(Shops)
RH_TABLE(Skills)
RH_TABLE(Equips)
RH_TABLE(Weapons)
RH_TABLE(Numstrs)
#undef RH_TABLE

std::optional<ConfigTables> LoadAllTables(std::vector<std::string>& problems) {
    ConfigTables t;
    bool ok = true;
    // The load stands left of && so that it runs even after an earlier table has failed.
    t.ForEachTable([&](auto& table) { ok = LoadTableInto(table, problems) && ok; });
    // ForEachTable belongs to the base struct and does not reach numstrs, hence the separate call.
    ok = LoadTableInto(t.numstrs, problems) && ok;
    if (!ok) return std::nullopt;
    return t;
}

}  // namespace rh
