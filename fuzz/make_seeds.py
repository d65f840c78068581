#!/usr/bin/env python3
# make_seeds.py: writes the small seed tunes of the fuzz corpus, one for each kind of file FluidSynth once misread.
# Run from anywhere: python3 fuzz/make_seeds.py (writes into fuzz/corpus/tune_check/).
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "tune_check")


def number(v):
    out = [v & 0x7F]
    v >>= 7
    while v:
        out.append(0x80 | (v & 0x7F))
        v >>= 7
    return bytes(reversed(out))


def track(events):
    """events: (delta, bytes) pairs; End of Track is appended."""
    body = b"".join(number(d) + e for d, e in events) + b"\x00\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(body)) + body


def header(tracks, fmt=1, division=96, length=6, extra=b""):
    return b"MThd" + struct.pack(">IHHH", length, fmt, tracks, division) + extra


TEMPO = (0, b"\xff\x51\x03\x07\xa1\x20")  # 500000 us a quarter


def notes(key=60, channel=0):
    return [(0, bytes([0xC0 | channel, 12])), (0, bytes([0x90 | channel, key, 100])),
            (96, bytes([0x80 | channel, key, 0]))]


def plain():
    return header(1, 0) + track([TEMPO] + notes())


SEEDS = {
    "plain": plain(),
    "unknown_chunk_before_last_track": header(2) + track([TEMPO]) + b"XFIL" + struct.pack(">I", 3) + b"abc"
    + track(notes()),
    "non_ascii_chunk_id": header(1, 0) + b"\x80\xff\x01\x02" + struct.pack(">I", 2) + b"\x00\x00" + track([TEMPO] + notes()),
    "header_length_8": header(1, 0, length=8, extra=b"\x12\x34") + track([TEMPO] + notes()),
    "tempo_of_4_bytes": header(1, 0) + track([(0, b"\xff\x51\x04\x07\xa1\x20\x00")] + notes()),
    "time_signature_of_3_bytes": header(1, 0) + track([TEMPO, (0, b"\xff\x58\x03\x04\x02\x18")] + notes()),
    "key_signature_of_1_byte": header(1, 0) + track([TEMPO, (0, b"\xff\x59\x01\x00")] + notes()),
    "smpte_offset_of_4_bytes": header(1, 0) + track([TEMPO, (0, b"\xff\x54\x04\x60\x00\x00\x00")] + notes()),
    "f7_escape": header(1, 0) + track([TEMPO, (0, b"\xf0\x03\x43\x12\x00"), (0, b"\xf7\x02\x43\xf7")] + notes()),
    "tempo_of_zero": header(1, 0) + track([(0, b"\xff\x51\x03\x00\x00\x00")] + notes()),
    "tracks_130": header(130) + track([TEMPO]) + b"".join(track(notes(40 + i % 60, i % 16)) for i in range(129)),
    "tracks_300": header(300) + track([TEMPO]) + b"".join(track(notes(30 + i % 70, i % 16)) for i in range(299)),
    "note_after_tick_2_31": header(1, 0) + track([TEMPO, (0x0FFFFFFF, b"\xb0\x07\x64")] * 8 + notes()),
    "note_after_a_long_gap": header(1, 0) + track([TEMPO, (0x0FFFFFFF, b"\xb0\x07\x64"),
                                                   (0x0FFFFFFF, b"\xb0\x07\x64")] + notes()),
    "fast_and_fine": header(1, 0, division=0x7FFF) + track([(0, b"\xff\x51\x03\x00\x00\x01")] + notes()
                                                          + [(0x0FFFFFFF, b"\xb0\x07\x64")] * 4),
}

if __name__ == "__main__":
    os.makedirs(HERE, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(HERE, name + ".mid"), "wb") as f:
            f.write(data)
