// The copy run (-ovc copy -oac copy): the inputs' packets, as they are, into one output, each
// clip where the one before ends. Checked whole before the output is opened; streamed packet by
// packet, so that memory stays flat however long the clips.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "encoder/Av.h"
#include "encoder/CopyCheck.h"
#include "encoder/CopyCut.h"
#include "encoder/CopySource.h"
#include "encoder/CopyTimeline.h"
#include "encoder/Expected.h"
#include "encoder/Input.h"
#include "encoder/Options.h"
#include "encoder/Progress.h"

namespace asapi {

class Copier {
public:
    // `look` opens an input for its first look, `forPackets` again for its copy.
    Copier(const EncodeOptions &options,
           ProgressPrinter &progress,
           InputOpener look = openInputFile,
           InputOpener forPackets = openInputForPackets);

    // Writes the whole output, or leaves no output file behind.
    Status run();

private:
    Status prepare();
    Status setUpOutput();
    Status copyClip(size_t clip);
    // With a cut: writes the packet as the cut judges it, with the ones that waited for the
    // clip's start once it is known.
    Status writeCut(size_t clip, size_t stream, AVPacket *packet, const AVStream *from);
    void startClip(int64_t origin);
    Status writePacket(size_t clip, size_t stream, AVPacket *packet);
    Status finish();
    Status reportProgress(bool force);
    void discard();

    const EncodeOptions &m_options;
    ProgressPrinter &m_progress;
    InputOpener m_look;
    InputOpener m_forPackets;
    std::vector<CopySource> m_sources;
    // The first input as its first look opened it: the output's streams are made from its.
    std::optional<InputFile> m_first;
    std::vector<std::string> m_titles;
    CopyPlan m_plan;
    double m_totalSeconds = 0;

    AVRational m_timeBase{1, 1};  // of the timeline
    CopyTimeline m_timeline{0};
    // This clip's offset onto the output's timeline per stream, once its first packet came.
    std::vector<bool> m_placed;
    std::vector<int64_t> m_offsets;
    std::vector<MissingDecodingTimes> m_missingDts;
    std::vector<AVRational> m_inputBases;
    std::vector<int64_t> m_joints;
    // The clip being copied: its cut, and the packets that wait for where the cut starts.
    std::optional<CopyCut> m_cut;
    struct Waiting {
        size_t stream;
        const AVStream *from;
        AVPacketUPtr packet;
    };
    std::deque<Waiting> m_waiting;
    int64_t m_pictures = 0;

    AVOutputFormatContextUPtr m_muxer;
    // Whether the run made the output file itself, and may remove it on a failure.
    bool m_created = false;
};

}  // namespace asapi
