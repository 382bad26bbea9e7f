/*
 * Compares every clip's streams, property by property, with the same-index stream of the first
 * clip, and turns the first difference into a message. checkCopy drives it. It holds the first
 * clip's codecs against the target. Then, for each clip, it builds a Comparison whose check
 * records only the first mismatch and runs the shared codec checks, then comparePictures or
 * compareSound, then the time base. The set-up bytes and the key-frame start come last. The text
 * helpers only format the two sides of a check; equality is decided on the raw or normalised
 * values.
 */
#include "encoder/CopyCheck.h"

#include "encoder/ParameterSets.h"

#include <cstdio>

namespace asapi {

namespace {

std::string rationalText(AVRational value) {
    return std::to_string(value.num) + "/" + std::to_string(value.den);
}

// A whole-number rate shows as its numerator and any other with three decimals, so 30000/1001
// gives "29.970"; a zero denominator reads "unknown".
std::string rateText(AVRational rate) {
    if (rate.den == 0)
        return "unknown";
    if (rate.den == 1)
        return std::to_string(rate.num);
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", av_q2d(rate));
    return text;
}

// Non-positive parts, as in the 0/1 that marks an unknown aspect, show as 1:1, in line with
// squareWhenUnknown, so the text matches what was compared.
std::string aspectText(AVRational aspect) {
    if (aspect.num <= 0 || aspect.den <= 0)
        return "1:1";
    return std::to_string(aspect.num) + ":" + std::to_string(aspect.den);
}

AVRational squareWhenUnknown(AVRational aspect) {
    return aspect.num <= 0 || aspect.den <= 0 ? AVRational{1, 1} : aspect;
}

// Falls back to the number when libav has no name for the value.
std::string nameOr(const char *name, int value) {
    return name ? name : std::to_string(value);
}

std::string profileText(AVCodecID codec, int profile) {
    if (profile == FF_PROFILE_UNKNOWN)
        return "unknown";
    return nameOr(avcodec_profile_name(codec, profile), profile);
}

// H.264 level 41 gives tenths 41 and so "4.1", and H.264 40 gives "4". HEVC 93 is not a multiple
// of 30 but is of 3, so tenths is 31 and the text "3.1"; HEVC 90 gives "3". Other codecs show the
// raw number.
std::string levelText(AVCodecID codec, int level) {
    if (level == FF_LEVEL_UNKNOWN)
        return "unknown";
    // H.264 counts levels in tenths, HEVC in thirtieths.
    const int per = codec == AV_CODEC_ID_H264 ? 10 : codec == AV_CODEC_ID_HEVC ? 30 : 1;
    if (per == 1 || level % per == 0 || (per == 30 && level % 3 != 0))
        return std::to_string(per == 1 ? level : level / per);
    const int tenths = per == 10 ? level : level / 3;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

// TT and TB both show the top field first, and BB and BT the bottom; the second letter does not
// change the text.
std::string fieldOrderText(AVFieldOrder order) {
    switch (order) {
        case AV_FIELD_PROGRESSIVE:
            return "progressive";
        case AV_FIELD_TT:
        case AV_FIELD_TB:
            return "top field first";
        case AV_FIELD_BB:
        case AV_FIELD_BT:
            return "bottom field first";
        default:
            return "unknown";
    }
}

std::string kindText(AVMediaType kind) {
    return kind == AVMEDIA_TYPE_VIDEO ? "video" : kind == AVMEDIA_TYPE_AUDIO ? "audio" : "other";
}

// Kinds in stream order, e.g. "video, audio", or "none" for a clip with no copied streams.
std::string streamsText(const std::vector<CopyStreamFacts> &streams) {
    std::string text;
    for (const CopyStreamFacts &stream : streams)
        text += (text.empty() ? "" : ", ") + kindText(stream.kind);
    return text.empty() ? "none" : text;
}

// Equal only when av_cmp_q reports no difference and both or neither have a zero denominator. It
// is declared ahead of Comparison so that check's == finds it when T is AVRational.
bool operator==(AVRational a, AVRational b) {
    return av_cmp_q(a, b) == 0 && (a.den == 0) == (b.den == 0);
}

// "<this> against <first> of <first clip>", led by the property where the values alone do not
// say it.
struct Comparison {
    // Refers to the first clip's name, which must outlive the Comparison.
    const std::string &firstName;
    // Empty until a check fails. Once set, no later check changes it, so the message names the
    // earliest property checked.
    std::string differs;

    template <typename T>
    void check(const std::string &property,
               const T &mine,
               const T &first,
               const std::string &a,
               const std::string &b) {
        // With property "pixel format", a "yuv420p10le", b "yuv420p" and first clip "a.mp4" this
        // gives "pixel format yuv420p10le against yuv420p of a.mp4". An empty property drops the
        // leading word.
        if (differs.empty() && !(mine == first))
            differs =
                (property.empty() ? "" : property + " ") + a + " against " + b + " of " + firstName;
    }
};

// The order of the checks decides which property is reported when several differ. Width and height
// go as one pair, so the size shows as WxH.
void comparePictures(Comparison &c, const CopyStreamFacts &mine, const CopyStreamFacts &first) {
    c.check("", std::make_pair(mine.width, mine.height), std::make_pair(first.width, first.height),
            std::to_string(mine.width) + "x" + std::to_string(mine.height),
            std::to_string(first.width) + "x" + std::to_string(first.height));
    // Unknown aspects compare as square, so 0/1 against 1/1 passes.
    c.check("sample aspect", squareWhenUnknown(mine.sampleAspect),
            squareWhenUnknown(first.sampleAspect), aspectText(mine.sampleAspect),
            aspectText(first.sampleAspect));
    c.check("pixel format", mine.pixelFormat, first.pixelFormat,
            nameOr(av_get_pix_fmt_name(mine.pixelFormat), mine.pixelFormat),
            nameOr(av_get_pix_fmt_name(first.pixelFormat), first.pixelFormat));
    c.check("colour primaries", mine.primaries, first.primaries,
            nameOr(av_color_primaries_name(mine.primaries), mine.primaries),
            nameOr(av_color_primaries_name(first.primaries), first.primaries));
    c.check("transfer", mine.transfer, first.transfer,
            nameOr(av_color_transfer_name(mine.transfer), mine.transfer),
            nameOr(av_color_transfer_name(first.transfer), first.transfer));
    c.check("matrix", mine.matrix, first.matrix,
            nameOr(av_color_space_name(mine.matrix), mine.matrix),
            nameOr(av_color_space_name(first.matrix), first.matrix));
    // Pictures that do not say their range are shown as limited-range ones.
    const auto range = [](AVColorRange r) {
        return r == AVCOL_RANGE_UNSPECIFIED ? AVCOL_RANGE_MPEG : r;
    };
    // The range is normalised before comparing, so unspecified against limited passes; the name
    // shown is that of the normalised value.
    c.check("colour range", range(mine.range), range(first.range),
            nameOr(av_color_range_name(range(mine.range)), mine.range),
            nameOr(av_color_range_name(range(first.range)), first.range));
    c.check("field order", mine.fieldOrder, first.fieldOrder, fieldOrderText(mine.fieldOrder),
            fieldOrderText(first.fieldOrder));
    c.check("frame rate", mine.frameRate, first.frameRate, rateText(mine.frameRate),
            rateText(first.frameRate));
}

// The sample rate leads without a property word since its text ends in Hz; the layouts are
// compared as text.
void compareSound(Comparison &c, const CopyStreamFacts &mine, const CopyStreamFacts &first) {
    c.check("", mine.sampleRate, first.sampleRate, std::to_string(mine.sampleRate) + " Hz",
            std::to_string(first.sampleRate) + " Hz");
    c.check("channels", mine.channels, first.channels, std::to_string(mine.channels),
            std::to_string(first.channels));
    c.check("channel layout", mine.layout, first.layout, mine.layout, first.layout);
}

// Only these two codecs take the parameter-set path below.
bool carriesParameterSets(AVCodecID codec) {
    return codec == AV_CODEC_ID_H264 || codec == AV_CODEC_ID_HEVC;
}

// Whether a clip's own parameter sets can go in front of its first key frame instead: pictures
// whose packets frame their units as the first clip's do, into a container that reads them from
// the stream.
bool setupCanGoInStream(const CopyStreamFacts &mine,
                        const CopyStreamFacts &first,
                        const std::string &container) {
    // Only Matroska output, and only video of the codecs above, may carry changed set-up in the
    // stream.
    if (container != "matroska" || mine.kind != AVMEDIA_TYPE_VIDEO ||
        !carriesParameterSets(mine.codec))
        return false;
    // Both NAL length sizes must be known and equal, so that both clips' packets frame their units
    // alike in one stream. The clip's own set-up must also yield parameter sets for its packets.
    auto mineSize = nalLengthSize(mine.codec, mine.setup);
    auto firstSize = nalLengthSize(first.codec, first.setup);
    return mineSize && firstSize && mineSize.value() == firstSize.value() &&
           parameterSetsForPackets(mine.codec, mine.setup).ok();
}

}  // namespace

// Well-known codecs get fixed labels, and MPEG-1 and MPEG-2 video share one. The rest fall back to
// the libav descriptor.
std::string codecLabel(AVCodecID codec) {
    switch (codec) {
        case AV_CODEC_ID_H264:
            return "AVC";
        case AV_CODEC_ID_HEVC:
            return "HEVC";
        case AV_CODEC_ID_MPEG4:
            return "MPEG-4 Visual";
        case AV_CODEC_ID_MPEG1VIDEO:
        case AV_CODEC_ID_MPEG2VIDEO:
            return "MPEG Video";
        case AV_CODEC_ID_AAC:
            return "AAC";
        case AV_CODEC_ID_MP2:
            return "MPEG Audio Layer 2";
        case AV_CODEC_ID_MP3:
            return "MPEG Audio Layer 3";
        case AV_CODEC_ID_AC3:
            return "AC-3";
        case AV_CODEC_ID_EAC3:
            return "E-AC-3";
        default:
            break;
    }
    const AVCodecDescriptor *descriptor = avcodec_descriptor_get(codec);
    if (!descriptor)
        return "unknown";
    // Lossless audio codecs whose descriptor name starts with "pcm_" all read "PCM", so the sample
    // format does not show.
    if (descriptor->props & AV_CODEC_PROP_LOSSLESS && codec >= AV_CODEC_ID_FIRST_AUDIO &&
        std::string(descriptor->name).rfind("pcm_", 0) == 0)
        return "PCM";
    // Otherwise the descriptor's name in capitals, so "vp9" becomes "VP9".
    std::string name = descriptor->name;
    for (char &c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

Expected<CopyPlan> checkCopy(const std::vector<CopyClipFacts> &clips, const CopyTarget &target) {
    CopyPlan plan;
    // No clips gives an empty plan with no per-clip entries.
    if (clips.empty())
        return plan;
    const CopyClipFacts &first = clips.front();
    // Only the first clip's codecs are held against the target. Each other clip must match them
    // stream by stream below, so this covers them all.
    for (const CopyStreamFacts &stream : first.streams)
        if (!target.holds(stream.codec))
            return Failure{first.name + ": a " + target.shown + " file cannot hold " +
                           codecLabel(stream.codec) + " " + kindText(stream.kind)};

    // The first clip is also checked against itself. That passes every comparison and adds false
    // to setupInStream, leaving only its key-frame start able to fail.
    for (const CopyClipFacts &clip : clips) {
        Comparison c{first.name, {}};
        const auto kinds = [](const CopyClipFacts &facts) {
            std::vector<AVMediaType> list;
            for (const CopyStreamFacts &stream : facts.streams)
                list.push_back(stream.kind);
            return list;
        };
        // Equal kind lists imply equal stream counts, so first.streams[s] below stays in range.
        // When the lists differ, the stream loop does not run at all.
        c.check("streams", kinds(clip), kinds(first), streamsText(clip.streams),
                streamsText(first.streams));
        bool setupInStream = false;
        for (size_t s = 0; s < clip.streams.size() && c.differs.empty(); ++s) {
            const CopyStreamFacts &mine = clip.streams[s];
            const CopyStreamFacts &theirs = first.streams[s];
            const bool video = mine.kind == AVMEDIA_TYPE_VIDEO;
            c.check(video ? "codec" : "audio codec", mine.codec, theirs.codec,
                    codecLabel(mine.codec), codecLabel(theirs.codec));
            c.check("profile", mine.profile, theirs.profile, profileText(mine.codec, mine.profile),
                    profileText(theirs.codec, theirs.profile));
            c.check("level", mine.level, theirs.level, levelText(mine.codec, mine.level),
                    levelText(theirs.codec, theirs.level));
            if (video)
                comparePictures(c, mine, theirs);
            else
                compareSound(c, mine, theirs);
            c.check("time base", mine.timeBase, theirs.timeBase, rationalText(mine.timeBase),
                    rationalText(theirs.timeBase));
            // Set-up bytes are looked at only when everything else matched, so a clip reaching
            // here differs in set-up alone.
            if (c.differs.empty() && mine.setup != theirs.setup) {
                if (setupCanGoInStream(mine, theirs, target.container))
                    setupInStream = true;
                else
                    c.differs = "codec set-up data differs from " + first.name +
                                "'s; only MKV carries it in the stream";
            }
        }
        // Checked after the streams, so a stream difference is reported first.
        if (c.differs.empty() && !clip.startsWithKeyFrame)
            c.differs = "its first picture is no key frame";
        if (!c.differs.empty())
            return Failure{clip.name + ": " + c.differs};
        // One entry per clip, in clip order; it is pushed only for clips that passed.
        plan.setupInStream.push_back(setupInStream);
    }
    return plan;
}

}  // namespace asapi
