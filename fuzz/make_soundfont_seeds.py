#!/usr/bin/env python3
# make_soundfont_seeds.py: writes the small SoundFonts of the cutter's fuzz corpus, each built here record by record.
# Run from anywhere: python3 fuzz/make_soundfont_seeds.py (writes into fuzz/corpus/soundfont_subset/).
#
# Every seed is a SoundFont that the cutter reads and FluidSynth loads; each
# shows the cutter something the others do not: stereo partners, a drum
# kit in bank 128, shared instruments, global zones, modulators, key ranges,
# ROM samples, an unpadded odd smpl, version 3.
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "soundfont_subset")

INSTRUMENT, SAMPLE_ID, KEY_RANGE, PAN = 41, 53, 43, 17
MONO, RIGHT, LEFT, ROM = 1, 2, 4, 0x8000


def chunk(tag, body, pad=True):
    out = tag + struct.pack("<I", len(body)) + body
    return out + b"\0" if pad and len(body) % 2 else out


def riff_list(form, chunks):
    return chunk(b"LIST", form + b"".join(chunks))


def name(text, size=20):
    return text.encode().ljust(size, b"\0")


def zones(owners, record, terminal):
    """owners: (record fields, [zone]) where a zone is ([(oper, amount)], [modulator bytes]).
    Gives the owner, bag, modulator and generator tables, terminal records included."""
    table, bags, gens, mods = b"", b"", b"", b""
    bag = 0
    for fields, owner_zones in owners + [(terminal, [])]:
        table += record(fields, bag)
        for generators, modulators in owner_zones:
            bags += struct.pack("<HH", len(gens) // 4, len(mods) // 10)
            gens += b"".join(struct.pack("<HH", oper, amount) for oper, amount in generators)
            mods += b"".join(modulators)
            bag += 1
    bags += struct.pack("<HH", len(gens) // 4, len(mods) // 10)
    gens += struct.pack("<HH", 0, 0)
    mods += bytes(10)
    return table, bags, mods, gens


def phdr(fields, bag):
    label, program, bank = fields
    return name(label) + struct.pack("<HHHIII", program, bank, bag, 0, 0, 0)


def inst(fields, bag):
    return name(fields) + struct.pack("<H", bag)


def shdr(label, start, end, link=0, kind=MONO, rate=22050, key=60):
    return name(label) + struct.pack("<IIIIIBbHH", start, end, start + 2, end - 2, rate, key, 0, link, kind)


def ramp(points, step=37):
    return b"".join(struct.pack("<h", (i * step) % 20000 - 10000) for i in range(points))


# A modulator: velocity to attenuation, as the default one, in a zone of its own.
VELOCITY_MOD = struct.pack("<HHhHH", 0x0502, 48, 960, 0, 0)


def soundfont(presets, instruments, samples, smpl, version=(2, 1), info_extra=b"", pad_smpl=True):
    ptable, pbag, pmod, pgen = zones(presets, phdr, ("EOP", 0, 0))
    itable, ibag, imod, igen = zones(instruments, inst, "EOI")
    info = riff_list(b"INFO", [chunk(b"ifil", struct.pack("<HH", *version)), chunk(b"INAM", b"Seed\0\0")]
                     + ([info_extra] if info_extra else []))
    sdta = riff_list(b"sdta", [chunk(b"smpl", smpl, pad_smpl)])
    pdta = riff_list(b"pdta", [chunk(b"phdr", ptable), chunk(b"pbag", pbag), chunk(b"pmod", pmod),
                               chunk(b"pgen", pgen), chunk(b"inst", itable), chunk(b"ibag", ibag),
                               chunk(b"imod", imod), chunk(b"igen", igen),
                               chunk(b"shdr", b"".join(samples) + name("EOS") + bytes(26))])
    return chunk(b"RIFF", b"sfbk" + info + sdta + pdta)


def one_zone(oper, amount, *more):
    return [([*more, (oper, amount)], [])]


def plain():
    # Program 0 mono, program 5 a stereo pair of which only the left half is
    # named, program 9 a third sample, and a drum kit in bank 128.
    return soundfont(
        [(("Zero", 0, 0), one_zone(INSTRUMENT, 0)), (("Five", 5, 0), one_zone(INSTRUMENT, 1)),
         (("Nine", 9, 0), one_zone(INSTRUMENT, 2)), (("Kit", 0, 128), one_zone(INSTRUMENT, 3))],
        [("First", one_zone(SAMPLE_ID, 0)), ("Stereo", one_zone(SAMPLE_ID, 2)),
         ("Third", one_zone(SAMPLE_ID, 3)), ("Drums", one_zone(SAMPLE_ID, 0) + one_zone(SAMPLE_ID, 3, (KEY_RANGE, 0x7F40)))],
        [shdr("A", 0, 60), shdr("R", 120, 180, 2, RIGHT), shdr("L", 180, 240, 1, LEFT), shdr("T", 60, 100)],
        ramp(240))


def shared():
    # Two presets on one instrument, global zones with modulators, key ranges.
    global_zone = ([(PAN, 100)], [VELOCITY_MOD])
    return soundfont(
        [(("Zero", 0, 0), [global_zone] + one_zone(INSTRUMENT, 0)),
         (("Zero again", 0, 1), one_zone(INSTRUMENT, 0)),
         (("Seventy", 70, 0), one_zone(INSTRUMENT, 1, (KEY_RANGE, 0x3C00)) + one_zone(INSTRUMENT, 0, (KEY_RANGE, 0x7F3D)))],
        [("Split", [global_zone] + one_zone(SAMPLE_ID, 0, (KEY_RANGE, 0x3F00)) + one_zone(SAMPLE_ID, 1, (KEY_RANGE, 0x7F40))),
         ("Low", one_zone(SAMPLE_ID, 2))],
        [shdr("Lo", 0, 50), shdr("Hi", 50, 100, key=72), shdr("Bass", 100, 160, key=36)],
        ramp(160, 91))


def rom_and_odd():
    # A ROM sample beside one in the file, another INFO chunk, and an odd smpl
    # whose pad byte was left out; version 3, as a compressed file has.
    return soundfont(
        [(("Zero", 0, 0), one_zone(INSTRUMENT, 0)), (("Rom", 1, 0), one_zone(INSTRUMENT, 1))],
        [("Plain", one_zone(SAMPLE_ID, 0)), ("Rom", one_zone(SAMPLE_ID, 1))],
        [shdr("P", 0, 40), shdr("M", 5000, 6000, kind=ROM | MONO)],
        ramp(40) + b"\x11", version=(3, 0), info_extra=chunk(b"ICMT", b"seed"), pad_smpl=False)


SEEDS = {"plain": plain(), "shared": shared(), "rom_and_odd": rom_and_odd()}

if __name__ == "__main__":
    os.makedirs(HERE, exist_ok=True)
    for label, data in SEEDS.items():
        with open(os.path.join(HERE, label + ".sf2"), "wb") as f:
            f.write(data)
