/*
 * Turns the argument list into an Options record and holds the help text. ParseCommandLine walks
 * the arguments once from left to right; an option that needs a value takes the next argument, and
 * numbers, sizes and dates are checked before the walk goes on. The first problem ends the walk
 * with a message in the result's error, while the options read so far stay filled in, so a caller
 * must look at the error before using them. When an option is repeated, the last value wins.
 */
#include "common/CommandLine.h"

#include "common/ExitStatus.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace App {
namespace {
// Accepts the text only if strtod consumes all of it: "1.5s" stops at the 's' and is refused.
// strtod also reads "inf" and "nan", which the isfinite test refuses. The out value is written
// even when the result is false.
bool ParseDouble(const std::string& text, double& out) {
    // For empty text strtod would stop at the terminator at once, and the end test below would
    // take that for a valid 0.
    if (text.empty()) return false;
    char* end = nullptr;
    // strtod sets errno when the number is out of range but does not clear it on success, so an
    // old value would refuse a good number.
    errno = 0;
    out = std::strtod(text.c_str(), &end);
    return errno == 0 && end && *end == '\0' && std::isfinite(out);
}
bool ParseUnsigned(const std::string& text, unsigned long long& out) {
    // strtoull takes a minus sign and wraps the result, so "-1" would otherwise become the largest
    // value.
    if (text.empty() || text[0] == '-') return false;
    char* end = nullptr;
    errno = 0;
    // Base 10 is fixed, so "010" is ten and "0x10" stops at the 'x' and is refused.
    out = std::strtoull(text.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0';
}
// "WxH", each side from 64 to 16384 pixels.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
    // Splits at the first 'x'. In "1x2x3" the second part is "2x3", which ParseUnsigned refuses,
    // and a missing side gives an empty part, refused as well.
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    unsigned long long w = 0, h = 0;
    if (!ParseUnsigned(text.substr(0, x), w) || !ParseUnsigned(text.substr(x + 1), h)) return false;
    constexpr unsigned long long kMin = 64, kMax = 16384;
    // The range is checked while the sides are still unsigned long long, so the casts to int below
    // cannot lose anything. The outputs are written only when both sides pass.
    if (w < kMin || h < kMin || w > kMax || h > kMax) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}
} // namespace

std::string Usage() {
    // The defaults are plain text here: 0.016667 stands for the 1/60 in Options::frameDt, and the
    // two must be changed together.
    return "usage: gamecafe [--headless] [--seconds S] [--data-dir D] [--seed N] [--frame-dt F] [--input "
           "FILE]\n"
           "                [--screenshot FILE] [--window-size WxH] [--start-date T] [--help] [--version]\n"
           "  --headless        run without a window, on the virtual clock, as fast as the machine allows\n"
           "  --seconds S       how long to play, in seconds of game time (headless default 120; desktop: "
           "until closed)\n"
           "  --data-dir D      where saves and logs go (default $XDG_DATA_HOME/gamecafe or "
           "~/.local/share/gamecafe)\n"
           "  --seed N          seed of the game's random source (default: from the clock)\n"
           "  --frame-dt F      headless frame length in seconds (default 0.016667, from 0.001 to 0.25)\n"
           "  --input FILE      a script of timed actions (see README)\n"
           "  --screenshot FILE desktop: save the window as a PNG after --seconds and quit\n"
           "  --window-size WxH desktop: open the window at W x H pixels (default: portrait, fitted to the "
           "display)\n"
           "  --start-date T    headless: start at the local date and time T (yyyy-MM-ddTHH:mm:ss, such as\n"
           "                    2026-12-31T23:59:00); the local clock then runs with the simulated time\n"
           "                    (default: the machine's clock)\n" +
           ExitStatusHelp();
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like: in "--seed --headless" the value is
        // "--headless", which the seed check then refuses. At the end of the list it sets the
        // error, and the caller has only to return.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) {
                r.error = a + " needs a value";
                return false;
            }
            // Moving the loop's own index keeps the value from being read as an option on the next
            // pass.
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless")
            o.headless = true;
        else if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--version")
            o.version = true;
        else if (a == "--has-desktop")
            o.hasDesktop = true;
        else if (a == "--seconds") {
            if (!value(v)) return r;
            // Zero and below are refused, which keeps the negative default free to mean that no
            // length was given.
            if (!ParseDouble(v, o.seconds) || o.seconds <= 0) {
                r.error = "--seconds takes a positive number of seconds, not '" + v + "'";
                return r;
            }
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return r;
            // An empty folder name means "not given" to StartGame, which would then leave the data
            // path alone, so an explicit empty value is an error.
            if (o.dataDir.empty()) {
                r.error = "--data-dir takes a folder";
                return r;
            }
            std::error_code ec;
            // A path that does not exist yet is accepted; only an existing non-folder is refused.
            // The error_code overloads report a failed lookup without throwing.
            if (std::filesystem::exists(o.dataDir, ec) && !std::filesystem::is_directory(o.dataDir, ec)) {
                r.error = "--data-dir takes a folder; '" + o.dataDir + "' is not one";
                return r;
            }
        } else if (a == "--seed") {
            if (!value(v)) return r;
            unsigned long long seed = 0;
            if (!ParseUnsigned(v, seed)) {
                r.error = "--seed takes a whole number, not '" + v + "'";
                return r;
            }
            // Set only after a good parse; an empty optional makes StartGame seed from the clock,
            // so 0 remains a usable seed.
            o.seed = seed;
        } else if (a == "--frame-dt") {
            if (!value(v)) return r;
            if (!ParseDouble(v, o.frameDt) || o.frameDt < 0.001 || o.frameDt > 0.25) {
                r.error = "--frame-dt takes a number of seconds from 0.001 to 0.25, not '" + v + "'";
                return r;
            }
        } else if (a == "--input") {
            if (!value(o.inputFile)) return r;
        } else if (a == "--start-date") {
            if (!value(v)) return r;
            // Both tests are needed: Parse may give no value at all, and a value it gives must
            // still pass IsValid.
            std::optional<Engine::DateTime> date = Engine::DateTime::Parse(v);
            if (!date || !date->IsValid()) {
                r.error = "--start-date takes a local date and time such as 2026-12-31T23:59:00, not '" + v + "'";
                return r;
            }
            o.startDate = date;
        } else if (a == "--screenshot") {
            if (!value(o.screenshotFile)) return r;
        } else if (a == "--window-size") {
            if (!value(v)) return r;
            if (!ParseWindowSize(v, o.windowWidth, o.windowHeight)) {
                r.error = "--window-size takes a width and a height in pixels, each from 64 to 16384, as "
                          "WxH, not '" +
                          v + "'";
                return r;
            }
        } else {
            // There are no positional arguments, so anything unmatched is an error, including the
            // "--seed=5" form.
            r.error = "unknown argument '" + a + "'";
            return r;
        }
    }
    return r;
}

} // namespace App
