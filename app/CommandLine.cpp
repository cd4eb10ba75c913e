/*
 * Turns the program's arguments into a CommandLine in two stages. One pass over argv records each
 * option, and then settings that depend on several options at once are settled, so options may
 * come in any order. Nothing here prints or exits: a bad argument leaves its message in the error
 * field, and the first one ends the pass. The helpers above the parser check sizes, fix paths and
 * draw a seed from the clock.
 */
#include "app/CommandLine.h"

#include "app/StrictNumber.h"

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {
// Longer headless runs are a mistake, not a test.
constexpr double kMaxSeconds = 24 * 3600;

// Splits at the first x, so "800x600" gives 800 and 600. The outputs are written only after both
// halves pass, so a refused size leaves the caller's width and height as they were.
bool parseSize(const std::string& s, int& w, int& h) {
    auto x = s.find_first_of("xX");
    if (x == std::string::npos) return false;
    int a = 0, b = 0;
    if (!StrictNumber::parseInt(s.substr(0, x), a) || !StrictNumber::parseInt(s.substr(x + 1), b))
        return false;
    // Both ends are allowed: 64x8192 passes, 63x1024 does not.
    if (a < 64 || b < 64 || a > 8192 || b > 8192) return false;
    w = a;
    h = b;
    return true;
}
// Relative to where the game was started, fixed now: nothing may read it relative to anything else.
std::string absolutePath(const std::string& path) {
    // With an error code the lookup reports failure instead of throwing, and the path is then kept
    // as typed. Normalising works on the text alone: started in /games/run, "../data" becomes
    // /games/data, with no symbolic links followed.
    std::error_code ec;
    auto absolute = std::filesystem::absolute(path, ec);
    return ec ? path : absolute.lexically_normal().string();
}
// The clock's nanoseconds and the process id, mixed (splitmix64's finaliser) so that starts a
// moment apart get unrelated seeds.
uint32_t clockSeed() {
    // A sum: it grows from one call to the next, however close together.
    auto ticks = std::chrono::system_clock::now().time_since_epoch().count() +
                 std::chrono::steady_clock::now().time_since_epoch().count();
    // Unsigned, so an overflowing sum simply wraps.
    uint64_t z = static_cast<uint64_t>(ticks) + (static_cast<uint64_t>(::getpid()) << 32) +
                 0x9E3779B97F4A7C15ull;
    // The process id went into the upper half, which the final cast drops. These shifts and
    // multiplications carry its bits down into the 32 that are kept.
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>(z ^ (z >> 31));
}
}  // namespace

std::string CommandLine::userDataDir(const char* xdgDataHome, const char* home) {
    // A relative XDG_DATA_HOME is invalid and is ignored, as the base-directory rules ask.
    if (xdgDataHome && xdgDataHome[0] == '/') return std::string(xdgDataHome) + "/pancake";
    // An unset or empty first variable also ends up here.
    if (home && home[0] == '/') return std::string(home) + "/.local/share/pancake";
    // An empty result leaves the data folder unset, and GameSession then makes a temporary one.
    return {};
}

// The defaults are repeated here as plain text; the 15 seconds and the screenshot path are
// constants in GameRunner and have to be changed in both places.
const char* CommandLine::usage() {
    return "usage: pancake [options]\n"
           "  (no options)        play in a window\n"
           "  --headless          no window (offscreen drawing)\n"
           "  --no-gl             no drawing at all\n"
           "  --size WxH          visible size in pixels (default 768x1024 headless)\n"
           "  --data-dir DIR      writable directory (stored settings, cache files, pictures);\n"
           "                      default: $XDG_DATA_HOME/pancake or ~/.local/share/pancake\n"
           "                      in a window, a temporary folder removed at exit headless\n"
           "  --feed URL          web-service base address; the host reports online\n"
           "  --offline           the host reports no connection\n"
           "  --parental-gate     a grown-ups' question before store pages, links and sharing\n"
           "  --open-links        web addresses open in the browser (xdg-open); without it the\n"
           "                      game only shows the address it would open\n"
           "  --scenario FILE     run a scenario and exit with its result (headless)\n"
           "  --window            with --scenario: play it in a window\n"
           "  --trace FILE        write every observable event as JSON lines\n"
           "  --seed N            seed of the random generator (default: from the clock)\n"
           "  --seconds S         headless without a scenario: stop after S seconds (default 15)\n"
           "                      and save the last frame to out/pancake-headless.png\n";
}

CommandLine CommandLine::parse(int argc, char** argv) {
    CommandLine c;
    c.game.silentAudio = false;
    auto value = [&](int& i) -> const char* {
        // The index is taken by reference, so the loop skips the value just read. Whatever follows
        // counts as the value, even another option: "--trace --headless" traces to a file called
        // --headless.
        if (i + 1 >= argc) {
            c.error = std::string(argv[i]) + " needs a value";
            return nullptr;
        }
        return argv[++i];
    };
    bool seedGiven = false;
    for (int i = 1; i < argc && c.error.empty(); ++i) {
        std::string a = argv[i];
        const char* v = nullptr;
        if (a == "--help" || a == "-h")
            c.help = true;
        else if (a == "--headless")
            c.headless = true;
        else if (a == "--no-gl")
            c.noGl = true;
        else if (a == "--window")
            c.window = true;
        else if (a == "--offline")
            c.game.offline = true;
        else if (a == "--parental-gate")
            c.game.parentalGate = true;
        else if (a == "--open-links")
            c.game.openLinks = true;
        else if (a == "--size") {
            // Testing the pointer first keeps the "needs a value" message from being overwritten.
            if ((v = value(i)) && !parseSize(v, c.game.width, c.game.height))
                c.error = "--size wants WxH, for example 768x1024";
        } else if (a == "--data-dir") {
            if ((v = value(i))) {
                c.game.dataDir = absolutePath(v);
                c.dataDirGiven = true;
            }
        } else if (a == "--feed") {
            if ((v = value(i))) c.game.feed = v;
        } else if (a == "--scenario") {
            if ((v = value(i))) c.scenario = v;
        } else if (a == "--trace") {
            if ((v = value(i))) c.game.tracePath = v;
        } else if (a == "--seed") {
            seedGiven = true;
            if ((v = value(i)) && !StrictNumber::parseUnsigned32(v, c.game.seed))
                c.error = "--seed wants a whole number from 0 to 4294967295";
        } else if (a == "--seconds") {
            // A stored 0 equals leaving the option out: GameRunner then uses its own default.
            if ((v = value(i)) && !StrictNumber::parseDecimal(v, 0, kMaxSeconds, c.seconds))
                c.error = "--seconds wants a number of seconds, for example 15 or 2.5";
        } else {
            c.error = "unknown option " + a;
        }
    }
    // Checked only when nothing failed before, so the earlier message survives.
    if (c.error.empty() && c.window && (c.headless || c.noGl || c.scenario.empty()))
        c.error =
            "--window plays a --scenario in a window; it goes with neither --headless nor "
            "--no-gl";
    // Every start draws other numbers (the grown-ups' question among them) unless told not to.
    if (!seedGiven) c.game.seed = clockSeed();
    if (c.noGl) c.headless = true;
    if (!c.scenario.empty() && !c.window) c.headless = true;
    // Needs the two implied headless settings above. The scenario test still matters for a
    // scenario in a window, where headless stays false.
    bool scripted = c.headless || !c.scenario.empty();
    // Headless and scripted runs make no sound.
    if (scripted) c.game.silentAudio = true;
    // A player at the window expects the game to remember them; scripted runs start afresh.
    if (!scripted && c.game.dataDir.empty())
        c.game.dataDir = userDataDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    return c;
}
