#!/bin/bash
# Test inputs for the encoder: small, of different containers, sizes, frame rates and sample
# rates, made once per test run from ffmpeg's generated sources.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
out=$1
mkdir -p "$out"
source "$here/../common/media.sh"
cd "$out"

# H.264 + AAC at 48 kHz, MPEG-4 + mono PCM at 22.05 kHz with an odd length, MPEG-2 + MP2 at
# 44.1 kHz.
three_formats "320x240 3 48000" "240x180 2.5 22050" "352x288 2 44100"
# WMV2 + WMA in ASF, 15 fps, 32 kHz.
ff -f lavfi -i testsrc=size=176x144:rate=15:duration=2 \
   -f lavfi -i sine=frequency=660:sample_rate=32000:duration=2 \
   -c:v wmv2 -c:a wmav2 wmv2_wma.wmv
# Pictures without sound: MJPEG in AVI, 20 fps.
ff -f lavfi -i testsrc=size=160x120:rate=20:duration=2 -c:v mjpeg -q:v 5 video_only.avi
# Sound without pictures: MP3, 22.05 kHz.
ff -f lavfi -i sine=frequency=880:sample_rate=22050:duration=2 -c:a libmp3lame audio_only.mp3
# 20 s at 25 fps, for exact frame counts.
ff -f lavfi -i testsrc=size=160x120:rate=25:duration=20 \
   -f lavfi -i sine=frequency=440:sample_rate=44100:duration=20 \
   -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac -shortest long_25fps.mp4
# An AVI whose index holds empty chunks where frames were left out (10 fps, every third kept):
# the muxer writes an empty chunk for each missing frame.
ff -f lavfi -i testsrc=size=160x120:rate=10:duration=3 -vf "select=not(mod(n\,3))" \
   -fps_mode passthrough -c:v mpeg4 -q:v 3 empty_chunks.avi
# A light picture with a white mark in its stored top-left corner, filmed as phones store it:
# lying, with a display matrix that turns it as shown (the matrix's a b c d).
ff -f lavfi -i "color=c=0x808080:size=1920x1080:rate=10:duration=1,drawbox=x=0:y=0:w=240:h=240:color=white:t=fill" \
   -f lavfi -i sine=frequency=440:sample_rate=44100:duration=1 \
   -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac -shortest marked.mp4
while read -r name a b c d; do
    cp marked.mp4 "$name.mp4"
    python3 "$here/../common/set_matrix.py" "$name.mp4" "$a" "$b" "$c" "$d"
done <<'TURNS'
turned_90 0 1 -1 0
turned_180 -1 0 0 -1
turned_270 0 -1 1 0
mirrored -1 0 0 1
TURNS
# Light pictures of four shapes, the last an anamorphic PAL DV frame shown at 16:9.
shape() {  # name size, then output options
    local name=$1 size=$2
    shift 2
    ff -f lavfi -i "color=c=0x808080:size=$size:rate=25:duration=1" \
       -f lavfi -i sine=frequency=440:sample_rate=48000:duration=1 -shortest "$@" "$name"
}
shape wide.mp4 320x180 -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac
shape square.mp4 320x240 -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac
shape portrait.mp4 180x320 -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac
shape dv_wide.avi 720x576 -c:v dvvideo -pix_fmt yuv420p -aspect 16:9 -c:a pcm_s16le -ac 2
# A tone from the first sample to the last, three times, for the joints.
for i in 0 1 2; do
    ff -f lavfi -i testsrc=size=160x120:rate=30:duration=2 \
       -f lavfi -i sine=frequency=440:sample_rate=44100:duration=2 \
       -c:v mpeg4 -c:a pcm_s16le -shortest "tone_$i.mov"
done
# Bright colours of one shade each with a steady tone, for fades at the joints: two of 2 s at
# 30 fps as a conversion gets them, and a wide one of 3 s at 25 fps with H.264 and AAC, for one
# pass over sources of different sizes and rates.
bright() {  # name colour size rate seconds sample_rate, then output options
    local name=$1 colour=$2 size=$3 rate=$4 seconds=$5 srate=$6
    shift 6
    ff -f lavfi -i "color=c=$colour:size=$size:rate=$rate:duration=$seconds" \
       -f lavfi -i "sine=frequency=440:sample_rate=$srate:duration=$seconds" -shortest "$@" "$name"
}
bright bright_0.mov 0xE0B040 160x120 30 2 44100 -c:v mpeg4 -q:v 2 -c:a pcm_s16le
bright bright_1.mov 0x40B0E0 160x120 30 2 44100 -c:v mpeg4 -q:v 2 -c:a pcm_s16le
bright bright_wide.mp4 0x60E060 320x180 25 3 48000 -c:v libx264 -preset ultrafast \
    -pix_fmt yuv420p -c:a aac
# A flash and a beep at the same instant, 1 s in, for sound in step with the pictures.
ff -f lavfi -i "color=c=black:size=160x120:rate=30:duration=2,drawbox=w=iw:h=ih:color=white:t=fill:enable='gte(t,1)'" \
   -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=2,volume=volume=0:enable='lt(t,1)'" \
   -c:v mpeg4 -q:v 2 -c:a pcm_s16le -shortest flash.mov
# A minute at a tiny size: a conversion long enough for the encoder to print several
# positions before it ends.
ff -f lavfi -i testsrc=size=64x48:rate=30:duration=60 \
   -f lavfi -i sine=frequency=440:sample_rate=22050:duration=60 \
   -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac -b:a 32k -shortest one_minute.mp4
# Containers that say 1:1 over pictures whose codec headers give another sample aspect: H.263
# at QCIF and CIF in 3GP (12:11 in the pictures), and MPEG-4 of 16:11 given a 4:3 display aspect
# (1:1) by its MP4.
ff -f lavfi -i testsrc=size=176x144:rate=15:duration=1 -c:v h263 h263_qcif.3gp
ff -f lavfi -i testsrc=size=352x288:rate=15:duration=1 -c:v h263 h263_cif.3gp
ff -f lavfi -i testsrc=size=320x240:rate=25:duration=1 -vf setsar=16/11 -c:v mpeg4 mpeg4_sar.mp4
ff -i mpeg4_sar.mp4 -c copy -aspect 4:3 mpeg4_sar_square_box.mp4
rm mpeg4_sar.mp4
# Tones recorded 12 dB apart (peaks at -6 and -18 dBFS), and a quiet tone with loud clicks, whose
# peaks leave it little room: for even loudness.
tone_clip() {  # name, then the sound's lavfi source
    ff -f lavfi -i testsrc=size=160x120:rate=30:duration=2 -f lavfi -i "$2" \
       -c:v mpeg4 -c:a pcm_s16le -shortest "$1"
}
tone_clip loud_tone.mov "sine=frequency=440:sample_rate=48000:duration=2,volume=12dB"
tone_clip quiet_tone.mov "sine=frequency=440:sample_rate=48000:duration=2"
tone_clip clicks.mov \
    "aevalsrc=exprs=0.03*sin(2*PI*440*t)+if(lt(mod(t\,0.5)\,0.004)\,0.9*sin(2*PI*1000*t)\,0):s=48000:d=2"
# Phone clips come at irregular times: a minute of pictures at 21 to 36 a second in stretches of
# 10 s, each picked at random from a 60 fps grid and stamped up to 4 ms early or late, muxed as
# variable rate. A white flash from the grid's frame at every tenth second (always kept) and a beep
# from the same instant in the sound; a grey, silent clip of 2 s goes before it.
ff -f lavfi -i "color=c=0x404040:size=160x120:rate=60:duration=61,drawbox=w=iw:h=ih:color=white:t=fill:enable='lt(mod(n\,600)\,12)',select='eq(mod(n\,600)\,0)+lt(random(0)\,if(lt(mod(t\,20)\,10)\,0.6\,0.35))',settb=1/90000,setpts='PTS+floor((random(0)-0.5)*720)'" \
   -f lavfi -i "aevalsrc=exprs='if(lt(mod(t\,10)\,0.2)\,0.5*sin(2*PI*1000*t)\,0)':s=48000:d=61" \
   -c:v libx264 -preset ultrafast -pix_fmt yuv420p -fps_mode vfr -enc_time_base -1 \
   -video_track_timescale 90000 -c:a aac flashes_vfr.mp4
ff -f lavfi -i color=c=0x404040:size=160x120:rate=25:duration=2 \
   -f lavfi -i anullsrc=r=48000:cl=mono -t 2 \
   -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac -shortest grey_silent.mp4
# Colour bars in 8 bits and in 10 bits (H.264, HEVC, VP9) where the local ffmpeg has the encoder;
# the tests skip a missing one.
encoders=$(ffmpeg -hide_banner -encoders 2>/dev/null)
has_encoder() { grep -q " $1 " <<<"$encoders"; }
bars() {  # name, then output options
    local name=$1
    shift
    ff -f lavfi -i smptebars=size=320x240:rate=25:duration=1 \
       -f lavfi -i sine=frequency=440:sample_rate=48000:duration=1 -shortest "$@" "$name"
}
bars bars_8bit.mp4 -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac
if has_encoder libx264; then
    bars bars_h264_10bit.mp4 -c:v libx264 -preset ultrafast -pix_fmt yuv420p10le -c:a aac
fi
if has_encoder libx265; then
    bars bars_hevc_10bit.mp4 -c:v libx265 -preset ultrafast -pix_fmt yuv420p10le \
        -x265-params log-level=error -c:a aac
fi
if has_encoder libvpx-vp9; then
    bars bars_vp9_10bit.webm -c:v libvpx-vp9 -deadline realtime -cpu-used 8 \
        -pix_fmt yuv420p10le -c:a libopus
fi
# Clips that a copy joins as they are: 160x120 at 25 fps, H.264 (High, level 2.1, B-pictures,
# a key frame every 12) and mono AAC at 48 kHz, of three lengths and three pictures. FFmpeg's MP4 and
# MOV hide the AAC priming behind an edit list. copy_clip NAME PICTURES SECONDS, then options
# that override the usual ones.
copy_clip() {
    local name=$1 pictures=$2 seconds=$3 size=160x120 rate=25 srate=48000
    shift 3
    while [[ $# -gt 0 && $1 == *=* && $1 != -* ]]; do local "$1"; shift; done
    ff -f lavfi -i "$pictures=size=$size:rate=$rate:duration=$seconds" \
       -f lavfi -i "sine=frequency=440:sample_rate=$srate:duration=$seconds" \
       -c:v libx264 -preset veryfast -g 12 -pix_fmt yuv420p -level 2.1 -c:a aac -b:a 64k "$@" \
       "$name"
}
copy_set() {  # extension, then options
    local ext=$1
    shift
    copy_clip "copy_0.$ext" testsrc2 1 "$@"
    copy_clip "copy_1.$ext" testsrc 1.2 "$@"
    copy_clip "copy_2.$ext" smptebars 0.8 "$@"
}
copy_set mp4
copy_set mov
copy_set mkv
copy_set ts
if has_encoder libvpx-vp9 && has_encoder libopus; then
    copy_set webm -c:v libvpx-vp9 -deadline realtime -cpu-used 8 -c:a libopus
fi
# Sound that ends half a second before the pictures.
ff -f lavfi -i testsrc=size=160x120:rate=25:duration=1 \
   -f lavfi -i sine=frequency=880:sample_rate=48000:duration=0.5 \
   -c:v libx264 -preset veryfast -g 12 -pix_fmt yuv420p -level 2.1 -c:a aac -b:a 64k \
   copy_short_sound.mp4
# Each differs from copy_0.mp4 in one property.
copy_clip copy_size.mp4 testsrc 1 size=176x144
copy_clip copy_rate.mp4 testsrc 1 rate=30
copy_clip copy_codec.mp4 testsrc 1 -c:v mpeg4
copy_clip copy_profile.mp4 testsrc 1 -profile:v main
copy_clip copy_level.mp4 testsrc 1 -level 3.0
copy_clip copy_sar.mp4 testsrc 1 -vf setsar=4/3
copy_clip copy_primaries.mp4 testsrc 1 -color_primaries bt709
copy_clip copy_transfer.mp4 testsrc 1 -color_trc bt709
copy_clip copy_matrix.mp4 testsrc 1 -colorspace bt709
copy_clip copy_range.mp4 testsrc 1 -color_range pc
copy_clip copy_interlaced.mp4 testsrc 1 -flags +ildct+ilme
copy_clip copy_timebase.mp4 testsrc 1 -video_track_timescale 25000
copy_clip copy_setup.mp4 testsrc 1 -qp 20
copy_clip copy_setup.mkv testsrc 1 -qp 20
copy_clip copy_srate.mp4 testsrc 1 srate=44100
copy_clip copy_stereo.mp4 testsrc 1 -ac 2
copy_clip copy_mp3.mp4 testsrc 1 -c:a libmp3lame
copy_clip copy_order.mp4 testsrc 1 -map 1:a -map 0:v
copy_clip copy_silent.mp4 testsrc 1 -an
# HEVC in MKV, the second with other parameter sets (a constant quantiser).
if has_encoder libx265; then
    for variant in "copy_hevc_0.mkv log-level=error" "copy_hevc_setup.mkv log-level=error:qp=20"; do
        read -r name params <<<"$variant"
        ff -f lavfi -i testsrc2=size=160x120:rate=25:duration=1 \
           -f lavfi -i sine=sample_rate=48000:duration=1 -c:v libx265 -preset ultrafast \
           -x265-params "$params" -pix_fmt yuv420p -c:a aac -b:a 64k "$name"
    done
fi
# Turned a quarter by its display matrix.
cp copy_0.mp4 copy_turned.mp4
python3 "$here/../common/set_matrix.py" copy_turned.mp4 0 1 -1 0
# Starts on a picture that is no key frame.
ff -i copy_0.mp4 -ss 0.3 -c copy -copyinkf copy_cut.mp4
# Pixel formats and channel layouts that the codecs above keep to one: FFV1 in 4:2:0 and 4:4:4,
# PCM in 3.0 and 2.1.
for format in yuv420p yuv444p; do
    ff -f lavfi -i testsrc=size=160x120:rate=25:duration=1 -c:v ffv1 -pix_fmt $format \
       "copy_ffv1_$format.mkv"
done
for layout in 3.0 2.1; do
    ff -f lavfi -i testsrc=size=160x120:rate=25:duration=1 \
       -f lavfi -i sine=sample_rate=48000:duration=1 -af "aformat=channel_layouts=$layout" \
       -c:v mpeg4 -c:a pcm_s16le "copy_layout_$layout.mov"
done
# An MP4 cut in half: its index, at the end, is gone.
head -c $(($(stat -c %s h264_aac.mp4) / 2)) h264_aac.mp4 > truncated.mp4
# Not a video at all.
echo "this is not a video" > not_a_video.avi
# 8 s at 25 fps with each picture's number burnt in as ten blocks of 16 pixels across, the
# lowest bit leftmost, white for a set bit; a key frame every second, and a 0.1 s beep at half
# past each second, for reading back where a cut falls. counter NAME, then x264's preset and
# parameters.
counter() {
    local name=$1 preset=$2 params=$3
    ff -f lavfi -i "nullsrc=size=160x48:rate=25:duration=8,geq=lum='if(mod(floor(N/pow(2\,floor(X/16)))\,2)\,235\,16)':cb=128:cr=128" \
       -f lavfi -i "aevalsrc='if(between(mod(t\,1)\,0.5\,0.6)\,0.5*sin(2*PI*440*t)\,0)':s=44100:d=8" \
       -c:v libx264 -preset "$preset" -pix_fmt yuv420p -x264-params "$params" \
       -c:a aac -shortest "$name"
}
counter counter.mp4 ultrafast keyint=25:min-keyint=25:scenecut=0
# The same with pictures that decode before they show and that nothing refers to (three B-pictures
# in a row, the middle one a reference), and in an MPEG transport stream, whose clock starts well
# after 0.
counter counter_bframes.mp4 veryfast keyint=25:min-keyint=25:scenecut=0:bframes=3:b-adapt=0:b-pyramid=normal
ff -i counter.mp4 -c copy counter.ts
# Damaged stamps: 3 s whose stamps jump an hour ahead in the middle, the bytes of two 1.5 s
# clips one after the other (each keeps its own stamps), in a program and a transport stream;
# and a program stream in which only the sound's stamps jump, its pictures going on steadily.
jump_half jump_a.mpg 0 mpeg 0
jump_half jump_b.mpg 3600 mpeg 0
cat jump_a.mpg jump_b.mpg > stamps_jump.mpg
jump_half jump_a.ts 0 mpegts 0
jump_half jump_b.ts 3600 mpegts 0
cat jump_a.ts jump_b.ts > stamps_jump.ts
jump_half jump_c.mpg 1.5 mpeg 3600
cat jump_a.mpg jump_c.mpg > sound_stamps_jump.mpg
rm jump_a.mpg jump_b.mpg jump_c.mpg jump_a.ts jump_b.ts
# Not damage: 10 s of steady pictures under sound that drops out for 8 s after its first second
# (its stamps leap 8 s), then plays on for a second.
ff -f lavfi -i testsrc=size=160x120:rate=25:duration=10 \
   -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=2,asetpts='if(gte(T,1),PTS+8/TB,PTS)'" \
   -c:v mpeg2video -c:a mp2 -f mpeg sound_lost.mpg
# A stream that the demuxer finds only while reading: 100 s of FLV with MP3 sound (FFmpeg's first
# look at an FLV file goes 90 s deep), then a second FLV file's tags whose sound is PCM, which the
# demuxer makes a new stream of.
ff -f lavfi -i testsrc=size=32x24:rate=1:duration=100 -f lavfi -i sine=sample_rate=11025:duration=100 \
   -c:v flv1 -q:v 31 -c:a libmp3lame -b:a 8k late_a.flv
ff -f lavfi -i testsrc=size=32x24:rate=1:duration=1 -f lavfi -i sine=sample_rate=11025:duration=1 \
   -c:v flv1 -q:v 31 -c:a pcm_s16le late_b.flv
# The second file without its 13-byte header: its tags follow the first's.
{ cat late_a.flv; tail -c +14 late_b.flv; } > sound_found_late.flv
rm late_a.flv late_b.flv
touch done.stamp
