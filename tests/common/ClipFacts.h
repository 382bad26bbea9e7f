// What probing finds in a usual clip of today, as plain values: 1920x1080 H.264 at 30 frames a
// second with stereo AAC at 48 kHz in MP4. Tests of the copy check change one value of it.
#pragma once

#include "tasks/CopyCheck.h"
#include "tasks/RowNote.h"

namespace clipfacts {

inline ProbeStream h264Video() {
    ProbeStream video;
    video.kind = ProbeStream::Kind::Video;
    video.order = "0";
    video.format = "AVC";
    video.formatProfile = "High@L4";
    video.width = "1920";
    video.height = "1080";
    video.pixelAspect = "1.000";
    video.colourSpace = "YUV";
    video.chroma = "4:2:0";
    video.bitDepth = "8";
    video.primaries = "BT.709";
    video.transfer = "BT.709";
    video.matrix = "BT.709";
    video.range = "Limited";
    video.scanType = "Progressive";
    video.frameRate = "30.000";
    video.frameRateMode = "CFR";
    video.frameRateNum = "30";
    video.frameRateDen = "1";
    return video;
}

inline ProbeStream aacAudio() {
    ProbeStream audio;
    audio.kind = ProbeStream::Kind::Audio;
    audio.order = "1";
    audio.format = "AAC";
    audio.formatFeatures = "LC";
    audio.samplingRate = "48000";
    audio.channels = "2";
    audio.channelLayout = "L R";
    return audio;
}

inline InputFacts usualFacts() {
    InputFacts facts;
    facts.readable = true;
    facts.hasPictures = true;
    facts.width = 1920;
    facts.height = 1080;
    facts.storedShape = 16.0 / 9;
    facts.frameRate = 30;
    facts.hasSound = true;
    facts.sampleRate = 48000;
    facts.container = "MPEG-4";
    facts.containerProfile = "Base Media";
    facts.fileSize = 1000000;
    facts.streams = {h264Video(), aacAudio()};
    return facts;
}

inline CopyClip usualClip(const QString &file) {
    return {file, usualFacts()};
}

}  // namespace clipfacts
