# Sourced by the benches' media.sh: makes generated clips once into $media (kept between runs).
ff() { ffmpeg -nostdin -v error -y "$@"; }
make_clip() {  # name, then ffmpeg input and output options
    local name=$1
    shift
    [ -s "$media/$name" ] && return 0
    ff "$@" "$media/part.$name" && mv -f "$media/part.$name" "$media/$name"
}
src() {  # size rate seconds sample_rate: a test picture and a beeping tone
    echo -f lavfi -i "testsrc2=size=$1:rate=$2:duration=$3" \
         -f lavfi -i "sine=frequency=440:beep_factor=4:sample_rate=$4:duration=$3"
}
mkdir -p "$media"
