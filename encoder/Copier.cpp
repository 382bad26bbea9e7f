/*
 * Carries out the copy run as a fixed sequence of stages. prepare looks at every input, refuses an
 * output that is also an input, and has checkCopy judge the clips against the output container. It
 * also picks one time base for the whole output timeline. setUpOutput builds the output streams
 * from the first input's streams and writes the header. copyClip then reopens each input in turn
 * and streams its packets, through writeCut when that clip is trimmed. finish adds chapters and
 * the trailer. Each stream of each clip is shifted onto the shared timeline by an offset taken
 * from its first packet.
 */
#include "encoder/Copier.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "encoder/Chapters.h"
#include "encoder/Formats.h"
#include "encoder/MadeFile.h"
#include "encoder/ParameterSets.h"
#include "encoder/Stop.h"

namespace asapi {

namespace {

// std::filesystem::equivalent with an error code gives false when it fails, for example when the
// output does not exist yet, so a new output is never taken for an input.
bool sameFile(const std::string &a, const std::string &b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error);
}

// The output's extension in lower case, so "Out.MKV" gives ".mkv"; a path with no extension falls
// back to the container name.
std::string extensionShown(const std::string &path, const std::string &container) {
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext.empty() ? container : ext;
}

// The input's own codec tag where the output knows it for the same codec (an MP4's "hvc1" stays
// "hvc1"), else none, for the muxer to choose.
uint32_t tagFor(const AVOutputFormat *container, const AVCodecParameters *par) {
    // The input's tag is kept when it is zero, when the container has no tag table, when the table
    // maps that tag to the same codec, or when the table has no tag for the codec at all. Zero is
    // returned only when the container knows the codec under some other tag.
    unsigned int known = 0;
    const AVCodecTag *const *tags = container->codec_tag;
    if (!par->codec_tag || !tags || av_codec_get_id(tags, par->codec_tag) == par->codec_id ||
        !av_codec_get_tag2(tags, par->codec_id, &known))
        return par->codec_tag;
    return 0;
}

// The stream's own side data (a display matrix that turns the pictures, above all) goes along.
Status copySideData(const AVStream *from, AVStream *to) {
    // Every side data entry gets a fresh buffer of its own type and size on the output stream, and
    // its bytes are copied over.
    for (int i = 0; i < from->nb_side_data; ++i) {
        const AVPacketSideData &side = from->side_data[i];
        uint8_t *data = av_stream_new_side_data(to, side.type, side.size);
        if (!data)
            return Failure{"out of memory"};
        std::memcpy(data, side.data, side.size);
    }
    return {};
}

}  // namespace

Copier::Copier(const EncodeOptions &options,
               ProgressPrinter &progress,
               InputOpener look,
               InputOpener forPackets)
    : m_options(options),
      m_progress(progress),
      m_look(std::move(look)),
      m_forPackets(std::move(forPackets)) {}

// The stages run in order, and each one runs only if all before it succeeded. The first forced
// report prints a progress line before any packet is written. Any failure ends in discard, so no
// partial output is left behind.
Status Copier::run() {
    Status status = prepare();
    if (status)
        status = setUpOutput();
    if (status)
        status = reportProgress(true);
    for (size_t i = 0; status && i < m_sources.size(); ++i)
        status = copyClip(i);
    if (status)
        status = finish();
    if (!status)
        discard();
    return status;
}

// Inputs are looked at one by one, and the stop flag is tested between them. The first failure
// ends prepare before anything is written.
Status Copier::prepare() {
    for (const std::string &path : m_options.inputs) {
        // A long list takes a while to look at; a stop need not wait for it.
        if (g_stopRequested)
            return Failure{"stopped by a signal before writing '" + m_options.output + "'"};
        if (sameFile(path, m_options.output))
            return Failure{"the output '" + m_options.output + "' is also an input"};
        auto input = m_look(path);
        if (!input)
            return Failure{input.error()};
        auto source = lookAtForCopy(input.value());
        if (!source)
            return Failure{source.error()};
        m_sources.push_back(std::move(source.value()));
        m_titles.push_back(input->info().sourceName);
        // Trims line up with inputs by index, and inputs past the end of the trim list are not
        // cut. For example, three inputs with one trim leave the second and third whole.
        const Trim trim = m_sources.size() <= m_options.trims.size()
                              ? m_options.trims[m_sources.size() - 1]
                              : Trim{};
        m_totalSeconds += trimmedEnds({input->info().durationSeconds, -1, 0}, trim).video;
        // Only the first input stays open, because setUpOutput copies its streams; every other
        // input is closed when its loop turn ends.
        if (!m_first)
            m_first.emplace(std::move(input.value()));
    }

    const std::string container = containerForPath(m_options.output);
    const AVOutputFormat *format = av_guess_format(container.c_str(), nullptr, nullptr);
    if (!format)
        return Failure{"cannot make '" + m_options.output + "': this build of the FFmpeg " +
                       "libraries has no " + container + " muxer"};
    std::vector<CopyClipFacts> clips;
    for (const CopySource &source : m_sources)
        clips.push_back(source.facts);
    const CopyTarget target{container, extensionShown(m_options.output, container),
                            [format](AVCodecID codec) { return containerCarries(format, codec); }};
    auto plan = checkCopy(clips, target);
    if (!plan)
        return Failure{plan.error()};
    m_plan = plan.value();

    // The time bases come from the first clip's streams, in output order. writePacket later reads
    // m_inputBases by output stream position for every clip.
    std::vector<AVRational> bases;
    for (const CopyStreamFacts &stream : clips.front().streams)
        bases.push_back(stream.timeBase);
    m_timeBase = commonTimeBase(bases);
    m_timeline = CopyTimeline(bases.size());
    m_inputBases = bases;
    return {};
}

Status Copier::setUpOutput() {
    const std::string &path = m_options.output;
    const std::string failure = "cannot set up the output '" + path + "': ";
    AVFormatContext *muxer = nullptr;
    const std::string container = containerForPath(path);
    int err = avformat_alloc_output_context2(&muxer, nullptr, container.c_str(), nullptr);
    if (err < 0)
        return Failure{failure + err2str(err)};
    m_muxer.reset(muxer);
    // The muxer holds packets back only this long for a stream that has none yet (sound that
    // ends before the pictures): its queue, not the clips' length, bounds the memory.
    muxer->max_interleave_delta = AV_TIME_BASE;

    // Output stream s is made from the first clip's s-th chosen stream; copyClip maps every later
    // clip's packets onto the same positions.
    for (int index : m_sources.front().streams) {
        const AVStream *in = m_first->format()->streams[index];
        AVStream *out = avformat_new_stream(muxer, nullptr);
        if (!out)
            return Failure{failure + "out of memory"};
        if (err = avcodec_parameters_copy(out->codecpar, in->codecpar); err < 0)
            return Failure{failure + err2str(err)};
        out->codecpar->codec_tag = tagFor(muxer->oformat, in->codecpar);
        out->time_base = in->time_base;
        out->avg_frame_rate = in->avg_frame_rate;
        out->r_frame_rate = in->r_frame_rate;
        out->sample_aspect_ratio = in->sample_aspect_ratio;
        out->disposition = in->disposition;
        if (auto status = copySideData(in, out); !status)
            return Failure{failure + status.error()};
        if (err = av_dict_copy(&out->metadata, in->metadata, 0); err < 0)
            return Failure{failure + err2str(err)};
    }

    // Everything needed from the first input has been copied into the output streams, so it can be
    // closed here.
    m_first.reset();

    // Whether anything was at the path is tested before avio_open creates the file. discard passes
    // this on, so removeMadeFile knows whether this run made the file.
    const bool fresh = nothingAt(path);
    err = avio_open(&muxer->pb, path.c_str(), AVIO_FLAG_WRITE);
    if (err < 0)
        return Failure{"cannot create '" + path + "': " + err2str(err)};
    m_created = fresh;
    err = avformat_write_header(muxer, nullptr);
    if (err < 0)
        return Failure{"cannot write '" + path + "': " + err2str(err)};
    return {};
}

Status Copier::copyClip(size_t clip) {
    auto input = m_forPackets(m_options.inputs[clip]);
    if (!input)
        return Failure{input.error()};
    AVFormatContext *format = input->format();
    const std::vector<int> &streams = m_sources[clip].streams;
    // Maps an input stream index to its output position; streams that are not copied stay at -1,
    // and their packets are skipped below.
    std::vector<int> position(format->nb_streams, -1);
    for (size_t s = 0; s < streams.size(); ++s) {
        position[streams[s]] = static_cast<int>(s);
        // Reading is turned back on for the copied streams only.
        format->streams[streams[s]]->discard = AVDISCARD_DEFAULT;
    }
    const CopySource &source = m_sources[clip];
    const Trim trim = clip < m_options.trims.size() ? m_options.trims[clip] : Trim{};
    // Cut and waiting state belong to one clip, so they are cleared before every clip.
    m_cut.reset();
    m_waiting.clear();
    // With a cut, the clip's start on the timeline is not known until the cut keeps its first
    // packet, so startClip waits for writeCut. Without a cut, the clip starts at once, at its
    // origin rescaled to the timeline, or at 0 when it has none.
    if (trim.cuts()) {
        // The clip starts where its cut does, which its first packets tell.
        const bool pictures = std::any_of(streams.begin(), streams.end(), [&](int index) {
            return format->streams[index]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO;
        });
        m_cut = seekForCut(input.value(), trim, pictures);
    } else {
        startClip(source.hasOrigin ? av_rescale_q(source.origin, source.originBase, m_timeBase)
                                   : 0);
    }
    // Per-stream placement starts over for every clip, so each stream takes a fresh offset from
    // its first packet in this clip. Missing decoding times are rebuilt from each stream's
    // video_delay.
    m_placed.assign(streams.size(), false);
    m_offsets.assign(streams.size(), 0);
    m_missingDts.clear();
    for (int index : streams)
        m_missingDts.emplace_back(format->streams[index]->codecpar->video_delay);

    AVPacketUPtr packet = makeAVPacket();
    if (!packet)
        return Failure{"cannot read '" + input->info().path + "': out of memory"};
    while (true) {
        // Progress, with its stop test, runs before every packet read.
        if (auto status = reportProgress(false); !status)
            return status;
        ReadResult read = input->read(packet.get());
        // A cut file simply ends early: what came before is kept.
        if (read.status == ReadStatus::End) {
            // A cut that keeps nothing still has its place, where the clip before ends.
            if (m_cut && !m_cut->started())
                startClip(m_timeline.end());
            return {};
        }
        if (read.status == ReadStatus::Failed)
            return Failure{read.reason};
        // The packet is unreferenced after every turn, because the one packet is reused for the
        // whole clip.
        const int s = position[packet->stream_index];
        Status status;
        if (s >= 0 && m_cut)
            status = writeCut(clip, static_cast<size_t>(s), packet.get(),
                              format->streams[packet->stream_index]);
        else if (s >= 0)
            status = writePacket(clip, static_cast<size_t>(s), packet.get());
        av_packet_unref(packet.get());
        if (!status)
            return status;
    }
}

void Copier::startClip(int64_t origin) {
    m_timeline.startClip(origin);
    m_joints.push_back(m_timeline.clipStart());
}

Status Copier::writeCut(size_t clip, size_t stream, AVPacket *packet, const AVStream *from) {
    // The cut judges each packet by its kind, its key flag, its times and its time base; a
    // negative duration is passed on as 0.
    auto judge = [&](const AVPacket *p) {
        const bool video = from->codecpar->codec_type == AVMEDIA_TYPE_VIDEO;
        return m_cut->judge({video, (p->flags & AV_PKT_FLAG_KEY) != 0, p->pts, p->dts,
                             std::max<int64_t>(p->duration, 0), from->time_base});
    };
    // Read before judge, which may mark the cut as started, so that the packet which starts the
    // cut can be told apart below.
    const bool startedBefore = m_cut->started();
    switch (judge(packet)) {
        case CopyCut::Verdict::Drop:
            return {};
        case CopyCut::Verdict::Wait: {
            AVPacketUPtr held(av_packet_clone(packet));
            if (!held)
                return Failure{"cannot read '" + m_options.inputs[clip] + "': out of memory"};
            m_waiting.push_back({stream, from, std::move(held)});
            // Sound this far before a key frame that has not come yet would be left out anyway;
            // a stream whose key frames are never marked keeps the memory bounded so.
            constexpr size_t kMostWaiting = 4096;
            if (m_waiting.size() > kMostWaiting)
                m_waiting.pop_front();
            return {};
        }
        case CopyCut::Verdict::Keep:
            break;
    }
    // For the packet that starts the cut, the clip is placed at the cut's start, and this packet
    // is written first so its stream takes its offset. The held packets are then judged again, now
    // that the start is known. The queue is moved out and cleared first, so a held packet that is
    // told to wait again joins a new queue rather than the one being walked.
    if (!startedBefore) {
        startClip(av_rescale_q(m_cut->start(), m_cut->startBase(), m_timeBase));
        if (auto status = writePacket(clip, stream, packet); !status)
            return status;
        std::deque<Waiting> waiting = std::move(m_waiting);
        m_waiting.clear();
        for (Waiting &held : waiting)
            if (auto status = writeCut(clip, held.stream, held.packet.get(), held.from); !status)
                return status;
        return {};
    }
    return writePacket(clip, stream, packet);
}

Status Copier::writePacket(size_t clip, size_t stream, AVPacket *packet) {
    const std::string &path = m_options.inputs[clip];
    const AVRational inBase = m_inputBases[stream];
    // A packet with only a decoding time is shown at that time.
    int64_t pts = packet->pts;
    int64_t dts = packet->dts;
    if (pts == AV_NOPTS_VALUE && dts == AV_NOPTS_VALUE)
        return Failure{"cannot copy '" + path + "': a packet carries no time"};
    if (pts == AV_NOPTS_VALUE)
        pts = dts;
    pts = av_rescale_q(pts, inBase, m_timeBase);
    const int64_t duration =
        av_rescale_q(std::max<int64_t>(packet->duration, 0), inBase, m_timeBase);
    // When a frame carries no duration, one frame's length comes from the frame rate. For example,
    // 25/1 on a 1/1000 timeline gives 40. The length is never below 1, so the rebuilt decoding
    // times keep advancing.
    if (dts != AV_NOPTS_VALUE) {
        dts = av_rescale_q(dts, inBase, m_timeBase);
    } else {
        // Matroska gives its first pictures no decoding times.
        const AVRational rate = m_sources[clip].facts.streams[stream].frameRate;
        const int64_t frame =
            duration > 0 || rate.num <= 0 ? duration : av_rescale_q(1, av_inv_q(rate), m_timeBase);
        dts = m_missingDts[stream].next(pts, std::max<int64_t>(frame, 1));
    }

    // The first packet of each stream in a clip fixes that stream's offset. Every later packet of
    // the clip gets the same shift, so spacing within the clip is kept.
    const bool firstOfClip = !m_placed[stream];
    if (firstOfClip) {
        m_offsets[stream] = m_timeline.offsetFor(stream, dts, pts);
        m_placed[stream] = true;
    }
    pts += m_offsets[stream];
    dts += m_offsets[stream];
    // The timeline records the shifted decoding time and the showing end, pts plus duration. The
    // next clip's offsets are reckoned from what it has recorded.
    m_timeline.wrote(stream, dts, pts + duration);

    const AVStream *out = m_muxer->streams[stream];
    const bool video = out->codecpar->codec_type == AVMEDIA_TYPE_VIDEO;
    AVPacketUPtr withSetup;
    // The clip's parameter sets go in a new packet, in front of the first picture's data, and that
    // packet takes the original's properties. withSetup owns the new packet until this method
    // returns.
    if (video && firstOfClip && m_plan.setupInStream[clip]) {
        // This clip's own parameter sets, in front of its first key frame.
        const CopyStreamFacts &facts = m_sources[clip].facts.streams[stream];
        auto sets = parameterSetsForPackets(facts.codec, facts.setup);
        if (!sets)
            return Failure{"cannot copy '" + path + "': " + sets.error()};
        withSetup = makeAVPacket();
        const int size = static_cast<int>(sets->size()) + packet->size;
        if (!withSetup || av_new_packet(withSetup.get(), size) < 0 ||
            av_packet_copy_props(withSetup.get(), packet) < 0)
            return Failure{"cannot copy '" + path + "': out of memory"};
        std::memcpy(withSetup->data, sets->data(), sets->size());
        std::memcpy(withSetup->data + sets->size(), packet->data, packet->size);
        packet = withSetup.get();
    }

    // Times are rescaled to the output stream's time base as read after the header was written;
    // pos is -1 because the input's byte position means nothing in the output.
    packet->stream_index = static_cast<int>(stream);
    packet->pts = av_rescale_q(pts, m_timeBase, out->time_base);
    packet->dts = av_rescale_q(dts, m_timeBase, out->time_base);
    packet->duration = av_rescale_q(duration, m_timeBase, out->time_base);
    packet->pos = -1;
    if (video)
        ++m_pictures;
    if (int err = av_interleaved_write_frame(m_muxer.get(), packet); err < 0)
        return Failure{"cannot write '" + m_options.output + "': " + err2str(err)};
    return {};
}

Status Copier::finish() {
    AVFormatContext *muxer = m_muxer.get();
    const std::string failure = "cannot add the chapters to '" + m_options.output + "': ";
    // Chapters are added here only for containers whose support is AtTheEnd. Chapter ids count up
    // from 1, and starts and ends are in the timeline's time base.
    if (chapterSupport(muxer->oformat->name) == ChapterSupport::AtTheEnd) {
        const auto chapters = chaptersAt(m_titles, m_joints, m_timeline.end());
        auto *list = static_cast<AVChapter **>(
            av_realloc_array(muxer->chapters, chapters.size(), sizeof(AVChapter *)));
        if (!list)
            return Failure{failure + "out of memory"};
        muxer->chapters = list;
        for (const Chapter &chapter : chapters) {
            auto *added = static_cast<AVChapter *>(av_mallocz(sizeof(AVChapter)));
            if (!added)
                return Failure{failure + "out of memory"};
            added->id = muxer->nb_chapters + 1;
            added->time_base = m_timeBase;
            added->start = chapter.startFrame;
            added->end = chapter.endFrame;
            muxer->chapters[muxer->nb_chapters++] = added;
            if (int err = av_dict_set(&added->metadata, "title", chapter.title.c_str(), 0); err < 0)
                return Failure{failure + err2str(err)};
        }
    }
    // Closing can fail too, for example on buffered bytes that cannot be written, so both results
    // are checked.
    int err = av_write_trailer(muxer);
    if (err < 0)
        return Failure{"cannot write '" + m_options.output + "': " + err2str(err)};
    err = avio_closep(&muxer->pb);
    if (err < 0)
        return Failure{"cannot write '" + m_options.output + "': " + err2str(err)};
    return reportProgress(true);
}

Status Copier::reportProgress(bool force) {
    // The stop flag is tested on every call, even when no line is due, so a stop is noticed
    // between any two packets.
    if (g_stopRequested)
        return Failure{"stopped by a signal while writing '" + m_options.output + "'"};
    if (!force && !m_progress.due())
        return {};
    ProgressFigures figures;
    // The position is the timeline's end in seconds, never below 0. The output size is 0 until the
    // output file is open.
    figures.positionSeconds = std::max(0.0, m_timeline.end() * av_q2d(m_timeBase));
    figures.frames = m_pictures;
    figures.totalSeconds = m_totalSeconds;
    figures.outputBytes = m_muxer && m_muxer->pb ? avio_tell(m_muxer->pb) : 0;
    m_progress.print(figures);
    return {};
}

void Copier::discard() {
    // The muxer is released before the file is removed. m_created is then cleared, so a second
    // discard removes nothing.
    m_muxer.reset();
    removeMadeFile(m_options.output, m_created);
    m_created = false;
}

}  // namespace asapi
