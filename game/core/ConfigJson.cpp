/*
 * Parses JSON text and converts between JSON values and field types, with messages meant for
 * whoever edits the data. ParseJson parses once and, on failure, reads the text a second time to
 * find the place. The Convert overloads check kind and range before they write a field, with Whole
 * doing the integer work, and return message tails to which the caller adds the path in front. The
 * ToJson overloads go the other way and produce values that Convert accepts again.
 */
#include "game/core/ConfigJson.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>

namespace rh {

namespace {
// "[json.exception.parse_error.101] parse error at line 1, ..." -> "parse error at line 1, ..."
std::string WithoutLibraryPrefix(std::string what) {
    if (!what.empty() && what.front() == '[')
        if (size_t close = what.find("] "); close != std::string::npos) what.erase(0, close + 2);
    return what;
}

// Where a failed parse stopped, as a member path ("stageArray[3].enemyHp"): the text is read again
// with a callback that follows the containers it opens. Only run after a failure.
std::string WhereItFailed(std::string_view text) {
    // One open container. An array uses index and an object uses key; the other member keeps its
    // start value.
    struct Level {
        bool array = false;
        long index = -1;     // of the last element begun
        std::string key;     // of the last member begun
    };
    std::vector<Level> levels;
    // Counts an element when it begins, but only if the innermost open container is an array. It
    // must run before a new container is pushed, because the element belongs to the parent.
    auto begin = [&] {
        if (!levels.empty() && levels.back().array) ++levels.back().index;
    };
    Json::parser_callback_t follow = [&](int, Json::parse_event_t event, Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start: begin(); levels.push_back({false, -1, {}}); break;
            case Json::parse_event_t::array_start: begin(); levels.push_back({true, -1, {}}); break;
            case Json::parse_event_t::object_end:
            // Closed containers leave the stack, so after a failure it holds exactly those that
            // were still open.
            case Json::parse_event_t::array_end: levels.pop_back(); break;
            case Json::parse_event_t::key: levels.back().key = parsed.get<std::string>(); break;
            case Json::parse_event_t::value: begin(); break;
        }
        return true;    // a discarded container would not report its end
    };
    try {
        // Expected to throw, as this text has failed before; what counts is the state left in
        // levels.
        [[maybe_unused]] const Json whole = Json::parse(text.begin(), text.end(), follow);
    } catch (const Json::exception&) {
    }
    // For a number that fails in the fourth row of stageArray, the root holds the key
    // "stageArray", the array has index 3 and the row holds "enemyHp", giving
    // stageArray[3].enemyHp. In a plain list that fails after two good elements the index is 1, so
    // the path ends in [2]. A failure between two members names the one begun last.
    std::string path;
    for (size_t i = 0; i < levels.size(); ++i) {
        const Level& l = levels[i];
        // The innermost array's failing element is the one after the last that was begun.
        if (l.array) path += fmt::format("[{}]", l.index + (i + 1 == levels.size() ? 1 : 0));
        else if (!l.key.empty()) path += (path.empty() ? "" : ".") + l.key;
    }
    return path;
}
}  // namespace

std::optional<Json> ParseJson(std::string_view text, std::string& problem) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::out_of_range& e) {
        // The one range error the reader raises: a number beyond a double (1e400).
        std::string what = WithoutLibraryPrefix(e.what());
        // Keeps what stands between the first and the last quote of the library's message, which
        // is the number as written.
        if (const size_t quote = what.find('\''); quote != std::string::npos)
            what = fmt::format("the number {} is too large", what.substr(quote + 1, what.rfind('\'') - quote - 1));
        const std::string where = WhereItFailed(text);
        problem = where.empty() ? what : where + ": " + what;
    } catch (const Json::exception& e) {
        const std::string where = WhereItFailed(text);
        problem = fmt::format("not valid JSON: {}{}", WithoutLibraryPrefix(e.what()), where.empty() ? "" : " (in " + where + ")");
    }
    return std::nullopt;
}

}  // namespace rh

namespace rh::json_field {

std::string Describe(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return value.get<bool>() ? "true" : "false";
        case Json::value_t::string: {
            std::string s = value.get<std::string>();
            // The limit counts bytes, not characters.
            if (s.size() > 40) s = s.substr(0, 40) + "...";
            return "\"" + s + "\"";
        }
        case Json::value_t::array: return "a list";
        case Json::value_t::object: return "an object";
        default: return value.dump();
    }
}

namespace {
// Begins with a colon so that a caller can put an element in front: "[2]" and this text make "[2]:
// expected an integer, found 3.5".
std::string Wrong(const char* expected, const Json& value) {
    return fmt::format(": expected {}, found {}", expected, Describe(value));
}

// A JSON number as a whole value within [lo, hi]; integral reals (3.0) count as whole.
template <class I>
bool Whole(const Json& value, I& out) {
    constexpr auto lo = std::numeric_limits<I>::min();
    constexpr auto hi = std::numeric_limits<I>::max();
    // Must come before the signed test, since the library's is_number_integer is also true for
    // unsigned values, and one above the int64_t range would not survive being read as signed.
    // With int32_t, 3000000000 is refused here because it exceeds 2147483647.
    if (value.is_number_unsigned()) {
        uint64_t u = value.get<uint64_t>();
        if (u > static_cast<uint64_t>(hi)) return false;
        out = static_cast<I>(u);
        return true;
    }
    if (value.is_number_integer()) {
        int64_t i = value.get<int64_t>();
        if (i < static_cast<int64_t>(lo) || i > static_cast<int64_t>(hi)) return false;
        out = static_cast<I>(i);
        return true;
    }
    if (value.is_number_float()) {
        double d = value.get<double>();
        // -lo is 2^31 or 2^63, exact as a double; hi itself may round up to it, so compare with -lo.
        if (!std::isfinite(d) || d != std::trunc(d) || d < static_cast<double>(lo) || d >= -static_cast<double>(lo)) return false;
        // The checks above must precede this cast, because converting a double outside the
        // target's range is undefined behaviour.
        out = static_cast<I>(d);
        return true;
    }
    return false;
}
}  // namespace

// The argument only selects the overload by its type; its value is not read, so a field not yet
// filled in can be passed.
const char* Expected(const int32_t&) { return "an integer"; }
const char* Expected(const int64_t&) { return "an integer"; }
const char* Expected(const float&) { return "a number"; }
const char* Expected(const double&) { return "a number"; }
const char* Expected(const bool&) { return "true or false"; }
const char* Expected(const std::string&) { return "a text"; }
const char* Expected(const std::vector<int32_t>&) { return "a list of integers"; }
const char* Expected(const std::map<int32_t, int32_t>&) { return "an object of integer keys and values"; }

std::string Convert(const Json& value, int32_t& out) {
    int32_t v;
    if (!Whole(value, v)) return Wrong("an integer", value);
    out = v;
    return {};
}

std::string Convert(const Json& value, int64_t& out) {
    int64_t v;
    if (!Whole(value, v)) return Wrong("an integer", value);
    out = v;
    return {};
}

std::string Convert(const Json& value, float& out) {
    if (!value.is_number()) return Wrong("a number", value);
    double d = value.get<double>();
    // Tested before narrowing: 1e39 is a valid double but lies beyond the largest float, about
    // 3.4e38.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return Wrong("a number within the range of a float", value);
    out = static_cast<float>(d);
    return {};
}

std::string Convert(const Json& value, double& out) {
    if (!value.is_number()) return Wrong("a number", value);
    double d = value.get<double>();
    if (!std::isfinite(d)) return Wrong("a finite number", value);
    out = d;
    return {};
}

std::string Convert(const Json& value, bool& out) {
    // Strict on purpose of the type: the numbers 0 and 1 are refused.
    if (!value.is_boolean()) return Wrong("true or false", value);
    out = value.get<bool>();
    return {};
}

std::string Convert(const Json& value, std::string& out) {
    if (!value.is_string()) return Wrong("a text", value);
    out = value.get<std::string>();
    return {};
}

std::string Convert(const Json& value, std::vector<int32_t>& out) {
    if (!value.is_array()) return Wrong("a list of integers", value);
    // Collected apart and moved at the end, so a bad element halfway through leaves the caller's
    // list as it was.
    std::vector<int32_t> v;
    v.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        int32_t x;
        if (!Whole(value[i], x)) return fmt::format("[{}]", i) + Wrong("an integer", value[i]);
        v.push_back(x);
    }
    out = std::move(v);
    return {};
}

std::string Convert(const Json& value, std::map<int32_t, int32_t>& out) {
    if (!value.is_object()) return Wrong("an object of integer keys and values", value);
    std::map<int32_t, int32_t> m;
    for (auto it = value.begin(); it != value.end(); ++it) {
        const std::string& key = it.key();
        int32_t k = 0;
        auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), k);
        // The whole key has to be used up: "12a" stops at the "a", and "99999999999" reports a
        // range error. Spaces or a plus sign in front are refused too.
        if (ec != std::errc() || end != key.data() + key.size() || key.empty())
            return fmt::format(": expected integer keys, found the key \"{}\"", key);
        int32_t v;
        if (!Whole(it.value(), v)) return fmt::format(".{}", key) + Wrong("an integer", it.value());
        // Different texts can give the same number. Json visits its keys in text order, so with
        // "01" and "1" the value of "1" comes later and stays.
        m[k] = v;
    }
    out = std::move(m);
    return {};
}

OrderedJson ToJson(int32_t v) { return v; }
OrderedJson ToJson(int64_t v) { return v; }
OrderedJson ToJson(float v) {
    // fmt's shortest form of the float, read back as a double: 0.2f is written as 0.2.
    return std::stod(fmt::format("{}", v));
}
OrderedJson ToJson(double v) { return v; }
OrderedJson ToJson(bool v) { return v; }
OrderedJson ToJson(const std::string& v) { return v; }
OrderedJson ToJson(const std::vector<int32_t>& v) { return v; }
OrderedJson ToJson(const std::map<int32_t, int32_t>& v) {
    // Made an object at once, so that an empty map is written as {} and not as null, which Convert
    // would refuse.
    OrderedJson o = OrderedJson::object();
    // The map runs in numeric order and OrderedJson keeps the order of insertion, so 2 is written
    // before 10.
    for (const auto& [k, x] : v) o[std::to_string(k)] = x;
    return o;
}

}  // namespace rh::json_field
