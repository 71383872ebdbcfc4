#pragma once
// Reading and writing the plain records of the game (configuration rows, the saved record) as JSON
// objects, one member per field. Each record lists its fields once, in declaration order, in a
// VisitFields(record, visitor) function; the visitor below reads them and reports every problem
// as "<where>.<field>: expected <kind>, found <value>", and FieldWriter writes them in that order.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace rh {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Parses JSON text. Every failure of the reader (a syntax error, a number too large for a double
// such as 1e400, text that is not UTF-8) answers nullopt and puts into `problem` what went wrong
// and, when the text got that far, where: "stageArray[3].enemyHp: the number 1e400 is too large".
std::optional<Json> ParseJson(std::string_view text, std::string& problem);

namespace json_field {
// A short description of a JSON value for messages: "ten" in quotes, 3.5, null, a list, an object.
std::string Describe(const Json& value);

// Each converts `value` into `out` and answers "" or what went wrong (": expected an integer,
// found 3.5", or "[2]: expected ..." for a list element). `out` is untouched on failure.
std::string Convert(const Json& value, int32_t& out);
std::string Convert(const Json& value, int64_t& out);
std::string Convert(const Json& value, float& out);
std::string Convert(const Json& value, double& out);
std::string Convert(const Json& value, bool& out);
std::string Convert(const Json& value, std::string& out);
std::string Convert(const Json& value, std::vector<int32_t>& out);
std::string Convert(const Json& value, std::map<int32_t, int32_t>& out);

const char* Expected(const int32_t&);
const char* Expected(const int64_t&);
const char* Expected(const float&);
const char* Expected(const double&);
const char* Expected(const bool&);
const char* Expected(const std::string&);
const char* Expected(const std::vector<int32_t>&);
const char* Expected(const std::map<int32_t, int32_t>&);

// JSON for a field. A float is written as its shortest decimal form (0.2, not 0.200000003), so that
// it reads back as the same float and the text stays readable when edited by hand.
OrderedJson ToJson(int32_t v);
OrderedJson ToJson(int64_t v);
OrderedJson ToJson(float v);
OrderedJson ToJson(double v);
OrderedJson ToJson(bool v);
OrderedJson ToJson(const std::string& v);
OrderedJson ToJson(const std::vector<int32_t>& v);
OrderedJson ToJson(const std::map<int32_t, int32_t>& v);   // keys as decimal texts
}  // namespace json_field

// Reads the fields of one record from a JSON object. `Field` is a field the game reads (missing
// is a problem when `missingIsProblem`), `Unread` one it keeps but never reads (missing is fine).
// A member with a wrong type leaves the field at its start value and is always a problem.
class FieldReader {
public:
    FieldReader(const Json& object, std::string where, std::vector<std::string>& problems, bool missingIsProblem = true)
        : object_(object), where_(std::move(where)), problems_(problems), missingIsProblem_(missingIsProblem) {}

    template <class T> void Field(const char* name, T& out) { Read(name, out, missingIsProblem_); }
    template <class T> void Unread(const char* name, T& out) { Read(name, out, false); }

private:
    template <class T> void Read(const char* name, T& out, bool required) {
        auto it = object_.find(name);
        if (it == object_.end()) {
            if (required) problems_.push_back(where_ + "." + name + ": missing, expected " + json_field::Expected(out));
            return;
        }
        std::string error = json_field::Convert(*it, out);
        if (!error.empty()) problems_.push_back(where_ + "." + name + error);
    }

    const Json& object_;
    std::string where_;
    std::vector<std::string>& problems_;
    bool missingIsProblem_;
};

// Writes the fields of one record into a JSON object, in visiting order.
class FieldWriter {
public:
    explicit FieldWriter(OrderedJson& object) : object_(object) {}
    template <class T> void Field(const char* name, const T& value) { object_[name] = json_field::ToJson(value); }
    template <class T> void Unread(const char* name, const T& value) { Field(name, value); }

private:
    OrderedJson& object_;
};

}  // namespace rh
