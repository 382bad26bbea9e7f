#!/usr/bin/env bash
# Makes the small media files that the tests probe and add, once per test run.
set -euo pipefail
out=$1
mkdir -p "$out"
cd "$out"
ff() { ffmpeg -nostdin -hide_banner -loglevel error -y "$@"; }

# Video with sound: 2.5 s, 160x120.
ff -f lavfi -i testsrc=size=160x120:rate=25:duration=2.5 -f lavfi -i sine=frequency=440:duration=2.5 \
   -c:v mpeg4 -c:a libmp3lame -shortest av.avi
# Video without sound: 1.2 s, 176x144.
ff -f lavfi -i testsrc2=size=176x144:rate=25:duration=1.2 -c:v libx264 -preset ultrafast -an \
   -pix_fmt yuv420p silent.mp4
# Sound without video, in a container with a video extension.
ff -f lavfi -i sine=frequency=220:duration=2 -c:a aac audio-only.mp4
# Not a video at all, and nothing at all, with video extensions.
printf 'this is no video\n%.0s' {1..256} > corrupt.avi
printf 'not a video\n' > text.mpg
: > empty.avi
# Clips for whole jobs in the main window: three containers, small frames, odd rates.
mkdir -p job
ff -f lavfi -i testsrc2=size=160x120:rate=25:duration=1.5 \
   -f lavfi -i sine=frequency=440:sample_rate=44100:duration=1.5 \
   -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac -shortest job/h264_aac.mp4
ff -f lavfi -i testsrc=size=176x144:rate=24:duration=1 \
   -f lavfi -i sine=frequency=330:sample_rate=22050:duration=1 \
   -c:v mpeg4 -c:a pcm_s16le -ac 1 job/mpeg4_pcm.mov
ff -f lavfi -i testsrc=size=160x112:rate=30000/1001:duration=1 \
   -f lavfi -i sine=frequency=550:sample_rate=48000:duration=1 \
   -c:v mpeg2video -c:a mp2 -b:a 128k job/mpeg2_mp2.mpg
# Long enough for a joining that can be stopped in the middle.
ff -f lavfi -i testsrc2=size=160x120:rate=25:duration=20 \
   -f lavfi -i sine=frequency=440:sample_rate=44100:duration=20 \
   -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac -shortest job/long.mp4
touch .stamp
