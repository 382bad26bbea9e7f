# Sourced by bench/job/run: makes the five clips of the job once into $media (kept between runs).
# Each has sound; containers, codecs, frame sizes (up to 1080p), frame rates and sample rates all
# differ, and together they play 64 s.
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/common/media.sh"
mkdir -p "$media"
make_clip clip1.mp4 $(src 1280x720 25 16 48000) -c:v libx264 -preset veryfast -pix_fmt yuv420p \
    -c:a aac -shortest
make_clip clip2.avi $(src 640x480 25 12 44100) -c:v mpeg4 -q:v 3 -c:a libmp3lame -shortest
make_clip clip3.mpg $(src 720x480 30000/1001 12 48000) -c:v mpeg2video -b:v 4M -c:a mp2 -shortest
make_clip clip4.mov $(src 1920x1080 24 12 22050) -c:v libx264 -preset veryfast -pix_fmt yuv420p \
    -c:a pcm_s16le -shortest
make_clip clip5.wmv $(src 320x240 15 12 32000) -c:v wmv2 -b:v 1M -c:a wmav2 -shortest
