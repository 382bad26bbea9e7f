# Sourced by the bench scripts: makes the generated inputs once into $media (kept between runs).
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/common/media.sh"
mkdir -p "$media"
make_clip hd20.mp4 $(src 1280x720 25 20 48000) -c:v libx264 -preset veryfast -pix_fmt yuv420p \
    -c:a aac -shortest
make_clip clip1.avi $(src 640x480 25 8 44100) -c:v mpeg4 -q:v 3 -c:a libmp3lame -shortest
make_clip clip2.mov $(src 480x360 24 8 22050) -c:v mpeg4 -q:v 3 -c:a pcm_s16le -shortest
make_clip clip3.mpg $(src 720x480 30000/1001 8 48000) -c:v mpeg2video -b:v 4M -c:a mp2 -shortest
make_clip clip4.wmv $(src 320x240 15 8 32000) -c:v wmv2 -b:v 1M -c:a wmav2 -shortest
make_clip clip5.mp4 $(src 1280x720 25 8 48000) -c:v libx264 -preset veryfast -pix_fmt yuv420p \
    -c:a aac -shortest
# The set that a user joins: five formats, 60 s together, two of them wider than 4:3.
make_clip mix1.avi $(src 640x480 25 12 44100) -c:v mpeg4 -q:v 3 -c:a libmp3lame -shortest
make_clip mix2.mov $(src 480x360 24 12 22050) -c:v mpeg4 -q:v 3 -c:a pcm_s16le -shortest
make_clip mix3.mpg $(src 720x480 30000/1001 12 48000) -c:v mpeg2video -b:v 4M -c:a mp2 -shortest
make_clip mix4.wmv $(src 320x240 15 12 32000) -c:v wmv2 -b:v 1M -c:a wmav2 -shortest
make_clip mix5.mp4 $(src 1280x720 25 12 48000) -c:v libx264 -preset veryfast -pix_fmt yuv420p \
    -c:a aac -shortest
make_clip hd10.mp4 $(src 1280x720 25 10 48000) -c:v libx264 -preset veryfast -pix_fmt yuv420p \
    -c:a aac -shortest
make_clip hd60.mp4 $(src 1280x720 25 60 48000) -c:v libx264 -preset veryfast -pix_fmt yuv420p \
    -c:a aac -shortest
# Today's clips from phones and cameras, a few seconds each: 1080p at 60 fps, portrait 1080x1920
# at 30 fps, 4K at 30 fps.
make_clip hd1080p60.mp4 $(src 1920x1080 60 5 48000) -c:v libx264 -preset veryfast \
    -pix_fmt yuv420p -c:a aac -shortest
make_clip portrait1080x1920.mp4 $(src 1080x1920 30 5 48000) -c:v libx264 -preset veryfast \
    -pix_fmt yuv420p -c:a aac -shortest
make_clip uhd2160p30.mp4 $(src 3840x2160 30 3 48000) -c:v libx264 -preset veryfast \
    -pix_fmt yuv420p -c:a aac -shortest
