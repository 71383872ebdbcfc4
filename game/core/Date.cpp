/*
 * Writes the player's record as JSON and reads it back through the same VisitFields list, so a
 * member added there takes part in both directions.
 */
#include "game/core/Date.h"

#include <fmt/format.h>

#include "game/core/ConfigJson.h"

namespace rh {

std::string DateToJson(const Date& date) {
    OrderedJson j = OrderedJson::object();
    FieldWriter writer(j);
    VisitFields(date, writer);
    return j.dump();
}

DateReadResult DateFromJson(std::string_view text) {
    DateReadResult result;
    Json doc;
    try {
        doc = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        result.status = DateReadResult::Status::NotARecord;
        result.problems.push_back(fmt::format("not valid JSON ({})", e.what()));
        return result;
    }
    if (!doc.is_object()) {
        result.status = DateReadResult::Status::NotARecord;
        result.problems.push_back(fmt::format("expected a JSON object, found {}", json_field::Describe(doc)));
        return result;
    }
    // With missing members tolerated, a record saved before a member was introduced still loads
    // and takes that member's start value.
    FieldReader reader(doc, "Date", result.problems, /*missingIsProblem=*/false);
    VisitFields(result.date, reader);
    return result;
}

}  // namespace rh
