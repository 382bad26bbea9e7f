#pragma once

#include "profiles/OutputFields.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace profiles {

// Which encoder makes the output's sound: the caption of the audio codec entry decides.
enum class AudioEncoder { Mp3Lame, Pcm, Lavc };

// True for the "MP3 Encode" value of LAME's variable bitrate with a quality ("vbr", exactly);
// every other value is a LAME mode word that goes in front of a bitrate. The dialog shows the
// quality or the bitrate, and the options hold one or the other, by this one rule.
bool IsVbrMode(const QString &modeValue);
// The "MP3 Encode" value of entry in the profile at profilePath ("vbr" when it has none).
QString Mp3ModeValue(const QString &profilePath, int entry);

// A frame size as the encoder takes it after "scale=": "width:height". Its sides are read where
// they are whole numbers above 0; a side left open (or typed as something else) has none.
struct FrameSize {
    QString text;

    std::optional<int> width() const;
    std::optional<int> height() const;

    friend bool operator==(const FrameSize &, const FrameSize &) = default;
};

// The output's options as one value: what the output settings and the selected profile's value
// keys make of the joining, built once when a job starts. The encoder's option text is rendered
// from it last (RenderOutputOptions); everything else that needs to know the output reads the
// value. Texts the user typed are kept as typed: the dialog's OK checks them, the encoder refuses
// what is still wrong, and the readings below have none where a text is no number.
struct OutputOptions {
    QString videoCodec;             // "vcodec=" of -lavcopts
    QString videoBitrate;           // "vbitrate=": kbit/s up to 16000, bit/s above
    std::optional<QString> aspect;  // "aspect=" as "16:9", "2.21"...; none: automatic
    AudioEncoder audioEncoder = AudioEncoder::Lavc;
    QString audioCodec;        // "acodec=" of the general audio encoder
    QString audioBitrate;      // "abitrate=" in kbit/s, at most 128 with MP2
    QString mp3Mode;           // the "MP3 Encode" value: "vbr" or a LAME mode word
    QString mp3Quality;        // "q=" in the VBR mode
    QString mp3Bitrate;        // "br=" in kbit/s in the other modes
    QString channels;          // "-channels"
    FrameSize frameSize;       // the joined output's "scale="
    FrameSize conversionSize;  // every conversion's "scale=", the intermediates' frame
    QString sampleRate;        // "-srate" in Hz

    bool mp3Vbr() const { return IsVbrMode(mp3Mode); }

    // The bitrates in bit/s as the encoder reads them; none where the encoder chooses (no
    // bitrate given, LAME's VBR, PCM) or the text is no number above 0.
    std::optional<qint64> videoBitsPerSecond() const;
    std::optional<qint64> audioBitsPerSecond() const;
    // Width over height of the output's picture as the encoder reads "aspect="; none when
    // automatic or unreadable.
    std::optional<double> displayAspect() const;
    std::optional<int> sampleRateHz() const;
    std::optional<int> channelCount() const;

    friend bool operator==(const OutputOptions &, const OutputOptions &) = default;
};

// The value of the output settings in fields, with the value keys of the profile at
// profilePath read afresh for the selected entries; a missing file or key gives each value its
// default. Nothing is checked here: the dialog's OK does that.
OutputOptions BuildOutputOptions(const OutputFields &fields, const QString &profilePath);

// The encoder options of the joining run as an argument list. Rendered as " " + the arguments
// joined by blanks, it is the option text of the joining. Texts the user typed stay inside their
// argument whatever they hold; an empty audio switch or audio option list stays an empty
// argument, which the encoder passes over.
QStringList RenderOutputOptions(const OutputOptions &options);

// A text that reads completely as a 32-bit whole number: decimal digits with an optional sign,
// nothing around them.
std::optional<int> ReadWholeNumber(const QString &text);

}  // namespace profiles
