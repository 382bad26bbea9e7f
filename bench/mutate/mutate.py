#!/usr/bin/env python3
"""Damaged media through the encoder's conversion.

Makes a small clip of each of five containers with ffmpeg's generated sources, then mutants of
each, deterministically from a seed: bits flipped, the file cut short, ranges zeroed, ranges
repeated, and in MPEG program and transport streams the stamps of PES headers rewritten (an hour
ahead, backwards, zero, across the 33-bit wrap). Each mutant is converted to an intermediate
the way the program converts a row, with a time limit. A clean end is an output of about the
clip's length, or a failure with the encoder's one-line message naming the file and nothing
left at the output's path. Anything else is a fault: a signal, a run past the limit, a file left
behind, an output that balloons, a failure without its message, a success without a readable
output.
"""

import argparse
import concurrent.futures
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import time

# name, extension, ffmpeg's options for the clip after its two generated inputs.
CLIPS = [
    ("mp4", "mp4", ["-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-g", "12",
                    "-c:a", "aac", "-b:a", "48k"]),
    ("mpg", "mpg", ["-c:v", "mpeg2video", "-g", "12", "-c:a", "mp2", "-b:a", "64k", "-f", "vob"]),
    ("ts", "ts", ["-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-g", "12",
                  "-c:a", "aac", "-b:a", "48k", "-f", "mpegts"]),
    ("avi", "avi", ["-c:v", "mpeg4", "-g", "12", "-c:a", "libmp3lame", "-b:a", "48k"]),
    ("mkv", "mkv", ["-c:v", "libvpx", "-deadline", "realtime", "-cpu-used", "8", "-g", "12",
                    "-c:a", "libvorbis"]),
]
CLIP_SECONDS = 1.5
CLIP_SIZE = "96x64"
# The conversion's frame size and rate, as the program passes them for a small output.
CONVERSION_SIZE = "160:120"
CONVERSION_RATE = "30"
# An output may run past the clip by as much as a stamp may jump and still count as a real gap
# (the encoder's kStampJumpSeconds, 5 s), and a frame or so beside it.
BALLOON_SLACK = 5.5

PTS_WRAP = 1 << 33
HOUR = 90000 * 3600


# ---- MPEG stamps -------------------------------------------------------------------------------

def read_stamp(data, at):
    b = data[at:at + 5]
    return (((b[0] >> 1) & 7) << 30) | (b[1] << 22) | ((b[2] >> 1) << 15) | (b[3] << 7) | (b[4] >> 1)


def write_stamp(data, at, value):
    value %= PTS_WRAP
    prefix = data[at] & 0xF0
    data[at] = prefix | (((value >> 30) & 7) << 1) | 1
    data[at + 1] = (value >> 22) & 0xFF
    data[at + 2] = (((value >> 15) & 0x7F) << 1) | 1
    data[at + 3] = (value >> 7) & 0xFF
    data[at + 4] = ((value & 0x7F) << 1) | 1


def stamp_marks_ok(data, at):
    return at + 5 <= len(data) and data[at] & 1 and data[at + 2] & 1 and data[at + 4] & 1


def pes_stamps(data, at, end):
    """The places of a PES header's PTS and DTS (None where absent), MPEG-2 or MPEG-1 syntax."""
    if at + 9 > end:
        return None, None
    if data[at + 6] & 0xC0 == 0x80:  # MPEG-2
        flags = data[at + 7] >> 6
        pts = at + 9 if flags & 2 else None
        dts = at + 14 if flags == 3 else None
    else:  # MPEG-1: stuffing, the buffer size, then the stamps
        i = at + 6
        while i < end and data[i] == 0xFF:
            i += 1
        if i < end and data[i] & 0xC0 == 0x40:
            i += 2
        if i >= end:
            return None, None
        kind = data[i] >> 4
        pts = i if kind in (2, 3) else None
        dts = i + 5 if kind == 3 else None
    good = lambda p: p is not None and p + 5 <= end and stamp_marks_ok(data, p)
    return (pts if good(pts) else None), (dts if good(dts) else None)


def is_pes_id(stream_id):
    return stream_id == 0xBD or 0xC0 <= stream_id <= 0xEF


def program_stream_stamps(data):
    found = []
    i = data.find(b"\x00\x00\x01")
    while 0 <= i < len(data) - 4:
        stream_id = data[i + 3]
        if is_pes_id(stream_id):
            length = (data[i + 4] << 8) | data[i + 5] if i + 6 <= len(data) else 0
            pts, dts = pes_stamps(data, i, min(len(data), i + 6 + length))
            if pts is not None:
                found.append((stream_id, pts, dts))
            i = data.find(b"\x00\x00\x01", i + 6 + max(length, 0) if length else i + 4)
        else:
            i = data.find(b"\x00\x00\x01", i + 4)
    return found


def transport_stream_stamps(data):
    found = []
    for at in range(0, len(data) - 187, 188):
        if data[at] != 0x47 or not data[at + 1] & 0x40:  # sync, payload unit start
            continue
        pid = ((data[at + 1] & 0x1F) << 8) | data[at + 2]
        control = (data[at + 3] >> 4) & 3
        start = at + 4
        if control & 2:
            start += 1 + data[at + 4]
        if not control & 1 or start + 9 > at + 188:
            continue
        if data[start:start + 3] != b"\x00\x00\x01" or not is_pes_id(data[start + 3]):
            continue
        pts, dts = pes_stamps(data, start, at + 188)
        if pts is not None:
            found.append((pid, pts, dts))
    return found


def damage_stamps(data, rng, ext):
    stamps = program_stream_stamps(data) if ext == "mpg" else transport_stream_stamps(data)
    if not stamps:
        return "stamps(none)"
    kind = rng.choice(["hour_on", "hour_one", "back_on", "back_one", "zero_on", "zero_run",
                       "random_one", "wrap", "pts_only_hour", "dts_only_back", "one_stream_hour"])
    first = rng.randrange(len(stamps))
    run = rng.randint(1, 8)
    streams = sorted({s for s, _, _ in stamps})
    chosen_stream = rng.choice(streams)
    back = rng.randint(90000 // 2, 90000 * 30)
    random_value = rng.randrange(PTS_WRAP)
    base = PTS_WRAP - rng.randint(9000, 90000 * 2)  # a wrap somewhere in the clip
    first_stamp = read_stamp(data, stamps[0][1])

    def change(index, how, pts=True, dts=True):
        _, p, d = stamps[index]
        for place, wanted in ((p, pts), (d, dts)):
            if place is not None and wanted:
                write_stamp(data, place, how(read_stamp(data, place)))

    if kind == "hour_on":
        for i in range(first, len(stamps)):
            change(i, lambda v: v + HOUR)
    elif kind == "hour_one":
        change(first, lambda v: v + HOUR)
    elif kind == "back_on":
        for i in range(first, len(stamps)):
            change(i, lambda v: v - back)
    elif kind == "back_one":
        change(first, lambda v: v - back)
    elif kind == "zero_on":
        for i in range(first, len(stamps)):
            change(i, lambda v: 0)
    elif kind == "zero_run":
        for i in range(first, min(len(stamps), first + run)):
            change(i, lambda v: 0)
    elif kind == "random_one":
        change(first, lambda v: random_value)
    elif kind == "wrap":
        for i in range(len(stamps)):
            change(i, lambda v: v - first_stamp + base)
    elif kind == "pts_only_hour":
        for i in range(first, min(len(stamps), first + run)):
            change(i, lambda v: v + HOUR, dts=False)
    elif kind == "dts_only_back":
        for i in range(first, min(len(stamps), first + run)):
            change(i, lambda v: v - back, pts=False)
    elif kind == "one_stream_hour":
        for i in range(first, len(stamps)):
            if stamps[i][0] == chosen_stream:
                change(i, lambda v: v + HOUR)
    return f"stamps({kind} from {first}/{len(stamps)})"


# ---- byte damage -------------------------------------------------------------------------------

def place(rng, size):
    """An offset, often in the first or last few kB where the containers keep their headers and
    indexes."""
    where = rng.random()
    if where < 0.3:
        return rng.randrange(min(size, 2048))
    if where < 0.5:
        return max(0, size - 1 - rng.randrange(min(size, 2048)))
    return rng.randrange(size)


def span(rng, size):
    return min(size, rng.choice([1, 2, 4, 16, 188, 512, 1024, 4096, rng.randint(1, max(1, size // 5))]))


def flip(data, rng):
    count = rng.choice([1, 1, 2, 3, 8, 32])
    for _ in range(count):
        at = place(rng, len(data))
        data[at] ^= 1 << rng.randrange(8)
    return f"flip({count})"


def truncate(data, rng):
    keep = rng.choice([rng.randrange(len(data)), rng.randrange(min(len(data), 4096))])
    del data[keep:]
    return f"truncate({keep})"


def zero(data, rng):
    at = place(rng, len(data))
    length = span(rng, len(data) - at)
    data[at:at + length] = bytes(length)
    return f"zero({at},{length})"


def repeat(data, rng):
    at = place(rng, len(data))
    length = max(1, span(rng, len(data) - at))
    times = rng.choice([1, 1, 2, 5])
    piece = bytes(data[at:at + length])
    target = at + length if rng.random() < 0.7 else rng.randrange(len(data))
    data[target:target] = piece * times
    return f"repeat({at},{length}x{times}->{target})"


def mutant(original, ext, seed, index):
    rng = random.Random(f"{seed}:{ext}:{index}")
    data = bytearray(original)
    operations = [flip, truncate, zero, repeat]
    if ext in ("mpg", "ts"):
        operations += [lambda d, r: damage_stamps(d, r, ext)] * 3
    steps = []
    for _ in range(rng.choice([1, 1, 1, 2, 3])):
        if not data:
            break
        steps.append(rng.choice(operations)(data, rng))
    return bytes(data), " ".join(steps)


# ---- runs --------------------------------------------------------------------------------------

def media_seconds(path):
    """The longest of the file's streams and its own duration, as ffprobe reads them."""
    done = subprocess.run(
        ["ffprobe", "-v", "error", "-show_entries", "format=duration:stream=codec_type,duration",
         "-of", "json", path], capture_output=True, text=True, timeout=60)
    if done.returncode != 0:
        return None
    facts = json.loads(done.stdout or "{}")
    times = []
    for entry in [facts.get("format", {})] + facts.get("streams", []):
        try:
            times.append(float(entry.get("duration")))
        except (TypeError, ValueError):
            pass
    kinds = {s.get("codec_type") for s in facts.get("streams", [])}
    if not times or not {"video", "audio"} <= kinds:
        return None
    return max(times)


def convert(asapi, source, output, limit):
    args = [asapi, source, "-o", output, "-oac", "mp3lame", "-ovc", "lavc", "-ofps",
            CONVERSION_RATE, "-vf", "scale=" + CONVERSION_SIZE]
    started = time.monotonic()
    process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    try:
        _, err = process.communicate(timeout=limit)
    except subprocess.TimeoutExpired:
        process.kill()
        _, err = process.communicate()
        return None, err.decode(errors="replace"), time.monotonic() - started
    return process.returncode, err.decode(errors="replace"), time.monotonic() - started


def judge(asapi, folder, name, data, clip_seconds, limit):
    """One mutant: (outcome, detail), outcome one of output, message or a fault's kind."""
    os.makedirs(folder, exist_ok=True)
    source = os.path.join(folder, name)
    output = os.path.join(folder, "0.avi")
    with open(source, "wb") as f:
        f.write(data)
    code, err, seconds = convert(asapi, source, output, limit)
    left = sorted(set(os.listdir(folder)) - {name})
    try:
        if code is None:
            return "hang", f"still running after {limit} s"
        if code < 0:
            return "crash", f"signal {signal.Signals(-code).name}: {err.strip()[-300:]}"
        if code != 0:
            lines = [l for l in err.splitlines() if l.startswith("asapi: error: ")]
            if left:
                return "leftover", f"failed and left {left}: {err.strip()[-300:]}"
            if len(lines) != 1 or ("'" + source + "'" not in lines[0]
                                   and "'" + output + "'" not in lines[0]):
                return "no-message", f"exit {code}: {err.strip()[-300:]!r}"
            return "message", lines[0]
        if left != ["0.avi"]:
            return "no-output", f"succeeded and left {left}"
        length = media_seconds(output)
        if length is None:
            return "no-output", "succeeded with an output that ffprobe cannot read"
        if length > clip_seconds + BALLOON_SLACK:
            return "balloon", f"output of {length:.2f} s from a clip of {clip_seconds:.2f} s"
        return "output", f"{length:.2f} s in {seconds:.2f} s"
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def make_clips(folder):
    clips = {}
    for name, ext, options in CLIPS:
        path = os.path.join(folder, f"clip.{ext}")
        subprocess.run(
            ["ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y",
             "-f", "lavfi", "-i", f"testsrc=size={CLIP_SIZE}:rate=25:duration={CLIP_SECONDS}",
             "-f", "lavfi", "-i", f"sine=frequency=440:sample_rate=44100:duration={CLIP_SECONDS}"]
            + options + ["-shortest", path], check=True)
        seconds = media_seconds(path)
        if seconds is None:
            sys.exit(f"cannot read the clip {path}")
        with open(path, "rb") as f:
            clips[name] = (ext, f.read(), seconds)
    return clips


FAULTS = ["crash", "hang", "leftover", "balloon", "no-message", "no-output"]


def summary(name, counts):
    fault_text = ", ".join(f"{k} {counts[k]}" for k in FAULTS if counts.get(k))
    return (f"{name:4} mutants {sum(counts.values()):5}   output {counts.get('output', 0):5}   "
            f"message {counts.get('message', 0):5}   faults "
            f"{sum(counts.get(k, 0) for k in FAULTS):4}" + (f" ({fault_text})" if fault_text else ""))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("asapi", help="the encoder program")
    parser.add_argument("work", help="a folder for the clips, the runs and the faults found")
    parser.add_argument("--count", type=int, default=500, help="mutants per container")
    parser.add_argument("--seed", default="1")
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--limit", type=float, default=30, help="seconds a run may take")
    parser.add_argument("--only", help="some containers, as mpg,ts: " + ", ".join(c[0] for c in CLIPS))
    parser.add_argument("--mutants", help="these mutants instead of the first COUNT, as 0,7,20-25")
    args = parser.parse_args()

    asapi = os.path.abspath(args.asapi)
    work = os.path.abspath(args.work)
    shutil.rmtree(os.path.join(work, "runs"), ignore_errors=True)
    os.makedirs(os.path.join(work, "faults"), exist_ok=True)
    clips = make_clips(work)
    names = args.only.split(",") if args.only else [c[0] for c in CLIPS]
    indexes = range(args.count)
    if args.mutants:
        indexes = []
        for part in args.mutants.split(","):
            first, _, last = part.partition("-")
            indexes += range(int(first), int(last or first) + 1)

    started = time.monotonic()
    tally = {name: {} for name in names}
    faults = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        jobs = {}
        for name in names:
            ext, original, seconds = clips[name]
            for index in indexes:
                data, steps = mutant(original, ext, args.seed, index)
                folder = os.path.join(work, "runs", f"{name}-{index}")
                future = pool.submit(judge, asapi, folder, f"mutant.{ext}", data, seconds,
                                     args.limit)
                jobs[future] = (name, index, steps, data, ext)
        for future in concurrent.futures.as_completed(jobs):
            name, index, steps, data, ext = jobs[future]
            outcome, detail = future.result()
            tally[name][outcome] = tally[name].get(outcome, 0) + 1
            if sum(tally[name].values()) == len(indexes):
                print(summary(name, tally[name]), flush=True)
            if outcome in FAULTS:
                kept = os.path.join(work, "faults", f"{name}-{index}.{ext}")
                with open(kept, "wb") as f:
                    f.write(data)
                faults.append((name, index, outcome, steps, detail, kept))
                print(f"FAULT {name} #{index} {outcome}: {steps}: {detail} (mutant: {kept})",
                      flush=True)

    total = {}
    for name in names:
        for key, value in tally[name].items():
            total[key] = total.get(key, 0) + value
    fault_count = sum(total.get(k, 0) for k in FAULTS)
    print(f"all  mutants {sum(total.values()):5}   output {total.get('output', 0):5}   "
          f"message {total.get('message', 0):5}   faults {fault_count:4}   seed {args.seed}   "
          f"wall {time.monotonic() - started:.0f} s")
    return 1 if fault_count else 0


if __name__ == "__main__":
    sys.exit(main())
