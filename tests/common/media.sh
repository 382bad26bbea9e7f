# Sourced by the scripts that make media for the tests (tests/media, tests/encoder) and the
# benches (bench/*/media.sh): everything is made from ffmpeg's generated sources.
ff() { ffmpeg -nostdin -hide_banner -v error -y "$@"; }

# The three formats that the joining tests start from, into the current folder: H.264 and AAC in
# MP4 at 25 fps, MPEG-4 and mono PCM in QuickTime at 24 fps, MPEG-2 and MP2 in an MPEG program
# stream at the NTSC rate. Each argument is "size seconds sample_rate" for one file, in that order.
three_formats() {
    local mp4 mov mpg
    read -r -a mp4 <<<"$1"
    read -r -a mov <<<"$2"
    read -r -a mpg <<<"$3"
    ff -f lavfi -i "testsrc2=size=${mp4[0]}:rate=25:duration=${mp4[1]}" \
       -f lavfi -i "sine=frequency=440:sample_rate=${mp4[2]}:duration=${mp4[1]}" \
       -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac -shortest h264_aac.mp4
    ff -f lavfi -i "testsrc=size=${mov[0]}:rate=24:duration=${mov[1]}" \
       -f lavfi -i "sine=frequency=330:sample_rate=${mov[2]}:duration=${mov[1]}" \
       -c:v mpeg4 -c:a pcm_s16le -ac 1 mpeg4_pcm.mov
    ff -f lavfi -i "testsrc=size=${mpg[0]}:rate=30000/1001:duration=${mpg[1]}" \
       -f lavfi -i "sine=frequency=550:sample_rate=${mpg[2]}:duration=${mpg[1]}" \
       -c:v mpeg2video -c:a mp2 -b:a 128k mpeg2_mp2.mpg
}

# Half of a clip whose stamps jump: 1.5 s of MPEG-2 and MP2 in an MPEG program or transport
# stream (format mpeg or mpegts) whose stamps start at offset seconds, its sound's soundOffset
# seconds later. Two halves one after the other, each with its own stamps, make a clip of 3 s
# whose stamps jump by the second half's offset.
jump_half() {
    local name=$1 offset=$2 format=$3 soundOffset=$4
    ff -f lavfi -i testsrc=size=160x120:rate=25:duration=1.5 \
       -itsoffset "$soundOffset" -f lavfi -i sine=frequency=440:sample_rate=44100:duration=1.5 \
       -c:v mpeg2video -c:a mp2 -output_ts_offset "$offset" -f "$format" "$name"
}

# For the benches, whose clips are kept between runs: makes $media/name once, from the ffmpeg
# input and output options that follow the name.
make_clip() {
    local name=$1
    shift
    [ -s "$media/$name" ] && return 0
    ff "$@" "$media/part.$name" && mv -f "$media/part.$name" "$media/$name"
}
# The inputs of a bench clip: a test picture and a beeping tone (size rate seconds sample_rate).
src() {
    echo -f lavfi -i "testsrc2=size=$1:rate=$2:duration=$3" \
         -f lavfi -i "sine=frequency=440:beep_factor=4:sample_rate=$4:duration=$3"
}
