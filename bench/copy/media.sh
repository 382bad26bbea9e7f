# Sourced by bench/copy/run: makes the clips once into $media (kept between runs). Five matching
# 1080p clips of 20 s, H.264 at 20 Mbit/s (x264's fastest settings, so that they are quick to
# make) and AAC at 48 kHz, a few hundred MB in all; and the same five cut to 2 s, for the
# re-encode that would take minutes over the whole set.
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/common/media.sh"
mkdir -p "$media"
copy_clip() {  # name seconds
    make_clip "$1" $(src 1920x1080 30 "$2" 48000) -c:v libx264 -preset ultrafast -b:v 20M \
        -maxrate 20M -bufsize 40M -pix_fmt yuv420p -c:a aac -b:a 128k -shortest
}
for i in 1 2 3 4 5; do
    copy_clip "clip$i.mp4" 20
    copy_clip "cut$i.mp4" 2
done
