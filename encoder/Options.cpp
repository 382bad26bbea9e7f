/*
 * Reads the encoder's command line into EncodeOptions. parseCommandLine walks the arguments once
 * and collects the inputs, each with the cut given before it. It hands the values of -lavcopts,
 * -lameopts and -vf to applyLavcOpts, applyLameOpts and applyVideoFilter, which all write into the
 * same options, so a later value overrides an earlier one. Numbers go through parseInteger,
 * parseIntegerInRange and parseDecimal, so each failure is a Failure whose message quotes the text
 * it refused. Checks that need the whole line (an output, matching copy flags, a cut with no input
 * after it) run only after the last argument.
 */
#include "encoder/Options.h"

#include "encoder/OptionRules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <locale>
#include <sstream>

namespace asapi {

namespace {

// Names accepted after vcodec= in -lavcopts, matched exactly, so case counts.
const char *const kVideoCodecs[] = {"mpeg4", "msmpeg4v2",  "msmpeg4",    "wmv1",
                                    "wmv2",  "mpeg1video", "mpeg2video", "flv",
                                    "h264",  "mjpeg",      "vp9"};
// Names accepted after acodec= (used with -oac lavc), matched exactly.
const char *const kAudioCodecs[] = {"mp2", "ac3", "aac", "wmav2", "wmav1", "mp3", "opus"};
// The options that take a value, but for -ss, -endpos and -srate, which are read apart.
const char *const kWithValue[] = {"-o",        "-ovc",  "-oac", "-lavcopts",
                                  "-lameopts", "-ofps", "-vf",  "-channels"};

// Always returns at least one part: empty text gives one empty part, and "a::b" gives "a", "" and
// "b", so callers skip empty parts themselves. On the last round find returns npos, and npos -
// start makes substr take the rest.
std::vector<std::string> split(const std::string &text, char sep) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (true) {
        auto pos = text.find(sep, start);
        parts.push_back(text.substr(start, pos - start));
        if (pos == std::string::npos)
            return parts;
        start = pos + 1;
    }
}

// Each char goes through unsigned char before tolower, because tolower on a negative char value is
// undefined.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// An empty value gives no bitrate, so "vbitrate=" clears an earlier one back to the codec's
// default. Up to 16000 the value is kbit/s: "800" gives 800000 bit/s, while "20000" stays 20000
// bit/s. The multiplication happens only up to 16000, so it cannot overflow.
Expected<std::optional<int64_t>> parseVideoBitrate(const std::string &text) {
    if (text.empty())
        return std::optional<int64_t>();
    auto value = parseInteger(text, "video bitrate");
    if (!value)
        return Failure{value.error()};
    if (value.value() <= 0)
        return Failure{"invalid video bitrate '" + text + "': it must be above 0"};
    return std::optional<int64_t>(rules::videoBitsPerSecond(value.value()));
}

// Empty gives no bitrate; otherwise 1 to 10000 kbit/s, so "128" gives 128000 bit/s.
Expected<std::optional<int64_t>> parseAudioBitrate(const std::string &text) {
    if (text.empty())
        return std::optional<int64_t>();
    auto value = parseIntegerInRange(text, "audio bitrate", 1, 10000, " (kbit/s)");
    if (!value)
        return Failure{value.error()};
    return std::optional<int64_t>(rules::kbitToBitsPerSecond(value.value()));
}

// Either a ratio split at the first ':' or '/' ("16:9" gives about 1.778) or one decimal ("1.85");
// every side must be a finite decimal above 0. "16:9:1" fails, because it leaves "9:1" for the
// height.
Expected<double> parseAspect(const std::string &text) {
    const auto colon = rules::aspectSplit(std::string_view(text));
    if (colon == std::string::npos) {
        auto value = parseDecimal(text, "aspect");
        if (!value)
            return value;
        if (value.value() <= 0)
            return Failure{"invalid aspect '" + text + "'"};
        return value.value();
    }
    auto w = parseDecimal(text.substr(0, colon), "aspect");
    auto h = parseDecimal(text.substr(colon + 1), "aspect");
    // Two finite sides can still make a ratio past the largest double ("1e308/0.001").
    if (!w || !h || w.value() <= 0 || h.value() <= 0 || !std::isfinite(w.value() / h.value()))
        return Failure{"invalid aspect '" + text + "'"};
    return w.value() / h.value();
}

// True for digits and dots only, so "9" and "1.5" pass. It only decides whether the next -lavcopts
// part is the second side of an aspect; parseAspect does the real check.
bool isBareNumber(const std::string &text) {
    return !text.empty() && text.find_first_not_of("0123456789.") == std::string::npos;
}

// Empty gives no size, which keeps the source's side; anything else must be 1 to 16384.
Expected<std::optional<int>> parseDimension(const std::string &text, const char *what) {
    if (text.empty())
        return std::optional<int>();
    auto value = parseIntegerInRange(text, what, 1, 16384, "");
    if (!value)
        return Failure{value.error()};
    return std::optional<int>(value.value());
}

}  // namespace

// Lists the same options that parseCommandLine accepts: the three read apart, the two flags and
// kWithValue.
bool isEncodeOption(const std::string &arg) {
    return arg == "-ss" || arg == "-endpos" || arg == "-srate" || arg == "-evenloudness" ||
           arg == "-fadejoints" ||
           std::find(std::begin(kWithValue), std::end(kWithValue), arg) != std::end(kWithValue);
}

bool isKnownVideoCodec(const std::string &name) {
    return std::find(std::begin(kVideoCodecs), std::end(kVideoCodecs), name) !=
           std::end(kVideoCodecs);
}

bool isKnownAudioCodec(const std::string &name) {
    return std::find(std::begin(kAudioCodecs), std::end(kAudioCodecs), name) !=
           std::end(kAudioCodecs);
}

// A base-10 from_chars that must consume the whole string. A leading '-' is taken, but '+',
// spaces, trailing text and values beyond int64_t all fail with the same message.
Expected<int64_t> parseInteger(const std::string &text, const std::string &what) {
    int64_t value = 0;
    const char *end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end)
        return Failure{"invalid " + what + " '" + text + "': not a whole number"};
    return value;
}

Expected<int> parseIntegerInRange(const std::string &text,
                                  const std::string &what,
                                  int min,
                                  int max,
                                  const std::string &rangeNote) {
    auto value = parseInteger(text, what);
    if (!value)
        return Failure{value.error()};
    // The range is checked on the 64-bit value before narrowing, so "99999999999" fails the range
    // instead of wrapping.
    if (value.value() < min || value.value() > max)
        return Failure{"invalid " + what + " '" + text + "'" + rangeNote};
    return static_cast<int>(value.value());
}

Expected<double> parseDecimal(const std::string &text, const std::string &what) {
    // Always a dot, whatever the user's locale says.
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    double value = 0;
    in >> std::noskipws >> value;
    // noskipws makes leading spaces fail and !eof makes trailing text fail. isfinite rejects
    // infinities and NaN, so only a whole finite number passes.
    if (text.empty() || in.fail() || !in.eof() || !std::isfinite(value))
        return Failure{"invalid " + what + " '" + text + "': not a number"};
    return value;
}

Expected<AVRational> parseFrameRate(const std::string &text) {
    const std::string outOfRange = "invalid frame rate '" + text + "': it must be 1 to 240";
    // Reduces num/den within kFrameRatePartLimit and checks the reduced rate against 1 to 240
    // again, since reducing past the limit may round.
    auto withinLimits = [&](int64_t num, int64_t den) -> Expected<AVRational> {
        AVRational rate{0, 1};
        av_reduce(&rate.num, &rate.den, num, den, kFrameRatePartLimit);
        if (av_cmp_q(rate, AVRational{1, 1}) < 0 || av_cmp_q(rate, AVRational{240, 1}) > 0)
            return Failure{outOfRange};
        return rate;
    };
    const auto slash = text.find('/');
    if (slash != std::string::npos) {
        auto num = parseInteger(text.substr(0, slash), "frame rate");
        auto den = parseInteger(text.substr(slash + 1), "frame rate");
        if (!num || !den)
            return Failure{"invalid frame rate '" + text + "': not a fraction of whole numbers"};
        if (den.value() <= 0)
            return Failure{"invalid frame rate '" + text + "': the divisor must be above 0"};
        // Checked exactly before reducing, which may round a rate just outside onto the limit.
        const int64_t whole = num.value() / den.value();
        // Integer division truncates. "30000/1001" gives 29 and passes. "481/2" gives 240 with a
        // remainder and fails. "1/2" gives 0 and fails, and so does any negative numerator.
        if (whole < 1 || whole > 240 || (whole == 240 && num.value() % den.value() != 0))
            return Failure{outOfRange};
        return withinLimits(num.value(), den.value());
    }
    auto value = parseDecimal(text, "frame rate");
    if (!value)
        return Failure{value.error()};
    if (value.value() < 1 || value.value() > 240)
        return Failure{outOfRange};
    // Digits with at most one dot are taken as written, "29.97" as 2997/100; any other number
    // that a decimal reader takes ("3e1") as the nearest fraction within the limits.
    const auto dot = text.find('.');
    const std::string whole = text.substr(0, dot);
    const std::string fraction = dot == std::string::npos ? "" : text.substr(dot + 1);
    // Nine digits per side keep whole+fraction within 18 digits and den at most 10^9, both inside
    // int64_t. "30." has an empty fraction and gives 30/1. ".5" has no whole part, so it is not
    // plain, though the range check has already refused it.
    const bool plain = !whole.empty() && whole.size() <= 9 && fraction.size() <= 9 &&
                       (whole + fraction).find_first_not_of("0123456789") == std::string::npos;
    // The av_d2q result is not checked again: the decimal was already within 1 to 240.
    if (!plain)
        return av_d2q(value.value(), kFrameRatePartLimit);
    // Worked: "23.976" gives den 1000 and num 23976, which withinLimits reduces to 2997/125.
    int64_t den = 1;
    for (size_t i = 0; i < fraction.size(); ++i)
        den *= 10;
    auto num = parseInteger(whole + fraction, "frame rate");
    if (!num)
        return Failure{num.error()};
    return withinLimits(num.value(), den);
}

// Clears intermediate as soon as -lavcopts appears, even with an empty value. Suboptions apply
// left to right onto options. An unknown one fails at once, leaving the earlier ones already
// applied.
Status applyLavcOpts(const std::string &text, EncodeOptions &options) {
    options.intermediate = false;
    auto parts = split(text, ':');
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string &part = parts[i];
        if (part.empty())
            continue;
        auto eq = part.find('=');
        std::string key = part.substr(0, eq);
        // A part without '=' gets an empty value, so a bare "vcodec" fails as an unknown codec.
        std::string value = eq == std::string::npos ? std::string() : part.substr(eq + 1);
        if (key == "vcodec") {
            if (!isKnownVideoCodec(value))
                return Failure{"unknown video codec '" + value + "'"};
            options.videoCodec = value;
        } else if (key == "acodec") {
            if (!isKnownAudioCodec(value))
                return Failure{"unknown audio codec '" + value + "'"};
            options.audioCodec = value;
        } else if (key == "vbitrate") {
            auto bitrate = parseVideoBitrate(value);
            if (!bitrate)
                return Failure{bitrate.error()};
            options.videoBitrate = bitrate.value();
        } else if (key == "abitrate") {
            auto bitrate = parseAudioBitrate(value);
            if (!bitrate)
                return Failure{bitrate.error()};
            options.audioBitrate = bitrate.value();
        } else if (key == "mbd") {
            auto mbd = parseIntegerInRange(value, "mbd", 0, 2, ": it must be 0, 1 or 2");
            if (!mbd)
                return Failure{mbd.error()};
            options.macroblockDecision = mbd.value();
        } else if (key == "autoaspect" && eq == std::string::npos) {
            options.displayAspect.reset();
        } else if (key == "aspect") {
            // "aspect=16:9" shares its colon with the suboption separator.
            if (value.find_first_of(":/") == std::string::npos && i + 1 < parts.size() &&
                isBareNumber(parts[i + 1]))
                value += ":" + parts[++i];
            // Worked: "aspect=16:9:vbitrate=800" splits into "aspect=16", "9" and "vbitrate=800".
            // "9" is bare, so the value becomes "16:9" and i skips it. "vbitrate=800" is not bare
            // and stays a part of its own, and "aspect=4/3" already carries its split.
            auto aspect = parseAspect(value);
            if (!aspect)
                return Failure{aspect.error()};
            options.displayAspect = aspect.value();
        } else {
            return Failure{"unknown -lavcopts suboption '" + part + "'"};
        }
    }
    return {};
}

// Reads LAME's suboptions into lameMode, lameQuality and lameBitrateKbit. Keys are case-sensitive;
// only bare mode words are lowered. The mode in options may come from an earlier -lameopts, and
// the closing check reads it after all of this call's parts are applied.
Status applyLameOpts(const std::string &text, EncodeOptions &options) {
    std::string bitrate;  // the "br=" given, if any
    // A mode word and br= may come in either order: "br=128:cbr" and "cbr:br=128" both pass.
    // "br=128" alone fails under the default Vbr mode unless an earlier -lameopts set another
    // mode.
    for (const std::string &part : split(text, ':')) {
        if (part.empty())
            continue;
        auto eq = part.find('=');
        std::string key = part.substr(0, eq);
        std::string value = eq == std::string::npos ? std::string() : part.substr(eq + 1);
        if (eq == std::string::npos) {
            // A mode word; the option builder passes on whatever case the profile holds, and a
            // bare "vbr" with a bitrate means LAME's average-bitrate mode.
            std::string mode = lower(key);
            if (mode == "cbr")
                options.lameMode = LameMode::Cbr;
            else if (mode == "abr" || mode == "vbr")
                options.lameMode = LameMode::Abr;
            else
                return Failure{"unknown -lameopts suboption '" + part + "'"};
        } else if (key == "vbr") {
            auto mode = parseIntegerInRange(value, "lame vbr mode", 0, 4, ": it must be 0 to 4");
            if (!mode)
                return Failure{mode.error()};
            // vbr=0 gives constant, vbr=3 average, and 1, 2 and 4 variable.
            options.lameMode = mode.value() == 0   ? LameMode::Cbr
                               : mode.value() == 3 ? LameMode::Abr
                                                   : LameMode::Vbr;
        } else if (key == "q") {
            auto q = parseIntegerInRange(value, "lame quality", 0, 9, ": it must be 0 to 9");
            if (!q)
                return Failure{q.error()};
            options.lameQuality = q.value();
        } else if (key == "br") {
            auto br =
                parseIntegerInRange(value, "lame bitrate", 8, 320, ": it must be 8 to 320 kbit/s");
            if (!br)
                return Failure{br.error()};
            options.lameBitrateKbit = br.value();
            // Keeps the part as written, for the closing message only.
            bitrate = part;
        } else {
            return Failure{"unknown -lameopts suboption '" + part + "'"};
        }
    }
    // LAME's VBR takes no bitrate: one given without a bitrate mode (an empty mode word in a
    // profile) would be passed over silently, while the program counts on it.
    if (!bitrate.empty() && options.lameMode == LameMode::Vbr)
        return Failure{"'" + bitrate + "' cannot go with LAME's VBR mode: give cbr or abr"};
    return {};
}

// Accepts "scale" alone or "scale=" with up to two sides, and an empty side leaves that side
// unset. "scale" gives no size at all, "scale=640" only a width, and "scale=:480" only a height.
Status applyVideoFilter(const std::string &text, EncodeOptions &options) {
    const std::string prefix = "scale";
    // compare on a text shorter than "scale" compares fewer characters and so fails. The second
    // test refuses names such as "scalex".
    if (text.compare(0, prefix.size(), prefix) != 0 ||
        (text.size() > prefix.size() && text[prefix.size()] != '='))
        return Failure{"unknown video filter '" + text + "' (only scale=W:H)"};
    std::string args = text.size() > prefix.size() ? text.substr(prefix.size() + 1) : "";
    auto parts = split(args, ':');
    if (parts.size() > 2)
        return Failure{"invalid scale '" + args + "': give width:height"};
    auto width = parseDimension(parts[0], "width");
    if (!width)
        return Failure{width.error()};
    auto height = parseDimension(parts.size() > 1 ? parts[1] : "", "height");
    if (!height)
        return Failure{height.error()};
    // Both sides are assigned only after both parse, so a failing height leaves the earlier width
    // as it was.
    options.width = width.value();
    options.height = height.value();
    return {};
}

Expected<EncodeOptions> parseCommandLine(const std::vector<std::string> &rawArgs) {
    // Empty arguments are dropped first, so they count neither as inputs nor as values.
    std::vector<std::string> args;
    for (const auto &arg : rawArgs)
        if (!arg.empty())
            args.push_back(arg);

    EncodeOptions options;
    bool haveOutput = false;
    bool copyVideo = false;
    bool copyAudio = false;
    // The first option given that changes the pictures or the sound, which a copy cannot do.
    std::string reshaping;
    auto noteReshaping = [&](const std::string &option) {
        if (reshaping.empty())
            reshaping = option;
    };
    // The cut that the next input takes, and the first of its options, which the end refuses
    // when no input follows.
    Trim trim;
    std::string trimOption;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        // A lone "-" has fewer than two characters and is an input, like any word not starting
        // with '-'. Each input takes the cut built so far and resets it, so "-ss 5 a.avi b.avi"
        // cuts only a.avi.
        if (arg.size() < 2 || arg[0] != '-') {
            options.inputs.push_back(arg);
            options.trims.push_back(trim);
            trim = Trim{};
            trimOption.clear();
            continue;
        }
        if (arg == "-ss" || arg == "-endpos") {
            if (i + 1 >= args.size())
                return Failure{"option '" + arg + "' needs a value"};
            auto time = parseTrimTime(args[++i], arg);
            if (!time)
                return Failure{time.error()};
            if (arg == "-ss") {
                trim.start = time.value();
            } else if (time.value() == 0) {
                return Failure{"invalid -endpos '" + args[i] + "': the span must be above 0"};
            } else {
                trim.length = time.value();
            }
            // Of repeated -ss or -endpos before one input, the last value holds. trimOption keeps
            // the first one only for the message at the end.
            if (trimOption.empty())
                trimOption = arg + " " + args[i];
            continue;
        }
        // -srate may be left without a value: the sample rate list was empty.
        if (arg == "-srate") {
            noteReshaping(arg);
            // At the end of the line -srate reads no value and 44100 stays, but it still counts as
            // reshaping.
            if (i + 1 >= args.size())
                continue;
            auto rate = parseIntegerInRange(args[++i], "sample rate", 8000, 192000, "");
            if (!rate)
                return Failure{rate.error()};
            options.sampleRate = rate.value();
            continue;
        }
        if (arg == "-evenloudness") {
            noteReshaping(arg);
            options.evenLoudness = true;
            continue;
        }
        if (arg == "-fadejoints") {
            noteReshaping(arg);
            options.fadeJoints = true;
            continue;
        }
        if (std::find(std::begin(kWithValue), std::end(kWithValue), arg) == std::end(kWithValue))
            return Failure{"unknown option '" + arg + "'"};
        if (i + 1 >= args.size())
            return Failure{"option '" + arg + "' needs a value"};
        const std::string &value = args[++i];
        // -o, -ovc and -oac leave the pictures and the sound alone. Every other option with a
        // value, even -lavcopts carrying only vcodec=, makes copy mode fail at the end.
        if (arg != "-o" && arg != "-ovc" && arg != "-oac")
            noteReshaping(arg);
        Status status;
        if (arg == "-o") {
            options.output = value;
            haveOutput = true;
        } else if (arg == "-ovc") {
            // The last -ovc decides, so lavc after copy turns video copying off again.
            copyVideo = value == "copy";
            if (value != "lavc" && !copyVideo)
                return Failure{"unknown video encoder '" + value + "' (lavc or copy)"};
        } else if (arg == "-oac") {
            if (value == "copy")
                copyAudio = true;
            else if (value == "mp3lame")
                options.audioEncoder = AudioEncoder::Mp3Lame;
            else if (value == "lavc")
                options.audioEncoder = AudioEncoder::Lavc;
            else if (value == "pcm")
                options.audioEncoder = AudioEncoder::Pcm;
            else
                return Failure{"unknown audio encoder '" + value +
                               "' (mp3lame, lavc, pcm or copy)"};
        } else if (arg == "-lavcopts") {
            status = applyLavcOpts(value, options);
        } else if (arg == "-lameopts") {
            status = applyLameOpts(value, options);
        } else if (arg == "-vf") {
            status = applyVideoFilter(value, options);
        } else if (arg == "-ofps") {
            auto fps = parseFrameRate(value);
            if (!fps)
                return Failure{fps.error()};
            options.framesPerSecond = fps.value();
        } else if (arg == "-channels") {
            auto channels =
                parseIntegerInRange(value, "channel count", 1, 8, ": it must be 1 to 8");
            if (!channels)
                return Failure{channels.error()};
            options.channels = channels.value();
        }
        // Only -lavcopts, -lameopts and -vf set status; the other branches return their own
        // failures directly.
        if (!status)
            return Failure{status.error()};
    }
    if (options.inputs.empty())
        return Failure{"no input file given"};
    if (!trimOption.empty())
        return Failure{"'" + trimOption +
                       "' comes after the last input: -ss and -endpos cut the input that "
                       "follows them"};
    if (!haveOutput)
        return Failure{"no output file given (-o FILE)"};
    // Copy needs both -ovc copy and -oac copy; either one alone fails.
    if (copyVideo != copyAudio)
        return Failure{
            "-ovc copy and -oac copy go together: a copy takes the pictures and the "
            "sound as they are"};
    options.copy = copyVideo;
    if (options.copy && !reshaping.empty())
        return Failure{"'" + reshaping +
                       "' cannot go with -ovc copy -oac copy: a copy keeps the pictures and the "
                       "sound as they are"};
    return options;
}

}  // namespace asapi
