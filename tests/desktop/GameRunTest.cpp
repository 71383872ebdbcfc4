// The built game as a player starts it: flags, a first start with a fresh folder, bad data.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/ui/TextLayout.h"

namespace rh {
namespace {

namespace fs = std::filesystem;

// What one run of the game left behind. The streams stay apart so a test can demand an empty
// stdout; tests that accept a message on either one join them.
struct Outcome {
    int status = -1;
    std::string out, err;
};

// Every test works in a folder named after the seed and the test, so tests running side by side do
// not see each other's saves. Two runs of the same test with the same seed would share it.
class GameRun : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT in SetUp keeps the test body from running, so Start is not reached
        // without a program to run.
        const char* bin = std::getenv("RINGHOLD_BIN_DIR");
        ASSERT_NE(bin, nullptr) << "RINGHOLD_BIN_DIR names the folder of the built programs";
        game_ = fs::path(bin) / "ringhold";
        ASSERT_TRUE(fs::exists(game_)) << game_;
        dir_ = fs::temp_directory_path() / ("ringhold-run-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Leftovers of a run that was cut off go first: the first-start tests depend on finding no
        // player folder.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // `env`: changes to the environment, as env(1) takes them ("-u DISPLAY", "NAME=value").
    Outcome Start(const std::string& args, const std::string& env = "") {
        const fs::path out = dir_ / "stdout.txt", err = dir_ / "stderr.txt";
        // The shell splits `env` and `args` into words, which lets one string carry several flags;
        // paths inside them must therefore hold no spaces. After 60 seconds `timeout` ends a
        // hanging game and returns 124, a status no test expects.
        std::string cmd = "timeout 60 env " + env + " " + game_.string() + " " + args + " >" + out.string() + " 2>" + err.string();
        Outcome r;
        int raw = std::system(cmd.c_str());
        // std::system returns a wait status, not the exit code: on Linux an exit with 2 arrives as
        // 512 and is unpacked here. -1 means the command did not exit normally.
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        auto read = [](const fs::path& p) {
            std::ifstream in(p);
            std::stringstream s;
            s << in.rdbuf();
            return s.str();
        };
        // std::system has waited for the command, so both files are complete. A file that is
        // missing or empty reads as "".
        r.out = read(out);
        r.err = read(err);
        return r;
    }

    fs::path game_, dir_;
};

TEST_F(GameRun, FlagsAnswerAndBadOnesAreRefused) {
    struct Case {
        const char* args;
        int status;
        const char* says;   // on stdout or stderr
    };
    // Status 0 is a question answered, 2 a command line refused; a refusal must also name the flag
    // or the form it wanted.
    const Case cases[] = {
        {"--help", 0, "--screenshot"},
        {"--version", 0, "ringhold 0.1"},
        {"--lang fr", 2, "--lang"},
        {"--window big", 2, "WxH"},
        {"--frames 0 --screenshot x.png", 2, "--frames"},
        {"--no-such-flag", 2, "no-such-flag"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        Outcome r = Start(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE((r.out + r.err).find(c.says), std::string::npos) << r.out << r.err;
    }
}

TEST_F(GameRun, WithoutADisplayTheGameSaysSoInOneLineAndStops) {
    const std::string player = " --data-dir " + (dir_ / "player").string() + " --no-sound";
    // SDL_VIDEODRIVER goes too, since a driver chosen there could let SDL start without any
    // display.
    const std::string noDisplay = "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";
    struct Case {
        const char* name;
        std::string env;
        const char* says;
    };
    // env(1) handles its -u options before its assignments, so in the second case DISPLAY is
    // removed and then set to a server number where nobody should answer.
    const Case cases[] = {
        {"no DISPLAY", noDisplay, "there is no display"},
        {"nobody at DISPLAY", noDisplay + " DISPLAY=:4711", "no display answers at DISPLAY=:4711"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome r = Start(player, c.env);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        // Exactly one newline: the whole explanation, with all four parts checked below, has to
        // fit on a single line.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        for (const char* part : {"no window can be shown", c.says, "xvfb-run", "ringhold-sim"})
            EXPECT_NE(r.err.find(part), std::string::npos) << part << " in: " << r.err;
    }
    // A picture needs no window a person sees: it is drawn offscreen.
    const fs::path png = dir_ / "shot.png";
    const Outcome r = Start(player + " --screenshot " + png.string() + " --frames 2", noDisplay);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(png));
}

// The dump that cannot be written names the path and the reason, as the simulator's does.
TEST_F(GameRun, ADumpThatCannotBeWrittenFailsTheRunWithThePathAndTheReason) {
    const std::string args = "--data-dir " + (dir_ / "player").string() + " --no-sound --frames 2 --dump-ui ";
    // The two targets fail at different moments. The folder "missing" is never created, so opening
    // the file fails; /dev/full opens normally and fails only when data is written out, which
    // catches a game that checks the opening alone.
    for (const std::string& target : {(dir_ / "missing" / "ui.json").string(), std::string("/dev/full")}) {
        SCOPED_TRACE(target);
        const Outcome r = Start(args + target);
        EXPECT_EQ(r.status, 1) << r.err;
        const std::string why = target == "/dev/full" ? "No space left on device" : "No such file or directory";
        EXPECT_NE(r.err.find("ringhold: cannot write --dump-ui " + target + ": " + why), std::string::npos) << r.err;
    }
}

TEST_F(GameRun, BadDataStopsTheGameWithItsMessage) {
    const char* data = std::getenv("RINGHOLD_DATA_DIR");
    ASSERT_NE(data, nullptr);
    const fs::path assets = dir_ / "assets";
    // The test spoils a copy, so the real data stays whole for other tests. The target does not
    // exist yet, so the contents of the data folder land directly in `assets`. The stream that
    // then cuts Hero.json off in mid-object is a temporary, closed before the game starts.
    fs::copy(fs::path(data), assets, fs::copy_options::recursive);
    { std::ofstream(assets / "Configs" / "Hero.json") << "{\"heroArray\": [ {\"id\": \"ten\""; }
    Outcome r = Start("--assets " + assets.string() + " --data-dir " + (dir_ / "player").string() + " --frames 1 --no-sound");
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_NE(r.err.find("Hero"), std::string::npos) << r.err;
}

// The player's keys: a first start writes the key file with the defaults; a file with lines the
// game cannot use still starts the game, and one warning names the file and each such line.
TEST_F(GameRun, TheKeyFileIsWrittenOnAFirstStartAndItsBadLinesAreNamed) {
    const fs::path player = dir_ / "player", keys = player / "keys.txt";
    const std::string args = "--data-dir " + player.string() + " --no-sound --screenshot " + (dir_ / "shot.png").string() + " --frames 2";
    const std::string warnings = "RINGHOLD_LOG=warning";   // the tests' own setting keeps the game quiet
    Outcome r = Start(args, warnings);
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream written(keys);
    std::stringstream text;
    text << written.rdbuf();
    for (const char* line : {"fire = space", "bomb = b", "skill1 = 1", "pause = escape", "fullscreen = f11"})
        EXPECT_NE(text.str().find(line), std::string::npos) << line << " in:\n" << text.str();
    // This has to come before the file is spoiled: it shows that the defaults the game writes are
    // read without complaint, so the later warning stems from the bad lines.
    EXPECT_EQ((r.out + r.err).find("keys.txt"), std::string::npos) << "nothing to say about a good file: " << r.err;

    { std::ofstream(keys) << "fire = f\nbomb = bb\n# a comment\nskill9 = 9\n"; }
    r = Start(args, warnings);
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string said = r.out + r.err;
    const size_t warning = said.find(keys.string());
    ASSERT_NE(warning, std::string::npos) << said;
    // Searching again from one character further on proves that the path occurs once, so both bad
    // lines share one warning.
    EXPECT_EQ(said.find(keys.string(), warning + 1), std::string::npos) << "one warning: " << said;
    // Comment lines count: "bomb = bb" is the second line, the comment the third, and "skill9 = 9"
    // the fourth.
    for (const char* part : {"line 2", "\"bb\"", "bomb keeps b", "line 4", "skill9"}) EXPECT_NE(said.find(part), std::string::npos) << part << " in: " << said;
    EXPECT_EQ(said.find("line 1"), std::string::npos) << said;
}

// Where a widget of the interface dump lies in the picture, in pixels from its top-left.
SDL_Rect PixelRect(const nlohmann::json& dump, const nlohmann::json& object) {
    const double canvasW = dump["canvases"][0]["size"]["w"], canvasH = dump["canvases"][0]["size"]["h"];
    const double scale = dump["screen"]["width"].get<double>() / canvasW;
    const auto& r = object["rect"];
    const double x = r["x"], y = r["y"], w = r["w"], h = r["h"];
    // The dump measures y upwards from the bottom, the picture downwards from the top, so the
    // widget's upper edge y + h is what gets flipped. On a 1080x1920 canvas shown 540 wide the
    // scale is 0.5, and a widget with y = 100, h = 40 starts at pixel row (1920 - 140) * 0.5 =
    // 890. One scale serves both axes, so canvas and screen must have the same proportions.
    return {static_cast<int>(x * scale), static_cast<int>((canvasH - (y + h)) * scale), static_cast<int>(w * scale), static_cast<int>(h * scale)};
}

struct Rgb {
    double r = 0, g = 0, b = 0;
};
// Needs a surface with four bytes per pixel, red first, and a rectangle wholly inside it: nothing
// is clipped.
Rgb Average(SDL_Surface* s, SDL_Rect a) {
    Rgb sum;
    int n = 0;
    for (int y = a.y; y < a.y + a.h; ++y)
        for (int x = a.x; x < a.x + a.w; ++x) {
            // Rows are stepped by pitch, which is in bytes and may be larger than the width times
            // four.
            const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            sum.r += p[0];
            sum.g += p[1];
            sum.b += p[2];
            ++n;
        }
    // An empty rectangle yields black instead of a division by zero.
    if (n) sum = {sum.r / n, sum.g / n, sum.b / n};
    return sum;
}
// The sum of the three channel differences, from 0 to 765: (255, 200, 0) against (40, 40, 40)
// gives 215 + 160 + 40 = 415.
double Distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

bool HasChinese(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        size_t len = utf8::CodePointLength(s, i);
        if (len == 3) {
            // Joins the payload bits of a three-byte UTF-8 sequence: E4 B8 AD gives 0x4000 | 0xE00
            // | 0x2D = 0x4E2D.
            unsigned cp = (static_cast<unsigned char>(s[i]) & 0x0Fu) << 12 | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6 |
                          (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
            // The main block of Chinese characters. Chinese punctuation such as U+3002 also takes
            // three bytes but lies outside it and does not count.
            if (cp >= 0x4E00 && cp <= 0x9FFF) return true;
        }
        i += len;
    }
    return false;
}

TEST_F(GameRun, AFirstStartShowsTheLoadingBarAndChineseText) {
    // Past the boot screen (two seconds) and into the loading screen, whose bar fills in two.
    const fs::path shot = dir_ / "shot.png", ui = dir_ / "ui.json";
    Outcome r = Start("--data-dir " + (dir_ / "fresh").string() + " --lang zh --no-sound --screenshot " + shot.string() +
                  " --frames 190 --dump-ui " + ui.string());
    ASSERT_EQ(r.status, 0) << r.err;

    std::ifstream in(ui);
    nlohmann::json dump = nlohmann::json::parse(in);
    // Both point into `dump`, which must outlive them and stay unchanged.
    const nlohmann::json* bar = nullptr;
    const nlohmann::json* text = nullptr;
    for (const auto& o : dump["objects"]) {
        // Inactive objects are in the dump but not in the picture, so their pixels would prove
        // nothing.
        if (!o.value("active", false) || !o.contains("rect")) continue;
        if (!bar && o.contains("value") && o.contains("widgets")) bar = &o;
        if (!text && o.contains("text") && HasChinese(o["text"].get<std::string>())) text = &o;
    }
    ASSERT_NE(bar, nullptr) << "no progress bar on screen: " << dump.dump(1);
    ASSERT_NE(text, nullptr) << "no Chinese text on screen";
    const double value = (*bar)["value"];
    // At 60 frames a second, 190 frames are about 3.2 seconds, which puts the bar near 0.6. The
    // limits leave room for timing while keeping both a filled and an empty part to compare.
    ASSERT_GT(value, 0.2);
    ASSERT_LT(value, 0.9);

    SDL_Surface* loaded = IMG_Load(shot.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // Average and the glyph count read four bytes per pixel, red first, whatever format the PNG
    // was loaded in. The conversion makes a new surface, so the loaded one can be freed at once.
    SDL_Surface* img = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    EXPECT_EQ(img->w, 540);
    EXPECT_EQ(img->h, 960);

    // The bar: its filled part (left of the value) looks unlike its empty part.
    SDL_Rect b = PixelRect(dump, *bar);
    // Both samples take the middle third of the height and keep away from the ends and the moving
    // edge. At a value of 0.6 the filled one spans 5% to 50% of the width, the empty one 68% to
    // 95%.
    SDL_Rect filled{b.x + static_cast<int>(b.w * 0.05), b.y + b.h / 3, static_cast<int>(b.w * (value - 0.15)), b.h / 3};
    SDL_Rect empty{b.x + static_cast<int>(b.w * (value + 0.08)), b.y + b.h / 3, static_cast<int>(b.w * (0.95 - value - 0.08)), b.h / 3};
    EXPECT_GT(Distance(Average(img, filled), Average(img, empty)), 80.0);

    // The text: glyph pixels stand out from what is behind them inside its rectangle.
    SDL_Rect t = PixelRect(dump, *text);
    // The top two pixel rows of the text's rectangle stand for the background, on the assumption
    // that glyphs hardly reach them.
    Rgb ground = Average(img, {t.x, t.y, t.w, 2});
    int glyph = 0;
    for (int y = t.y; y < t.y + t.h; ++y)
        for (int x = t.x; x < t.x + t.w; ++x) {
            const uint8_t* p = static_cast<const uint8_t*>(img->pixels) + y * img->pitch + x * 4;
            glyph += Distance({static_cast<double>(p[0]), static_cast<double>(p[1]), static_cast<double>(p[2])}, ground) > 200 ? 1 : 0;
        }
    // This 200 is a number of pixels, while the one in the loop is a colour distance.
    EXPECT_GT(glyph, 200) << "text " << (*text)["text"];
    SDL_FreeSurface(img);
}

}  // namespace
}  // namespace rh
