/*
 * Measures the loudness of an input's sound in one extra pass before any output is written. It
 * opens the sound decoder, wraps it in a DecodingLoop and moves the read position to the trim's
 * start. It then reads every packet and hands the sound packets to the loop, whose frames go to a
 * SoundMeasure built for the output's channel layout. Frames that lie wholly outside the trim are
 * dropped by their stamps. A last decode with no packet drains the decoder before the result is
 * taken, and a stop signal is checked before each read.
 */
#include "encoder/FirstLook.h"

#include "encoder/DecodingLoop.h"
#include "encoder/LoudnessMeter.h"
#include "encoder/Stop.h"

namespace asapi {

Expected<Loudness> measureAtFirstLook(InputFile &input,
                                      const AVChannelLayout &outputLayout,
                                      const Trim &trim) {
    const std::string &path = input.info().path;
    if (auto status = input.openSoundDecoder(); !status)
        return Failure{status.error()};
    // An input without a sound stream gets no decoder, so its loudness is the default one.
    if (!input.audioDecoder())
        return Loudness{};
    auto sound = DecodingLoop::create(input, input.audioDecoder());
    if (!sound)
        return Failure{sound.error()};
    const std::string failure = "cannot measure the loudness of '" + path + "': ";
    auto measure = SoundMeasure::create(outputLayout);
    if (!measure)
        return Failure{failure + measure.error()};
    // Reading starts from the cut; a start of zero or less only clears the packets read ahead.
    input.cutAt(trim.start);
    const AVRational timeBase = input.format()->streams[input.audioIndex()]->time_base;
    const DecodingLoop::FrameReady toMeasure = [&](AVFrame *decoded) -> Status {
        // A frame without a stamp is measured whole, since there is no time to judge it by; its
        // time counts from the input's start, which takes the cut in.
        if (trim.cuts() && decoded->best_effort_timestamp != AV_NOPTS_VALUE) {
            const double time =
                decoded->best_effort_timestamp * av_q2d(timeBase) - input.startSeconds();
            const double length = decoded->nb_samples / double(decoded->sample_rate);
            // E.g. a 1024-sample frame at 48000 Hz lasts about 0.021 s: starting at -0.03 s it
            // ends before zero and is dropped, at -0.01 s it overlaps and is measured whole; with
            // a 5 s length a frame at 5.0 s is dropped.
            if (time + length <= 0 || (trim.length && time >= *trim.lengthSeconds()))
                return {};
        }
        if (auto status = measure->add(decoded); !status)
            return Failure{failure + status.error()};
        return {};
    };
    AVPacketUPtr packet = makeAVPacket();
    if (!packet)
        return Failure{"cannot read '" + path + "': out of memory"};
    while (true) {
        if (g_stopRequested)
            return Failure{"stopped by a signal while measuring the loudness of '" + path + "'"};
        ReadResult read = input.read(packet.get());
        if (read.status == ReadStatus::End)
            break;
        if (read.status == ReadStatus::Failed)
            return Failure{read.reason};
        Status status;
        if (packet->stream_index == input.audioIndex())
            status = sound->decode(packet.get(), toMeasure);
        // Released before the status is checked, so the packet is empty whether the loop goes on
        // or returns.
        av_packet_unref(packet.get());
        if (!status)
            return Failure{status.error()};
    }
    // A null packet makes the decoder give out the frames that it still holds.
    if (auto status = sound->decode(nullptr, toMeasure); !status)
        return Failure{status.error()};
    return measure->result();
}

}  // namespace asapi
