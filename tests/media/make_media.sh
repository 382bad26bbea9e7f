#!/usr/bin/env bash
# Makes the small media files that the tests probe and add, once per test run.
set -euo pipefail
out=$1
mkdir -p "$out"
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../common/media.sh"
cd "$out"

# Video with sound: 2.5 s, 160x120.
ff -f lavfi -i testsrc=size=160x120:rate=25:duration=2.5 -f lavfi -i sine=frequency=440:duration=2.5 \
   -c:v mpeg4 -c:a libmp3lame -shortest av.avi
# Video without sound: 1.2 s, 176x144.
ff -f lavfi -i testsrc2=size=176x144:rate=25:duration=1.2 -c:v libx264 -preset ultrafast -an \
   -pix_fmt yuv420p silent.mp4
# Sound without video, in a container with a video extension.
ff -f lavfi -i sine=frequency=220:duration=2 -c:a aac audio-only.mp4
# Two clips that say when they were shot, the later first by name.
ff -f lavfi -i testsrc=size=64x48:rate=25:duration=0.4 -c:v libx264 -preset ultrafast \
   -pix_fmt yuv420p -metadata creation_time=2022-07-01T09:30:00Z shot_a.mp4
ff -f lavfi -i testsrc=size=64x48:rate=25:duration=0.4 -c:v libx264 -preset ultrafast \
   -pix_fmt yuv420p -metadata creation_time=2021-05-03T10:11:12Z shot_b.mp4
# Not a video at all, and nothing at all, with video extensions.
printf 'this is no video\n%.0s' {1..256} > corrupt.avi
printf 'not a video\n' > text.mpg
: > empty.avi
# Clips for whole jobs in the main window: three containers, small frames, odd rates.
mkdir -p job
cd job
three_formats "160x120 1.5 44100" "176x144 1 22050" "160x112 1 48000"
cd ..
# A light picture with a white mark in its stored top-left corner, lying as a phone stores it,
# with a display matrix that shows it turned a quarter to the right: upright it stands tall.
ff -f lavfi -i "color=c=0x808080:size=320x176:rate=25:duration=1,drawbox=x=0:y=0:w=64:h=64:color=white:t=fill" \
   -f lavfi -i sine=frequency=660:sample_rate=44100:duration=1 \
   -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac -shortest job/turned_90.mp4
python3 "$here/../common/set_matrix.py" job/turned_90.mp4 0 1 -1 0
# 3 s in an MPEG program stream whose stamps jump an hour ahead in the middle: the container's
# play time says an hour.
jump_half jump_a.mpg 0 mpeg 0
jump_half jump_b.mpg 3600 mpeg 0
cat jump_a.mpg jump_b.mpg > job/stamps_jump.mpg
rm jump_a.mpg jump_b.mpg
# Long enough for a joining that can be stopped in the middle.
ff -f lavfi -i testsrc2=size=160x120:rate=25:duration=20 \
   -f lavfi -i sine=frequency=440:sample_rate=44100:duration=20 \
   -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac -shortest job/long.mp4
# 4 s at 25 fps with each picture's number burnt in as ten blocks of 16 pixels across, the lowest
# bit leftmost, white for a set bit; a key frame every second: where a trimmed job starts and
# ends, read back from its pictures.
ff -f lavfi -i "nullsrc=size=160x48:rate=25:duration=4,geq=lum='if(mod(floor(N/pow(2\,floor(X/16)))\,2)\,235\,16)':cb=128:cr=128" \
   -f lavfi -i sine=frequency=440:sample_rate=44100:duration=4 \
   -c:v libx264 -preset ultrafast -pix_fmt yuv420p -x264-params keyint=25:min-keyint=25:scenecut=0 \
   -c:a aac -shortest job/counter.mp4
# Tones recorded 12 dB apart (peaks at -6 and -18 dBFS), for jobs that even out loudness.
for tone in "loud_tone 12dB" "quiet_tone 0dB"; do
    read -r name gain <<<"$tone"
    ff -f lavfi -i testsrc=size=160x120:rate=30:duration=2 \
       -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=2,volume=$gain" \
       -c:v mpeg4 -c:a pcm_s16le -shortest "job/$name.mov"
done
# Today's clips, short: a camera's 1080p at 60, a phone's 1080p at 30 held upright (stored lying,
# with a display matrix that turns it), and a 4K clip at 30. Light grey, so that black bars show.
mkdir -p today
today_clip() {  # name size rate
    ff -f lavfi -i "color=c=0x909090:size=$2:rate=$3:duration=0.5" \
       -f lavfi -i sine=frequency=440:sample_rate=48000:duration=0.5 \
       -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac -shortest "today/$1"
}
today_clip camera_60.mp4 1920x1080 60
today_clip phone_upright.mp4 1920x1080 30
python3 "$here/../common/set_matrix.py" today/phone_upright.mp4 0 1 -1 0
today_clip uhd_30.mp4 3840x2160 30
# Clips for the copy profile: a, b and c match each other (H.264 and stereo AAC in MP4, 160x120
# at 25, 44.1 kHz, with a key frame a second); each of the others differs from them in what its
# name says.
mkdir -p copy
copy_clip() {  # name pattern frequency [ffmpeg output options that differ]
    local name=$1 pattern=$2 frequency=$3
    shift 3
    ff -f lavfi -i "$pattern=size=160x120:rate=25:duration=1" \
       -f lavfi -i "sine=frequency=$frequency:sample_rate=44100:duration=1" \
       -c:v libx264 -preset ultrafast -pix_fmt yuv420p -g 25 -c:a aac -ac 2 -b:a 96k \
       "$@" -shortest "copy/$name"
}
copy_clip a.mp4 testsrc 440
copy_clip b.mp4 testsrc2 550
copy_clip c.mp4 smptebars 660
copy_clip size.mp4 testsrc2 550 -vf scale=176:144,setsar=1
copy_clip rate.mp4 testsrc2 550 -r 30
copy_clip codec.mp4 testsrc2 550 -c:v mpeg4
copy_clip profile.mp4 testsrc2 550 -preset veryfast
copy_clip chroma.mp4 testsrc2 550 -pix_fmt yuv444p
copy_clip colours.mp4 testsrc2 550 -color_primaries bt2020 -color_trc smpte2084 \
    -colorspace bt2020nc -color_range pc
copy_clip interlaced.mp4 testsrc2 550 -flags +ildct+ilme -field_order tt
copy_clip aspect.mp4 testsrc2 550 -vf setsar=4/3
copy_clip rate48k.mp4 testsrc2 550 -ar 48000
copy_clip mono.mp4 testsrc2 550 -ac 1
copy_clip mp3.mp4 testsrc2 550 -c:a libmp3lame
copy_clip silent.mp4 testsrc2 550 -an
# Pictures stored lying, with a display matrix that turns them upright.
cp copy/b.mp4 copy/turned.mp4
python3 "$here/../common/set_matrix.py" copy/turned.mp4 0 1 -1 0
# What libmediainfo does not see: more reference frames give other parameter sets.
copy_clip refs.mp4 testsrc2 550 -x264-params ref=3
# The same matching clips in the other containers a copy keeps, and VP9 with Opus in WebM.
for name in a b; do
    ff -i "copy/$name.mp4" -c copy "copy/$name.mov"
    ff -i "copy/$name.mp4" -c copy "copy/$name.mkv"
done
copy_clip a.webm testsrc 440 -c:v libvpx-vp9 -deadline realtime -cpu-used 8 -c:a libopus
copy_clip b.webm testsrc2 550 -c:v libvpx-vp9 -deadline realtime -cpu-used 8 -c:a libopus
# Subtitles alone: a play time, but neither pictures nor sound.
printf '1\n00:00:00,000 --> 00:00:01,500\nHello\n\n' > subtitles.srt
ff -i subtitles.srt -c:s srt subtitles_only.mkv
rm subtitles.srt
touch .stamp
