/*
 * Turns the program's arguments into one Command. Empty arguments are dropped first, and
 * -questions must then stand alone. A line with none of -picture, -keyframe or -length goes whole,
 * empty arguments included, to parseCommandLine. Otherwise the first question found sets the mode,
 * and every other argument is checked against that mode. Times are read by parseTrimTime and boxes
 * by parseBoxSize. A request is built only when exactly one input and everything the mode needs
 * are present.
 */
#include "encoder/Command.h"

#include <algorithm>
#include <optional>

#include "encoder/Trim.h"

namespace asapi {

namespace {

bool isQuestion(const std::string &arg) {
    return arg == "-picture" || arg == "-keyframe" || arg == "-length";
}

struct BoxSize {
    int width = 0;
    int height = 0;
};

// Splits at the first 'x', and both sides must be whole numbers from 1 to kMostPictureSide. Any
// failure, including parseIntegerInRange's own reason, is replaced by the one message that quotes
// the whole text. For example "640x360" gives a 640 by 360 box, and "640" fails at the search for
// 'x'.
Expected<BoxSize> parseBoxSize(const std::string &text) {
    const std::string invalid = "invalid -size '" + text + "': give WIDTHxHEIGHT, each 1 to " +
                                std::to_string(kMostPictureSide);
    const auto x = text.find('x');
    if (x == std::string::npos)
        return Failure{invalid};
    auto width = parseIntegerInRange(text.substr(0, x), "-size", 1, kMostPictureSide, "");
    auto height = parseIntegerInRange(text.substr(x + 1), "-size", 1, kMostPictureSide, "");
    if (!width || !height)
        return Failure{invalid};
    return BoxSize{width.value(), height.value()};
}

}  // namespace

Expected<Command> parseProgramCommand(const std::vector<std::string> &rawArgs) {
    std::vector<std::string> args;
    for (const auto &arg : rawArgs)
        if (!arg.empty())
            args.push_back(arg);
    if (std::find(args.begin(), args.end(), "-questions") != args.end()) {
        if (args.size() > 1)
            return Failure{"-questions takes nothing else: the questions come on standard input"};
        return Command(QuestionsRequest{});
    }
    // The first question in argument order is the mode; a different question later on is rejected
    // inside the loop.
    const auto first = std::find_if(args.begin(), args.end(), isQuestion);
    if (first == args.end()) {
        auto options = parseCommandLine(rawArgs);
        if (!options)
            return Failure{options.error()};
        return Command(std::move(options.value()));
    }

    const std::string mode = *first;
    const bool picture = mode == "-picture";
    std::optional<int64_t> at;
    std::optional<BoxSize> size;
    std::optional<std::string> output;
    bool length = false;
    std::vector<std::string> inputs;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        // A lone "-" or any word without a leading dash counts as an input file; "-o -" never
        // reaches here, because the loop consumes the value after -o.
        if (arg.size() < 2 || arg[0] != '-') {
            inputs.push_back(arg);
            continue;
        }
        // Encoding options other than -o are caught before the unknown-option test, so their
        // message names the mode and what it takes.
        if (isEncodeOption(arg) && arg != "-o")
            return Failure{"'" + arg + "' cannot go with " + mode + ": it takes " +
                           (picture ? "-size, -o and one file" : "one file")};
        if (!isQuestion(arg) && arg != "-size" && arg != "-o")
            return Failure{"unknown option '" + arg + "'"};
        if (isQuestion(arg) && arg != mode)
            return Failure{mode + " and " + arg + " cannot go together: give one of them"};
        // -length takes no value, so it is handled before the value is read; under any other mode
        // the test above has already rejected it.
        if (arg == "-length") {
            if (length)
                return Failure{"'-length' is given twice"};
            length = true;
            continue;  // it takes no value
        }
        // Under -length every remaining option, including -size and -o, is refused.
        if (mode == "-length")
            return Failure{"'" + arg + "' cannot go with -length: it prints on standard output " +
                           "and takes one file"};
        if (i + 1 >= args.size())
            return Failure{"option '" + arg + "' needs a value"};
        const std::string &value = args[++i];
        if (isQuestion(arg)) {
            if (at)
                return Failure{"'" + arg + "' is given twice"};
            auto time = parseTrimTime(value, arg);
            if (!time)
                return Failure{time.error()};
            at = time.value();
        } else if (!picture) {
            return Failure{"'" + arg + "' cannot go with -keyframe: it prints on standard output " +
                           "and takes one file"};
        } else if (arg == "-size") {
            if (size)
                return Failure{"'-size' is given twice"};
            auto box = parseBoxSize(value);
            if (!box)
                return Failure{box.error()};
            size = box.value();
        } else {
            if (output)
                return Failure{"'-o' is given twice"};
            output = value;
        }
    }
    if (!at && !length)
        return Failure{"option '" + mode + "' needs a value"};
    if (inputs.empty())
        return Failure{"no input file given"};
    if (inputs.size() > 1)
        return Failure{mode + " looks at one file; " + std::to_string(inputs.size()) +
                       " are given"};
    // -length is settled first, since it carries no time, no box and no output.
    if (length)
        return Command(LengthRequest{inputs.front()});
    if (!picture)
        return Command(KeyFrameRequest{inputs.front(), *at});
    if (!size)
        return Failure{"-picture needs the box that the picture fits into: -size WIDTHxHEIGHT"};
    if (!output)
        return Failure{"-picture needs an output: -o FILE, or -o - for standard output"};
    return Command(PictureRequest{inputs.front(), *at, size->width, size->height, *output});
}

}  // namespace asapi
