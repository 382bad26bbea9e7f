#include "encoder/Placement.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace asapi {

namespace {

// A matrix entry in 16.16 fixed point as -1, 0 or 1; scaled matrices keep their signs.
int unitSign(int32_t value) {
    const double v = value / 65536.0;
    return v > 0.5 ? 1 : v < -0.5 ? -1 : 0;
}

int roundToStep(double value, int step) {
    return std::max(step, static_cast<int>(std::lround(value / step)) * step);
}

int evenAtLeastTwo(double value) {
    return std::max(2, static_cast<int>(std::lround(value / 2)) * 2);
}

}  // namespace

Orientation orientationFromMatrix(const int32_t *matrix) {
    Orientation o;
    if (!matrix)
        return o;
    // A stored pixel (x, y) is shown at (a x + c y, b x + d y), moved into view.
    const int a = unitSign(matrix[0]);
    const int b = unitSign(matrix[1]);
    const int c = unitSign(matrix[3]);
    const int d = unitSign(matrix[4]);
    if (a != 0 && d != 0 && b == 0 && c == 0) {
        o.flipX = a < 0;
        o.flipY = d < 0;
    } else if (a == 0 && d == 0 && b != 0 && c != 0) {
        // Shown x runs along the stored y, shown y along the stored x.
        o.transpose = true;
        o.flipX = c < 0;
        o.flipY = b < 0;
    }
    return o;
}

double displayAspect(int width, int height, AVRational sampleAspect, Orientation orientation) {
    if (width <= 0 || height <= 0)
        return 1;
    const double sar = sampleAspect.num > 0 && sampleAspect.den > 0 ? av_q2d(sampleAspect) : 1.0;
    const double aspect = width * sar / height;
    return orientation.transpose ? 1 / aspect : aspect;
}

AVRational pictureSampleAspect(AVRational decoded, AVRational codec, AVRational container) {
    for (AVRational sar : {decoded, codec, container}) {
        if (sar.num > 0 && sar.den > 0) {
            av_reduce(&sar.num, &sar.den, sar.num, sar.den, INT_MAX);
            return sar;
        }
    }
    return AVRational{0, 1};
}

AVRational sampleAspectFor(double aspect, int width, int height) {
    AVRational sar = av_d2q(aspect * height / width, 255);
    if (sar.num <= 0 || sar.den <= 0)
        return AVRational{1, 1};
    return sar;
}

Placement fitInto(double aspect,
                  int frameWidth,
                  int frameHeight,
                  AVRational frameSampleAspect,
                  int stepX,
                  int stepY) {
    const double sar =
        frameSampleAspect.num > 0 && frameSampleAspect.den > 0 ? av_q2d(frameSampleAspect) : 1.0;
    Placement place;
    // Pixels needed across and down for the picture at the frame's full width.
    const double heightAtFullWidth = frameWidth * sar / aspect;
    if (heightAtFullWidth <= frameHeight + 0.5) {
        place.width = frameWidth;
        place.height = std::min(frameHeight, roundToStep(heightAtFullWidth, stepY));
    } else {
        place.height = frameHeight;
        place.width = std::min(frameWidth, roundToStep(frameHeight * aspect / sar, stepX));
    }
    place.x = (frameWidth - place.width) / 2 / stepX * stepX;
    place.y = (frameHeight - place.height) / 2 / stepY * stepY;
    return place;
}

bool isUsableRate(AVRational rate) {
    return rate.num > 0 && rate.den > 0 && av_q2d(rate) >= 1 && av_q2d(rate) <= 240;
}

AVRational chooseFrameRate(const std::optional<AVRational> &sourceRate,
                           const EncodeOptions &options) {
    if (options.framesPerSecond)
        return *options.framesPerSecond;
    if (sourceRate && isUsableRate(*sourceRate))
        return *sourceRate;
    return AVRational{25, 1};
}

FrameShape chooseFrame(const std::optional<StoredPicture> &source, const EncodeOptions &options) {
    FrameShape frame;
    // Sizes that the options leave open follow the first picture as shown, upright.
    int sourceWidth = source ? source->width : 640;
    int sourceHeight = source ? source->height : 480;
    if (source && source->orientation.transpose)
        std::swap(sourceWidth, sourceHeight);
    double sourceAspect = source ? source->displayAspect() : 4.0 / 3;
    if (options.width && options.height) {
        frame.width = *options.width;
        frame.height = *options.height;
    } else if (options.width) {
        frame.width = *options.width;
        frame.height = evenAtLeastTwo(*options.width / sourceAspect);
    } else if (options.height) {
        frame.height = *options.height;
        frame.width = evenAtLeastTwo(*options.height * sourceAspect);
    } else {
        frame.width = sourceWidth;
        frame.height = sourceHeight;
    }
    // Every picture is fitted into the frame in its own proportions; the frame's pixels have the
    // shape that makes it show the asked aspect (square with autoaspect). An intermediate is
    // fitted once more by the join, which knows the final frame: it fills its whole frame and
    // keeps the source's proportions in its pixels' shape instead of in bars.
    if (options.displayAspect)
        frame.sampleAspect = sampleAspectFor(*options.displayAspect, frame.width, frame.height);
    else if (options.intermediate && source)
        frame.sampleAspect = sampleAspectFor(sourceAspect, frame.width, frame.height);
    return frame;
}

PicturePlacement placePicture(const StoredPicture &picture,
                              const FrameShape &frame,
                              int stepX,
                              int stepY) {
    PicturePlacement placement;
    placement.area = fitInto(picture.displayAspect(), frame.width, frame.height, frame.sampleAspect,
                             stepX, stepY);
    placement.fillsFrame = placement.area == Placement{0, 0, frame.width, frame.height};
    // The scaler cannot turn, so the picture is scaled while still lying as stored.
    const bool transpose = picture.orientation.transpose;
    placement.scaledWidth = transpose ? placement.area.height : placement.area.width;
    placement.scaledHeight = transpose ? placement.area.width : placement.area.height;
    return placement;
}

}  // namespace asapi
