// A clip's picture for the window (the list's small pictures, the trim dialog's start and end),
// made in the encoder's process so that a decoder that a damaged file crashes takes only this
// process down: the picture shown at a time, upright, in its own proportions, fitted into a box
// and written as PNG.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "encoder/Av.h"
#include "encoder/Command.h"
#include "encoder/DecodingLoop.h"
#include "encoder/Expected.h"
#include "encoder/Input.h"
#include "encoder/Placement.h"

namespace asapi {

// The pictures of one open input, asked one after another, as a slider asks for them. The
// decoder stays open between them, and a picture later than the one before, with no key frame
// between them to start from, is decoded on from where the one before stopped instead of from
// the key frame again: a slider moving forward through a long group of pictures costs only the
// pictures that it passes.
class PictureReader {
public:
    explicit PictureReader(InputFile &input) : m_input(input) {}
    PictureReader(const PictureReader &) = delete;
    PictureReader &operator=(const PictureReader &) = delete;

    // The picture shown `at` microseconds from the input's start, as -ss counts them: the last
    // whose time is at or before it (past the end, the last of all). Read from the key frame at
    // or before it, or on from the picture before; pictures that cannot be the one are not
    // decoded where the decoder can skip them.
    Expected<AVFrameUPtr> shownAt(int64_t at);

    InputFile &input() { return m_input; }

private:
    // Whether the picture at `point` (on the file's timeline) is reached sooner by decoding on
    // than from its key frame.
    bool goesOnTo(int64_t point) const;
    void startOver(int64_t at);
    Status decodeTo(int64_t point);
    // Takes each decoded picture: the one shown for the point, or one kept for a later point.
    Status take(AVFrame *decoded, int64_t point);
    int64_t timeOf(const AVFrame *frame) const;
    // The picture shows after the point (on the file's timeline); one without a time does not.
    bool isAfter(const AVFrame *frame, int64_t point) const;
    AVRational videoBase() const;

    InputFile &m_input;
    std::optional<DecodingLoop> m_loop;
    bool m_read = false;  // the file has been read since it was opened: a cut seeks again
    int64_t m_cutMicros = 0;  // how far the last cut moved the input's start
    AVFrameUPtr m_shown;  // the picture last shown
    // Decoded after the last point, in showing order, for a later point.
    std::deque<AVFrameUPtr> m_ahead;
    bool m_drained = false;  // the stream's end was reached and the decoder gave out all it held
    // The latest decoding and showing times among the packets sent (in the stream's time base).
    int64_t m_sentDts = AV_NOPTS_VALUE;
    int64_t m_latestBefore = AV_NOPTS_VALUE;
    bool m_settled = false;  // the picture for the point asked is known
};

// The picture shown `at` microseconds from the input's start: one question of a reader.
Expected<AVFrameUPtr> pictureShownAt(InputFile &input, int64_t at);

// Where a picture goes in a box: as large as the box allows in the picture's proportions as
// shown (smaller or larger than stored), and no bars: the picture is that size.
PicturePlacement placeInBox(const StoredPicture &picture, int boxWidth, int boxHeight);

// A decoded picture upright and fitted into the box, as RGB; a failure is the bare reason.
Expected<AVFrameUPtr> uprightInBox(const AVFrame *decoded,
                                   AVRational streamSampleAspect,
                                   Orientation orientation,
                                   int boxWidth,
                                   int boxHeight);

// The PNG file of an RGB picture; a failure is the bare reason.
Expected<std::vector<uint8_t>> encodePng(const AVFrame *rgb);

// The PNG of the picture shown `at` microseconds into the input, upright and fitted into the box;
// a failure names the input.
Expected<std::vector<uint8_t>> clipPicturePng(InputFile &input,
                                              int64_t at,
                                              int boxWidth,
                                              int boxHeight);
Expected<std::vector<uint8_t>> clipPicturePng(PictureReader &reader,
                                              int64_t at,
                                              int boxWidth,
                                              int boxHeight);

// Makes the picture that the request asks for and writes it whole, to the file or to standard
// output; a file that cannot be written whole is removed.
Status makeClipPicture(const PictureRequest &request);

}  // namespace asapi
