// JSON of the merge board's two stored lists (GridInfor.h, MyHero.h).
#include <fmt/format.h>

#include "game/core/ConfigJson.h"
#include "game/core/GridInfor.h"
#include "game/core/MyHero.h"

namespace rh {

namespace {
// Wraps the rows in an object with one member, so an empty list still gives {"gridList":[]}, which
// ListFromJson reads back as an empty list. The visitor supplies the field names, and OrderedJson
// keeps them in visiting order.
template <class Record, class Visit>
std::string ListToJson(const char* member, const std::vector<Record>& list, Visit visit) {
    OrderedJson rows = OrderedJson::array();
    for (const Record& r : list) {
        OrderedJson o = OrderedJson::object();
        FieldWriter w(o);
        visit(r, w);
        rows.push_back(std::move(o));
    }
    OrderedJson doc = OrderedJson::object();
    doc[member] = std::move(rows);
    return doc.dump();
}

// Tells two kinds of failure apart: nullopt means the record as a whole is unusable, while a bad
// row costs only itself. Both append to `problems`, so a returned list may still come with
// complaints.
template <class Record, class Visit>
std::optional<std::vector<Record>> ListFromJson(std::string_view text, const char* member, Visit visit, std::vector<std::string>& problems) {
    // With exceptions off, malformed text yields a discarded value instead of throwing; the next
    // check turns it into nullopt.
    Json doc = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) {
        problems.push_back(fmt::format("expected a JSON object with the member {}", member));
        return std::nullopt;
    }
    auto it = doc.find(member);
    if (it == doc.end()) return std::vector<Record>{};   // an older record without the list: empty
    if (!it->is_array()) {
        problems.push_back(fmt::format("{}: expected a list, found {}", member, json_field::Describe(*it)));
        return std::nullopt;
    }
    std::vector<Record> out;
    for (size_t i = 0; i < it->size(); ++i) {
        const Json& row = (*it)[i];
        std::string where = fmt::format("{}[{}]", member, i);
        if (!row.is_object()) {
            problems.push_back(fmt::format("{}: expected an object, found {}", where, json_field::Describe(row)));
            continue;
        }
        Record r;
        // The reader reports into the same `problems`, so an unchanged count after the visit means
        // that this row is sound; entries from earlier rows or from the caller don't matter. If
        // row 1 of three lacks heroPrice, "myHeroList[1]" is reported and rows 0 and 2 are
        // returned, so positions in the result can differ from stored ones.
        const size_t before = problems.size();
        FieldReader reader(row, where, problems);
        visit(r, reader);
        if (problems.size() == before) out.push_back(std::move(r));
    }
    return out;
}
}  // namespace

// Writing and reading go through the same VisitGridInfor, which keeps the member names of both
// directions in step.
std::string GridInforsToJson(const GridInfors& infors) {
    return ListToJson("gridList", infors.gridList, [](const GridInfor& r, FieldWriter& w) { VisitGridInfor(r, w); });
}

std::optional<GridInfors> GridInforsFromJson(std::string_view text, std::vector<std::string>& problems) {
    auto list = ListFromJson<GridInfor>(text, "gridList", [](GridInfor& r, FieldReader& v) { VisitGridInfor(r, v); }, problems);
    if (!list) return std::nullopt;
    return GridInfors{std::move(*list)};
}

std::string MyHerosToJson(const MyHeros& heros) {
    return ListToJson("myHeroList", heros.myHeroList, [](const MyHero& r, FieldWriter& w) { VisitMyHero(r, w); });
}

std::optional<MyHeros> MyHerosFromJson(std::string_view text, std::vector<std::string>& problems) {
    auto list = ListFromJson<MyHero>(text, "myHeroList", [](MyHero& r, FieldReader& v) { VisitMyHero(r, v); }, problems);
    if (!list) return std::nullopt;
    return MyHeros{std::move(*list)};
}

}  // namespace rh
