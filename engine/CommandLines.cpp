#include "engine/CommandLines.h"

namespace engine {

namespace {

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
        command.text += QLatin1Char(' ') + rendered(argument);
    }
    return command;
}

EncoderCommand ConversionCommand(const QString &inputFile,
                                 const QString &intermediateFile,
                                 const QString &frameSize,
                                 const QString &frameRate,
                                 bool evenLoudness) {
    std::vector<EncoderArgument> arguments = {{inputFile, true},
                                              {QStringLiteral("-o")},
                                              {intermediateFile, true},
                                              {QStringLiteral("-oac")},
                                              {QStringLiteral("mp3lame")},
                                              {QStringLiteral("-ovc")},
                                              {QStringLiteral("lavc")},
                                              {QStringLiteral("-ofps")},
                                              {frameRate},
                                              {QStringLiteral("-vf")},
                                              {QStringLiteral("scale=") + frameSize}};
    if (evenLoudness)
        arguments.push_back({kEvenLoudnessSwitch});
    return RenderCommand(arguments);
}

EncoderCommand JoiningCommand(const QStringList &intermediateFiles,
                              const QString &outputFile,
                              const QStringList &outputOptions,
                              bool evenLoudness) {
    std::vector<EncoderArgument> pieces;
    for (const QString &file : intermediateFiles)
        pieces.push_back({file, true});
    pieces.push_back({QStringLiteral("-o")});
    pieces.push_back({outputFile, true});
    EncoderCommand command = RenderCommand(pieces);
    command.arguments += outputOptions;
    command.text += QStringLiteral("  ") + outputOptions.join(QLatin1Char(' '));
    if (evenLoudness) {
        command.arguments += kEvenLoudnessSwitch;
        command.text += QLatin1Char(' ') + kEvenLoudnessSwitch;
    }
    return command;
}

EncoderCommand OnePassCommand(const QStringList &sourceFiles,
                              const QString &outputFile,
                              const QStringList &outputOptions,
                              const QString &frameRate,
                              bool evenLoudness) {
    return JoiningCommand(sourceFiles, outputFile,
                          outputOptions + QStringList{QStringLiteral("-ofps"), frameRate},
                          evenLoudness);
}

EncoderCommand CopyCommand(const QStringList &sourceFiles,
                           const QString &outputFile,
                           const QStringList &copyOptions) {
    return JoiningCommand(sourceFiles, outputFile, copyOptions);
}

}  // namespace engine
