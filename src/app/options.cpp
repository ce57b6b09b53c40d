/*
 * Describes the command line to CLI11, parses it into Options and turns a parse error into text
 * and an exit status for the caller to print. Values with a plain default are bound straight to
 * their Options field, while most that may stay unset pass through a local variable and are copied
 * once the option is known to be given. Checks on single values run inside the parse; the
 * conditional rules between options and the F:FILE split run after it, in the same try block, so
 * their errors reach the same handler.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdint>
#include <memory>
#include <string>

#include "app/frame_delay_value.h"

namespace {

// "F:FILE": iteration, a colon, a file name.
Screenshot ParseScreenshot(const std::string& text) {
    // The first colon splits, so a file name may hold more of them: "600:a:b.png" gives iteration
    // 600 and path "a:b.png". "out.png", ":out.png" and "600:" are refused.
    auto colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) {
        throw CLI::ValidationError("--screenshot",
                                   "expects F:FILE, e.g. 600:out.png, got '" + text + "'");
    }
    Screenshot shot;
    // The digits must run right up to the colon: "6x:out.png" stops at the x and is refused, as
    // are a sign, a space and a number too large for 32 bits.
    auto [end, error] = std::from_chars(text.data(), text.data() + colon, shot.iteration);
    if (error != std::errc() || end != text.data() + colon) {
        throw CLI::ValidationError("--screenshot",
                                   "'" + text.substr(0, colon) + "' is not an iteration number");
    }
    shot.path = text.substr(colon + 1);
    return shot;
}

// A whole number from `min` to `max` (the option's type's largest: no upper
// bound). The message names what the option takes; CLI11 puts the option's
// name before it.
CLI::Validator WholeNumber(std::uint64_t min, std::uint64_t max = UINT64_MAX) {
    // Limits of 1 and 8 read "takes a whole number from 1 to 8", and 1 alone reads "1 or more". A
    // minimum of 1 with the 32-bit maximum also reads "1 or more", though the maximum still
    // applies.
    const std::string takes =
        max != UINT64_MAX && max != UINT32_MAX
            ? "takes a whole number from " + std::to_string(min) + " to " + std::to_string(max)
        : max == UINT32_MAX && min == 0
            ? "takes a whole number from 0 to 4294967295"
            : "takes a whole number, " + std::to_string(min) + " or more";
    // The lambda runs during the parse, long after this function has returned, so it must hold
    // copies of the limits and the message.
    return CLI::Validator(
        [=](std::string& text) {
            std::uint64_t value = 0;
            const auto [end, error] =
                std::from_chars(text.data(), text.data() + text.size(), value);
            // All of the text must be consumed: "12x" and "1.5" stop early, "-1" does not start as
            // an unsigned number, and a value beyond 64 bits sets the error. An empty result below
            // tells CLI11 that the value passed.
            const bool whole =
                !text.empty() && error == std::errc() && end == text.data() + text.size();
            return whole && value >= min && value <= max ? std::string()
                                                         : takes + " (got " + text + ")";
        },
        "");
}

// A validator's check with no words of its own in --help.
CLI::Validator Quiet(CLI::Validator check) {
    // CLI11 adds a validator's description to the type name in the help. The parameter is a copy,
    // so the library's shared validators keep theirs.
    check.description("");
    return check;
}

// --help shows each value's name alone ("N", "FILE"); what it may be is in
// the description, in words, and the parser's own notes are left out.
class PlainFormatter : public CLI::Formatter {
  public:
    // Flags have type size 0 and show no value. Replacing this hook also drops the notes CLI11
    // would add here, such as defaults, needs and excludes.
    std::string make_option_opts(const CLI::Option* option) const override {
        return option->get_type_size() == 0 ? "" : " " + option->get_type_name();
    }
};

// The keys, for the help's end: the game's, the kit's around it, the theatre's.
constexpr const char* kKeysHelp =
    "Keys:\n"
    "  game       arrows move, Z fire, X ice and thunder, C start; Esc quits at once\n"
    "  any time   P, Pause or a controller's Start: the pause menu (volumes, video, keys);\n"
    "             F11 or Alt+Enter fullscreen; F12 screenshot\n"
    "  menu       Up/Down choose, Left/Right change, Return do, Backspace back\n"
    "  replay     Space pause, Left/Right step (paused) or seek 5 s, PgUp/PgDn 30 s,\n"
    "             Home/End start and end, 1-6 speed 0.25x to 8x, Tab held 4x\n";

// "--scale: takes ..." reads "--scale takes ...".
std::string PlainError(std::string text) {
    // The search text matches how WholeNumber's messages begin, so the two must change together.
    // Only the colon is erased, and other errors pass through as they are.
    const std::size_t at = text.find(": takes ");
    if (at != std::string::npos) text.erase(at, 1);
    return text;
}

}  // namespace

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv) {
    ParsedCommandLine parsed;
    // CLI11 keeps references to the bound variables and writes to them during the parse, so the
    // fields and locals bound below must outlive it.
    Options& o = parsed.options;
    CLI::App app{"Trishot: a horizontal shoot-'em-up.\nWith no option it plays in a window.",
                 "trishot"};
    app.formatter(std::make_shared<PlainFormatter>());
    app.set_version_flag("--version", std::string("trishot ") + TRISHOT_VERSION);
    app.add_flag("--headless", o.headless,
                 "no window, no sound device, virtual clock, as fast as the machine allows");
    std::uint64_t frames = 0;
    auto* framesOption =
        app.add_option("--frames", frames, "end after N main-loop iterations (1 or more)")
            ->type_name("N")
            ->check(WholeNumber(1));
    app.add_option("--refresh", o.refreshHz,
                   "the virtual display rate of --headless, 1 to 1000 (default 60)")
        ->type_name("HZ")
        ->check(WholeNumber(1, 1000));
    std::uint32_t seed = 0;
    auto* seedOption = app.add_option("--seed", seed, "fix the random seed, 0 to 4294967295")
                           ->type_name("N")
                           ->check(WholeNumber(0, UINT32_MAX));
    auto* inputOption =
        app.add_option("--input", o.inputPath, "take held keys from an input script")
            ->type_name("FILE")
            ->check(Quiet(CLI::ExistingFile));
    auto* dumpOption =
        app.add_option("--dump", o.dumpPath,
                       "write the game state as one JSON object per line; - is standard output")
            ->type_name("FILE|-");
    app.add_option("--dump-every", o.dumpEvery,
                   "write it after every K-th iteration, 1 or more (default 1)")
        ->type_name("K")
        ->check(WholeNumber(1, UINT32_MAX));
    // CLI11 would let a vector option swallow several values in a row; with extra arguments off,
    // each --screenshot takes one, and repeats add to the list in order.
    std::vector<std::string> shots;
    app.add_option("--screenshot", shots,
                   "save the frame drawn in iteration F (0-based) as a PNG; may be repeated")
        ->type_name("F:FILE")
        ->allow_extra_args(false);
    app.add_flag("--draw-all", o.drawAll,
                 "headless: draw every frame, not only those a screenshot needs");
    app.add_option("--control", o.controlPath,
                   "lockstep: before each iteration read one line of held keys (script key "
                   "words); - is standard input")
        ->type_name("FILE|-")
        ->excludes(inputOption);
    app.add_flag("--dump-detail", o.dumpDetail,
                 "add every live actor's position, size, hit box and kind to each dump line")
        ->needs(dumpOption);

    // Neither flag is bound to a variable, since there are three outcomes: on, off, or not given,
    // which leaves the choice to the settings file.
    auto* fullscreenFlag =
        app.add_flag("--fullscreen")
            ->description("start in desktop fullscreen (F11 and Alt+Enter toggle)");
    auto* windowedFlag = app.add_flag("--windowed")->description("start in a window");
    fullscreenFlag->excludes(windowedFlag);
    int scale = 1;
    auto* scaleOption =
        app.add_option("--scale", scale,
                       "a window N times 640x480, 1 to 8 (made smaller to fit the display)")
            ->type_name("N")
            ->check(WholeNumber(1, 8));
    std::string scaleMode;
    auto* scaleModeOption =
        app.add_option("--scale-mode", scaleMode,
                       "integer (sharp pixels, black bars; the default) or fit (fill, smoothed)")
            ->type_name("integer|fit")
            ->check(Quiet(CLI::IsMember({"integer", "fit"})));
    std::string frameDelay;
    auto* frameDelayOption =
        app.add_option("--frame-delay", frameDelay,
                       "how late the kit reads input before a present: auto (adapts to the "
                       "frame's work; the default), off, or MS after the last present")
            ->type_name("auto|off|MS")
            ->check([](const std::string& text) {
                // Only the check happens here; the text is converted after the parse, once it is
                // known that the option was given.
                return ParseFrameDelay(text) ? std::string() : std::string(kFrameDelayExpected);
            });
    app.add_option("--settings", o.settingsPath,
                   "another settings file (default $XDG_CONFIG_HOME/trishot/settings.ini)")
        ->type_name("FILE");
    // The replay's length is not known yet, so any 64-bit number passes here; Run::CheckStart
    // compares it with the replay later.
    std::uint64_t startAt = 0;
    auto* startAtOption =
        app.add_option("--start-at", startAt,
                       "watching a replay in a window: open it paused at this iteration")
            ->type_name("ITERATION")
            ->check(WholeNumber(0));
    auto* recordOption = app.add_option("--record", o.recordPath,
                                        "record this run as a replay (window runs also record "
                                        "into $XDG_DATA_HOME/trishot/replays/)")
                             ->type_name("FILE");
    app.add_option("--replay", o.replayPath,
                   "play a replay back (in a window at its pace, Tab for 4x; with --headless as "
                   "fast as possible)")
        ->type_name("FILE")
        ->excludes(seedOption);
    // CLI11 looks the name up at once, so --replay must already have been added.
    startAtOption->needs("--replay");
    std::uint64_t takeOverAt = 0;
    auto* takeOverOption =
        app.add_option("--take-over-at", takeOverAt,
                       "with --replay: play it to this iteration, then go on live (keys in a "
                       "window; --input or --control with --headless), recording a new replay")
            ->type_name("ITERATION")
            ->check(CLI::NonNegativeNumber)
            ->needs("--replay")
            ->excludes(startAtOption);

    app.add_flag("--scores", o.scores,
                 "list the replay folder's runs by score (practice runs marked) and exit");

    app.footer(
        "Exit status: 0 a normal end (window closed, Escape, --frames reached, a replay played to\n"
        "its end); 1 a media file failed to load; 2 a bad command line, input script, output file\n"
        "or replay file; 3 the kit could not start; 4 a replay diverged from the game.\n"
        "Replays: every run in a window also records itself into $XDG_DATA_HOME/trishot/replays/\n"
        "(~/.local/share/trishot/replays/), which keeps the 50 newest and the best-scoring one.\n"
        "In a window, P, Pause or a controller's Start opens the pause menu: volumes, fullscreen,\n"
        "scale, frame delay and the keys, each saved to the settings file at once; Esc quits.\n\n" +
        std::string(kKeysHelp));

    try {
        // --help and --version also leave by exception, as ParseError types with exit code 0, so
        // nothing below runs for them.
        app.parse(argc, argv);
        if (*fullscreenFlag) o.fullscreen = true;
        if (*windowedFlag) o.fullscreen = false;
        if (*scaleOption) o.scale = scale;
        if (*scaleModeOption) o.scaleMode = scaleMode;
        if (*frameDelayOption) o.frameDelayMs = ParseFrameDelay(frameDelay);
        if (*framesOption) o.frames = frames;
        if (*seedOption) o.seed = seed;
        if (*startAtOption) {
            // Tested after the parse because --headless may stand before or after --start-at on
            // the line.
            if (o.headless)
                throw CLI::ValidationError("--start-at", "needs a window, not --headless");
            o.startAt = startAt;
        }
        // With --replay alone, adding --input or --record is refused; with --take-over-at 600 as
        // well, both are accepted, since the run goes on live from there.
        if (*takeOverOption) {
            o.takeOverAt = takeOverAt;
        } else if (!o.replayPath.empty()) {
            // A replay answers the keys itself and records nothing, until it is taken over.
            if (*recordOption)
                throw CLI::ValidationError("--record",
                                           "excludes --replay (without --take-over-at)");
            if (!o.inputPath.empty())
                throw CLI::ValidationError("--input", "excludes --replay (without --take-over-at)");
        }
        // A malformed value throws a ValidationError, which is a ParseError, so it is reported
        // like an error from the parse itself.
        for (const std::string& text : shots) o.screenshots.push_back(ParseScreenshot(text));
    } catch (const CLI::ParseError& error) {
        std::ostringstream out, err;
        // exit() only writes the text and returns a code; it does not end the process. Help and
        // version go to `out` with code 0, and CLI11's various error codes all become kBadInput.
        int status = app.exit(error, out, err);
        parsed.exitStatus = status == 0 ? ExitStatus::kNormalEnd : ExitStatus::kBadInput;
        parsed.output = status == 0 ? out.str() : PlainError(err.str());
    }
    // After an error the options may be only partly filled, so exitStatus has to be looked at
    // before they are used.
    return parsed;
}

// The replay session and the score list are given this same string, so they agree with what
// --version prints.
std::string GameVersion() {
    return TRISHOT_VERSION;
}
