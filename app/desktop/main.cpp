// ringhold: the desktop game. Flags choose the player's folder, the data, the language, the
// window; --screenshot runs a fixed number of frames and writes the last one as PNG.
#include <CLI/CLI.hpp>

#include <iostream>
#include <regex>

#include "app/common/CliChecks.h"
#include "app/desktop/App.h"

using namespace rh;

// Binds the flags to fields of one AppOptions, which keep their defaults when a flag is absent,
// then hands it to RunGame, whose result becomes the exit code. Sound and window size pass through
// locals, because they need converting after the parse. A bad command line ends with 2 before the
// game starts.
int main(int argc, char** argv) {
    desktop::AppOptions o;
    std::string window;
    CLI::App cli{"ringhold: the desktop game\n"
                 "Keys: Space holds the fire pad, 1-5 skills, B the bomb, Esc pause or back,\n"
                 "F11 or Alt+Enter full screen, Ctrl+Q quits; keys.txt in the player's folder\n"
                 "changes them. A gamepad: the left stick or a trigger fires, B the bomb,\n"
                 "X Y LB RB and the right stick skills 1-5, Start pauses, the D-pad and A move\n"
                 "and press the focus."};
    cli.set_version_flag("--version", std::string("ringhold ") + RINGHOLD_VERSION);
    cli.add_option("--data-dir", o.dataDir, "the player's folder (default: $XDG_DATA_HOME/ringhold)");
    cli.add_option("--assets", o.assets, "folder with the game's data tables (Configs/)");
    cli.add_option("--lang", o.language, "language of the texts")->check(CLI::IsMember({"zh", "en"}));
    cli.add_option("--seed", o.seed, "seed of the game's random generator");
    cli.add_option("--window", window, "window size WxH in pixels (default 540x960)");
    cli.add_flag("--fullscreen", o.window.fullscreen, "start in full screen");
    cli.add_option("--renderer", o.window.renderer, "SDL renderer (software, opengl, ...; default: SDL's choice)");
    cli.add_option("--screenshot", o.screenshot, "run --frames frames of 1/60 s, write the last as this PNG, exit");
    cli.add_option("--frames", o.frames, "frames to run before exiting, 1 or more (default with --screenshot: 60)")->check(cli::Whole(1));
    cli.add_option("--dump-ui", o.dumpUi, "write the interface as shown at the end as JSON (with --frames)");
    cli.add_flag("--developer", o.developer, "show the main menu's developer field (the best hero's level)");
    // CLI11 keeps a reference to this local and writes it during parse, so it must stay in scope
    // until then.
    bool noSound = false;
    cli.add_flag("--no-sound", noSound, "play no sound");
    cli.add_option("--stage", o.stage, "start stage index N (0 = stage 1) at once, as the menu's start button does")
        ->check(cli::Whole(0));
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and version requests also arrive here as exceptions; exit prints their text and
        // returns 0. CLI11's various error codes all become 2, the same code as a malformed window
        // size.
        int code = cli.exit(e);
        return code == 0 ? 0 : 2;
    }
    o.sound = !noSound;
    if (!window.empty()) {
        std::smatch m;
        // The whole text must match, so 540x960 passes but 540x960px does not. At most five digits
        // a side keeps std::stoi within int.
        static const std::regex kSize(R"((\d{2,5})x(\d{2,5}))");
        if (!std::regex_match(window, m, kSize)) {
            std::cerr << "ringhold: --window \"" << window << "\": expected WxH, for example 540x960\n" << cli.help();
            return 2;
        }
        // The matches point into window, so that string must not change before both numbers are
        // read.
        o.window.width = std::stoi(m[1]);
        o.window.height = std::stoi(m[2]);
    }
    return desktop::RunGame(o);
}
