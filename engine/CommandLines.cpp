/*
 * Builds the encoder's command lines as an argument list and a matching text form, which stay in
 * step because each piece is appended to both together. CutSources lays out each source behind its
 * own trim arguments. ConversionCommand renders that layout directly, while the joining, one-pass
 * and copy commands hand it to JoinedCommand, which adds the output target, the output options and
 * the switches.
 */
#include "engine/CommandLines.h"

namespace engine {

namespace {

// Quotes appear only in the text form; the argument list keeps the bare path.
QString rendered(const EncoderArgument &argument) {
    if (argument.quoted)
        return QLatin1Char('"') + argument.text + QLatin1Char('"');
    return argument.text;
}

}  // namespace

EncoderCommand RenderCommand(const std::vector<EncoderArgument> &arguments) {
    EncoderCommand command;
    for (const EncoderArgument &argument : arguments) {
        command.arguments.append(argument.text);
        // Each argument gets a leading blank, so {-o, quoted out.avi} renders as ` -o "out.avi"`,
        // with the blank first.
        command.text += QLatin1Char(' ') + rendered(argument);
    }
    return command;
}

EncoderCommand ConversionCommand(const QString &inputFile,
                                 const QString &intermediateFile,
                                 const QString &frameSize,
                                 const QString &frameRate,
                                 bool evenLoudness,
                                 const QStringList &cut) {
    std::vector<EncoderArgument> arguments = CutSources({inputFile}, {cut});
    arguments.insert(arguments.end(), {{QStringLiteral("-o")},
                                              {intermediateFile, true},
                                              {QStringLiteral("-oac")},
                                              {QStringLiteral("mp3lame")},
                                              {QStringLiteral("-ovc")},
                                              {QStringLiteral("lavc")},
                                              {QStringLiteral("-ofps")},
                                              {frameRate},
                                              {QStringLiteral("-vf")},
                                              {QStringLiteral("scale=") + frameSize}});
    // Appended after every fixed option, the switch stays last on the line.
    if (evenLoudness)
        arguments.push_back({kEvenLoudnessSwitch});
    return RenderCommand(arguments);
}

std::vector<EncoderArgument> CutSources(const QStringList &sourceFiles,
                                        const std::vector<QStringList> &cuts) {
    std::vector<EncoderArgument> pieces;
    for (qsizetype i = 0; i < sourceFiles.size(); ++i) {
        // Sources past the end of cuts get no trim arguments; JoiningCommand passes no cuts at
        // all, so every intermediate stands alone.
        if (size_t(i) < cuts.size()) {
            for (const QString &argument : cuts[size_t(i)])
                pieces.push_back({argument});
        }
        pieces.push_back({sourceFiles[i], true});
    }
    return pieces;
}

namespace {

// The inputs, then the output target and its options.
EncoderCommand JoinedCommand(std::vector<EncoderArgument> pieces,
                             const QString &outputFile,
                             const QStringList &outputOptions,
                             bool evenLoudness,
                             bool fadeJoints) {
    pieces.push_back({QStringLiteral("-o")});
    pieces.push_back({outputFile, true});
    EncoderCommand command = RenderCommand(pieces);
    // Output options go in as they are, never quoted; the text adds them after a second blank, so
    // with options {-ovc, copy} the text ends `"out.avi"  -ovc copy`. With no options the text
    // still ends in those two blanks.
    command.arguments += outputOptions;
    command.text += QStringLiteral("  ") + outputOptions.join(QLatin1Char(' '));
    // The order here fixes the order on the command line: -evenloudness before -fadejoints when
    // both are on.
    const std::pair<bool, QString> switches[] = {{evenLoudness, kEvenLoudnessSwitch},
                                                 {fadeJoints, kFadeJointsSwitch}};
    for (const auto &[on, name] : switches) {
        if (on) {
            command.arguments += name;
            command.text += QLatin1Char(' ') + name;
        }
    }
    return command;
}

}  // namespace

EncoderCommand JoiningCommand(const QStringList &intermediateFiles,
                              const QString &outputFile,
                              const QStringList &outputOptions,
                              bool evenLoudness,
                              bool fadeJoints) {
    return JoinedCommand(CutSources(intermediateFiles, {}), outputFile, outputOptions,
                         evenLoudness, fadeJoints);
}

EncoderCommand OnePassCommand(const QStringList &sourceFiles,
                              const QString &outputFile,
                              const QStringList &outputOptions,
                              const QString &frameRate,
                              bool evenLoudness,
                              const std::vector<QStringList> &cuts,
                              bool fadeJoints) {
    // -ofps and the frame rate are appended after the caller's options, so they follow them in
    // both forms.
    return JoinedCommand(CutSources(sourceFiles, cuts), outputFile,
                         outputOptions + QStringList{QStringLiteral("-ofps"), frameRate},
                         evenLoudness, fadeJoints);
}

EncoderCommand CopyCommand(const QStringList &sourceFiles,
                           const QString &outputFile,
                           const QStringList &copyOptions,
                           const std::vector<QStringList> &cuts) {
    // Both switches are off, so a copy's command line carries only its sources, cuts, target and
    // copy options.
    return JoinedCommand(CutSources(sourceFiles, cuts), outputFile, copyOptions, false, false);
}

}  // namespace engine
