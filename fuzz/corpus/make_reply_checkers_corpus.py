#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_reply_checkers.

    fuzz/corpus/make_reply_checkers_corpus.py

Each file is one byte choosing the checker (0 connect, 1 mode, 2 common
setting, 3 list entry, 4 program controller, 5 completion code, 6
instrument) followed by a reply: good replies of each kind, the replies a
simulated device gives, short ones and ones with numbers out of range.
Running it again reproduces the committed bytes exactly.
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "fuzz_reply_checkers")


def frame(body):
    s = (sum(body.encode("latin-1")) + 3) & 0xFF
    h = "0123456789ABCDEF"
    return ("\x02" + body + "\x03" + h[s & 15] + h[s >> 4] + "\r\n").encode("latin-1")


INSTRUMENT = "00600,30101,03,10001,03,00000,00,00000,00,00000,00,00000,00,030,010,300,"

SEEDS = [
    ("connect", 0, frame("90,1,1,200D,")),
    ("connect_old", 0, frame("90,1,1,")),
    ("connect_refused", 0, frame("90,1,2,115 ,")),
    ("mode_simple", 1, frame("92,0,1,0,1,1,")),
    ("mode_compatible", 1, frame("92,0,2,2,0,0,")),
    ("mode_bad_kind", 1, frame("92,0,0,0,5,0,")),
    ("mode_out_of_range", 1, frame("92,0,7,9,0,0,")),
    ("common_normal", 2, frame("00,0, 2,99,  123,  234,  345,  456,")),
    ("common_simple", 2, frame("40,0,2,3,4,5,6,")),
    ("common_count_32", 2, frame("00,0,32,06,00100,00200,00400,00500,")),
    ("common_short", 2, frame("00,0,02,")),
    ("entry_write", 3, frame("41,0,0004,01,30101,")),
    ("entry_read_last", 3, frame("42,0,0199,03,40625,")),
    ("entry_out_of_range", 3, frame("41,0,0200,32,30101,")),
    ("procon", 4, frame("43,0,1,3,4,5,")),
    ("compcode", 5, frame("44,0,1,00800,0,00810,")),
    ("instrument_1", 6, frame("01,0," + INSTRUMENT + "01,01,01,")),
    ("instrument_3_other_model", 6, frame("03,0," + INSTRUMENT + "01,02,03,")),
    ("instrument_simulated", 6, frame("02,0,    3,    4, 5,    6, 7,8,9,10,11,12,13,14,15,16,17,18,1,2,3,")),
    ("instrument_index_out", 6, frame("01,0," + INSTRUMENT + "09,01,01,")),
    ("instrument_short", 6, frame("01,0," + INSTRUMENT)),
    ("just_four", 2, b"4"),
]


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, checker, reply in SEEDS:
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(bytes([checker]) + reply)


if __name__ == "__main__":
    main()
