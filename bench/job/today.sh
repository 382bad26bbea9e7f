# Sourced by bench/job/run: makes today's clips once into $media (kept between runs): a camera's
# 1080p at 60, a phone's 1080p at 30 held upright (stored lying, with the display matrix that
# turns it) and a 4K clip at 30, each with sound, 11 s together.
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/common/media.sh"
mkdir -p "$media"
make_clip 1_camera_60.mp4 $(src 1920x1080 60 4 48000) -c:v libx264 -preset veryfast \
    -pix_fmt yuv420p -c:a aac -shortest
if [ ! -s "$media/2_phone_upright.mp4" ]; then
    make_clip part_phone.mp4 $(src 1920x1080 30 4 48000) -c:v libx264 -preset veryfast \
        -pix_fmt yuv420p -c:a aac -shortest
    python3 "$(dirname "${BASH_SOURCE[0]}")/../../tests/common/set_matrix.py" \
        "$media/part_phone.mp4" 0 1 -1 0
    mv -f "$media/part_phone.mp4" "$media/2_phone_upright.mp4"
fi
make_clip 3_uhd_30.mp4 $(src 3840x2160 30 3 48000) -c:v libx264 -preset veryfast \
    -pix_fmt yuv420p -c:a aac -shortest
