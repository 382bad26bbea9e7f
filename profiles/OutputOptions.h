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

// The values of the choices that follow the first video ("Same as the first video", in the
// "Video Size" and "Frame Rate" lists) and the frame ("Auto", in the "Video Bitrate" list).
inline const QString kFromFirstVideo = QStringLiteral("source");
inline const QString kAutoBitrate = QStringLiteral("auto");
// The classic rate of the conversions and of one pass, where a profile has no "Frame Rate".
inline const QString kClassicFrameRate = QStringLiteral("30");

// True while the selected "Video Bitrate" entry is the automatic one: its value is "auto" and the
// box shows its caption (a number typed over it is a bitrate of its own).
bool IsAutoBitrate(const OutputFields &fields, const QString &profilePath);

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
    // The videos are joined as they are, without re-encoding (a profile of the copy type): the
    // encoder takes "-ovc copy -oac copy" and nothing else, and every other field is passed over.
    bool copy = false;
    QString videoCodec;  // "vcodec=" of -lavcopts
    // The video bitrate in kbit/s, the unit the dialog shows, as typed; "auto" until resolved
    // (ResolveChoices). Rendered as "vbitrate=" in kbit/s up to 16000 and in bit/s above, which
    // is how the encoder reads it.
    QString videoBitrate;
    std::optional<QString> aspect;  // "aspect=" as "16:9", "2.21"...; none: automatic
    AudioEncoder audioEncoder = AudioEncoder::Lavc;
    QString audioCodec;        // "acodec=" of the general audio encoder
    QString audioBitrate;      // "abitrate=" in kbit/s, at most 128 with MP2
    QString mp3Mode;           // the "MP3 Encode" value: "vbr" or a LAME mode word
    QString mp3Quality;        // "q=" in the VBR mode
    QString mp3Bitrate;        // "br=" in kbit/s in the other modes
    QString channels;          // "-channels"
    FrameSize frameSize;       // the joined output's "scale="; "source" until resolved
    FrameSize conversionSize;  // every conversion's "scale=", the intermediates' frame
    // "-ofps" of every conversion and of one pass: "30", "25", "30000/1001"...; "source" until
    // resolved.
    QString frameRate = kClassicFrameRate;
    QString sampleRate;  // "-srate" in Hz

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
    // Frames a second of "30", "29.97" or "30000/1001"; none for anything else.
    std::optional<double> framesPerSecond() const;

    friend bool operator==(const OutputOptions &, const OutputOptions &) = default;
};

// The output type of a copy, which follows the first video: "mp4" for MPEG-4 files (MP4, M4V,
// 3GP), "mov" for QuickTime, "mkv" for Matroska and "webm" for WebM, by the container as
// libmediainfo names it ("MPEG-4" with the profile "QuickTime" for MOV), or by the file's
// extension where it names none; "mkv", which holds any codec, for every other input and where
// there is no video at all.
QString CopyOutputType(const QString &container,
                       const QString &containerProfile,
                       const QString &fileName);

// The value of the output settings in fields, with the value keys of the profile at
// profilePath read afresh for the selected entries; a missing file or key gives each value its
// default. Nothing is checked here: the dialog's OK does that.
OutputOptions BuildOutputOptions(const OutputFields &fields, const QString &profilePath);

// The first video as the choices that follow it see it: the size it is seen at (upright, its
// pixels' shape applied, even numbers) and its frame rate as the encoder takes it ("25",
// "30000/1001"); empty when it is not known.
struct FirstVideo {
    int width = 0;
    int height = 0;
    QString frameRate;

    friend bool operator==(const FirstVideo &, const FirstVideo &) = default;
};

// The options with every choice that follows the first video or the frame made a plain number:
// "Same as the first video" becomes the first video's size and rate (without one, the encoder's
// 640x480 and the classic 30), and "Auto" the bitrate that the codec needs for that frame at that
// rate (AutoVideoBitrateKbit). Everything else stays as it is, and so does a copy, which has no
// such choices.
OutputOptions ResolveChoices(OutputOptions options, const std::optional<FirstVideo> &first);

// The automatic video bitrate in kbit/s: bits per pixel for the codec times the pixels a second,
// a little more per pixel for smaller frames, which need more to look as good (docs/decisions.md).
int AutoVideoBitrateKbit(const QString &videoCodec, int width, int height, double framesPerSecond);

// The encoder options of the joining run as an argument list. Rendered as " " + the arguments
// joined by blanks, it is the option text of the joining. Texts the user typed stay inside their
// argument whatever they hold; an empty audio switch or audio option list stays an empty
// argument, which the encoder passes over. A copy is "-ovc copy -oac copy" alone.
QStringList RenderOutputOptions(const OutputOptions &options);

// A text that reads completely as a 32-bit whole number: decimal digits with an optional sign,
// nothing around them.
std::optional<int> ReadWholeNumber(const QString &text);

}  // namespace profiles
