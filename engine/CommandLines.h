#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The encoder's command lines. Each is a list of arguments that goes to the encoder as argv, so
// a path typed by the user stays one argument whatever it holds; the text form is what a person
// reads and what the tests compare byte for byte.
namespace engine {

struct EncoderArgument {
    QString text;
    bool quoted = false;  // a path: shown in double quotes
};

struct EncoderCommand {
    QStringList arguments;  // what the encoder receives
    QString text;           // its rendering: each argument after a blank, paths in quotes
};

// Renders arguments as the text form: every argument preceded by one blank.
EncoderCommand RenderCommand(const std::vector<EncoderArgument> &arguments);

// Even loudness: the encoder's own switch, last on every command line of a job that asks for it.
// A conversion measures its input's loudness and keeps it in the intermediate; the joining and
// the one-pass run give each input the gain that brings them all to one loudness.
inline const QString kEvenLoudnessSwitch = QStringLiteral("-evenloudness");
// Fades at the joints: the encoder's own switch, after even loudness on the joining's and the
// one pass's command lines. The picture fades through black and the sound out and in over half a
// second on each side of every joint; the output keeps its length. A conversion has no joint.
inline const QString kFadeJointsSwitch = QStringLiteral("-fadejoints");

// One input to its intermediate file, with the fixed options, the frame rate after "-ofps" ("30"
// in the classic profiles) and the frame size after "scale=". cut, the arguments that trim the
// input ("-ss" and "-endpos"), goes before it, since the encoder applies them to the input that
// follows.
EncoderCommand ConversionCommand(const QString &inputFile,
                                 const QString &intermediateFile,
                                 const QString &frameSize,
                                 const QString &frameRate,
                                 bool evenLoudness = false,
                                 const QStringList &cut = {});

// Each source file preceded by its cut, the arguments that trim it (none for a clip joined
// whole): cuts[i] goes before sourceFiles[i]; sources beyond cuts have none.
std::vector<EncoderArgument> CutSources(const QStringList &sourceFiles,
                                        const std::vector<QStringList> &cuts);

// All intermediate files in list order to the output target, followed by the output options as
// the option builder made them. Their text form begins with a blank of its own, so two blanks
// stand between the output target and the first option.
EncoderCommand JoiningCommand(const QStringList &intermediateFiles,
                              const QString &outputFile,
                              const QStringList &outputOptions,
                              bool evenLoudness = false,
                              bool fadeJoints = false);

// One pass: the sources in list order straight to the output target, read and joined by one run.
// The output options, then "-ofps" and frameRate, the rate the conversions give the intermediates
// and with it the two-phase output; the frame size is the options' own "scale=", which is what
// the two-phase output has too.
EncoderCommand OnePassCommand(const QStringList &sourceFiles,
                              const QString &outputFile,
                              const QStringList &outputOptions,
                              const QString &frameRate,
                              bool evenLoudness = false,
                              const std::vector<QStringList> &cuts = {},
                              bool fadeJoints = false);

// A copy: the sources in list order straight to the output target, joined as they are. The
// options are the copy's own ("-ovc copy -oac copy") and nothing else: no frame rate, no
// loudness and no fades, which would change pictures or sound. A cut source starts at a key frame.
EncoderCommand CopyCommand(const QStringList &sourceFiles,
                           const QString &outputFile,
                           const QStringList &copyOptions,
                           const std::vector<QStringList> &cuts = {});

}  // namespace engine
