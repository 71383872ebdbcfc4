/*
 * Turns script text into a list of actions ordered by time. Each line is cut into words, checked
 * against the shape its verb asks for and stored as one action; the first bad line throws a
 * ScriptError, so a caller gets the whole script or none of it. LoadScript reads a file and hands
 * its text on to ParseScript, with the path as the name used in messages. The final sort matters
 * to ScriptPlayer, which walks the list forward with a single index.
 */
#include "app/sim/Script.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "app/common/Keys.h"
#include "app/common/Numbers.h"
#include "engine/platform/Clock.h"

namespace rh::sim {
namespace {

// The line's words up to a comment (a word that starts with '#').
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    // The stream yields no empty words, so w[0] exists. A '#' inside a word stays: "a#b" is one
    // word, while "a #b" ends after "a".
    for (std::string w; in >> w && w[0] != '#';) out.push_back(w);
    return out;
}

std::optional<double> Number(const std::string& s) {
    const std::optional<double> v = ParseNumber(s);
    // NaN has to go here: it would pass the `*at < 0` test below and leave the sort by time
    // without a valid order.
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

}  // namespace

std::vector<ScriptAction> ParseScript(const std::string& text, const std::string& fileName) {
    std::vector<ScriptAction> actions;
    std::istringstream in(text);
    std::string line;
    for (int lineNo = 1; std::getline(in, line); ++lineNo) {
        // Throws and so does not return, which is why the code after each check can use w[3] or *x
        // without testing again.
        auto fail = [&](const std::string& what) {
            throw ScriptError(fmt::format("{}:{}: {} (in \"{}\")", fileName, lineNo, what, line));
        };
        std::vector<std::string> w = Words(line);
        if (w.empty()) continue;
        // The size test also covers w[1] and w[2], which are read next.
        if (w[0] != "at" || w.size() < 3) fail("expected \"at SECONDS ACTION ...\"");
        auto at = Number(w[1]);
        if (!at || *at < 0) fail("\"" + w[1] + "\" is not a time in seconds");
        ScriptAction a;
        a.at = *at;
        a.line = lineNo;
        const std::string& verb = w[2];
        if (verb == "press") {
            if (w.size() != 4) fail("press takes one widget path");
            a.kind = ScriptAction::Kind::Press;
            a.text = w[3];
        } else if (verb == "down" || verb == "drag" || verb == "up") {
            if (w.size() != 5) fail(verb + " takes X and Y in canvas units");
            auto x = Number(w[3]), y = Number(w[4]);
            if (!x || !y) fail("X and Y must be numbers");
            a.kind = verb == "down" ? ScriptAction::Kind::Down : verb == "drag" ? ScriptAction::Kind::Drag : ScriptAction::Kind::Up;
            a.x = static_cast<float>(*x);
            a.y = static_cast<float>(*y);
        } else if (verb == "key") {
            if (w.size() != 5 || (w[4] != "down" && w[4] != "up")) fail("key takes a NAME and down or up");
            if (!IsKeyName(w[3]))
                fail("\"" + w[3] + "\" is not a key name (space, escape, return, backspace, tab, left, right, up, down, a-z, 0-9)");
            a.kind = ScriptAction::Kind::Key;
            a.text = w[3];
            std::transform(a.text.begin(), a.text.end(), a.text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            a.down = w[4] == "down";
        } else if (verb == "type") {
            // Words end at white space, so text with a space in it arrives as two words and fails
            // here.
            if (w.size() != 4) fail("type takes one word of text");
            a.kind = ScriptAction::Kind::Type;
            a.text = w[3];
        } else if (verb == "clock") {
            if (w.size() != 4) fail("clock takes one duration such as +3h");
            auto d = ParseDuration(w[3]);
            if (!d) fail("\"" + w[3] + "\" is not a duration such as +3h, +90s or +1h30m");
            a.kind = ScriptAction::Kind::Clock;
            a.seconds = *d;
        } else if (verb == "quit") {
            if (w.size() != 3) fail("quit takes nothing more");
            a.kind = ScriptAction::Kind::Quit;
        } else {
            fail("unknown action \"" + verb + "\" (press, down, drag, up, key, type, clock or quit)");
        }
        actions.push_back(std::move(a));
    }
    // Stable, so that equal times keep their written order: lines at 5, 2 and 5 run as the second,
    // the first, then the third.
    std::stable_sort(actions.begin(), actions.end(), [](const ScriptAction& a, const ScriptAction& b) { return a.at < b.at; });
    return actions;
}

std::vector<ScriptAction> LoadScript(const std::string& path) {
    // Binary passes the bytes on unchanged; a carriage return before the line end counts as white
    // space when the words are cut.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ScriptError(fmt::format("{}: cannot be read", path));
    std::ostringstream ss;
    ss << in.rdbuf();
    return ParseScript(ss.str(), path);
}

}  // namespace rh::sim
