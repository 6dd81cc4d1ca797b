#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_setting_file.

    fuzz/corpus/make_setting_file_corpus.py

The new configurations of Normal and Compatible mode (the committed golden
files), a Simple R/W file with three instruments, used list entries and
hexadecimal registers, that file cut short, and a few small hand-made
files: a foreign INI, a minimal one with odd spacing and case, and one with
out-of-range and oddly written numbers. Then the largest configurations a
user can make, so the fuzzer starts from inputs of that size: 31
instruments in each mode, and in Simple R/W mode with W registers and all
200 + 200 list entries in use. Their choices name the models the fuzz
target's small library holds. Running it again reproduces the committed
bytes exactly.
"""
import os
import shutil

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "fuzz_setting_file")
GOLDEN = os.path.join(HERE, "..", "..", "tests", "model", "golden")


def main():
    os.makedirs(OUT, exist_ok=True)
    for name in ("default.k4N", "default.k4C"):
        shutil.copyfile(os.path.join(GOLDEN, name), os.path.join(OUT, name))
    with open(os.path.join(GOLDEN, "default.k4S"), "rb") as f:
        t = f.read().decode("cp932")
    for a, b in (("TrigReg=0", "TrigReg=1"), ("DataReg=0", "DataReg=1"), ("lDeviceCount=1", "lDeviceCount=3"),
                 ("TriggerAdr=200", "TriggerAdr=C8"), ("lCompCode=800", "lCompCode=3E8")):
        t = t.replace(a, b)
    dev = ("[Device2]\r\nFolderIndex=1\r\nDeviceIndex=3\r\nTypeIndex=1\r\nlDReg=25D\r\nCategoryName=99_Other\r\n"
           "DeviceName=04_SAMPLE-6GROUP\r\nTypeName=\r\n[Device3]\r\nFolderIndex=0\r\nDeviceIndex=0\r\n"
           "TypeIndex=4\r\nlDReg=2A0\r\nCategoryName=01_DigitalController\r\nDeviceName=01_VC31\r\n"
           "TypeName=vbBlank\r\n")
    t = t.replace("[WData1]\r\n", dev + "[WData1]\r\n", 1)
    t = t.replace("[WData2]\r\nMode=0\r\nNo=0\r\nDevNo=0\r\nDevName=\r\nParamName=\r\nRefNo=",
                  "[WData2]\r\nMode=0\r\nNo=2\r\nDevNo=2\r\nDevName=04_SAMPLE-6GROUP\r\nParamName=測定値\r\n"
                  "RefNo=30001")
    t = t.replace("[RData200]\r\nMode=1\r\nNo=0\r\nDevNo=0\r\nDevName=\r\nParamName=\r\nRefNo=\r\nDAddress=",
                  "[RData200]\r\nMode=1\r\nNo=200\r\nDevNo=3\r\nDevName=01_VC31\r\nParamName=PV\r\nRefNo=30101\r\n"
                  "DAddress=3F2")
    used = t.encode("cp932")
    files = {
        "used.k4S": used,
        "truncated.k4S": used[: len(used) // 3],
        "short.k4N": b"[SYSTEM]\r\nDataInfo=KV4 Setting Data File\r\nDataVersion=0.5\r\nlDeviceCount=2\r\n"
                     b"DeviceMode=0\r\n[Device1]\r\nFolderIndex=9\r\n[device2]\r\nlDReg= 700 \r\n",
        "foreign.ini": b"[SYSTEM]\r\nVersion=1.00.0000\r\nLangFileName=JP.txt\r\n",
        "edge.k4S": b"; comment\r\n[SYSTEM]\r\nDataInfo = KV4 Setting Data File\r\nDataVersion=1.0\r\n"
                    b"DeviceMode=1\r\nlMaxRWRegista=2\r\nlDeviceCount=1\r\n[Device1]\r\nTypeIndex=-5\r\n"
                    b"[WData1]\r\nDevNo=31\r\nDAddress=FFFFFFFF\r\n[WData2]\r\nDevNo=&H1F\r\n[RData1]\r\nDevNo=0\r\n"
                    b"[RData2]\r\nDevNo=2.5\r\n[SYSTEM]\r\nPLC=7\r\n",
    }
    files.update(largest())
    for name, data in files.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


# The fuzz target's library: Normal (and Simple R/W) categories
# 01_DigitalController and 99_Other, one model each; Compatible 01_Controller.
NORMAL_MODELS = (("01_DigitalController", "01_VC31"), ("99_Other", "04_SAMPLE-6GROUP"))
COMPAT_MODELS = (("01_Controller", "01_VC31"),)


def largest():
    out = {}
    for mode, name, models, first in ((0, "full31.k4N", NORMAL_MODELS, 600), (2, "full31.k4C", COMPAT_MODELS, 500),
                                      (1, "full31.k4S", NORMAL_MODELS, 1000)):
        hexa = mode == 1
        addr = (lambda v: "%X" % v) if hexa else str
        system = [("PLC", "0"), ("TrigReg", "1" if hexa else "0"), ("DataReg", "1" if hexa else "0"),
                  ("DataInfo", "KV4 Setting Data File"), ("DataVersion", "1"), ("lDeviceCount", "31"),
                  ("bWrite", "False"), ("TriggerAdr", addr(3000)), ("WDataAdr", addr(3400)),
                  ("RDataAdr", addr(3500)), ("lMaxTimer", "3")]
        lines = ["[SYSTEM]"] + ["%s=%s" % kv for kv in system]
        for i in range(1, 32):
            folder = (i - 1) % len(models)
            category, model = models[folder]
            lines += ["[Device%d]" % i, "FolderIndex=%d" % folder, "DeviceIndex=0", "TypeIndex=%d" % ((i - 1) % 5),
                      "lDReg=%s" % addr(first + 40 * (i - 1)), "CategoryName=" + category, "DeviceName=" + model,
                      "TypeName=Type%d" % i]
        lines += ["[SYSTEM]"] + ["%s=%s" % kv for kv in (
            ("DeviceMode", str(mode)), ("OccuTriggerAdr", addr(150)), ("bProConSet", "False" if hexa else "True"),
            ("RStartAdr", addr(2440)), ("WStartAdr", addr(2240)), ("bCompCode", "True"), ("lCompCode", addr(3900)),
            ("bReadTrigger", "True"), ("lReadTrigger", addr(3910)), ("lMaxRWRegista", "200"),
            ("lWriteTrigAdr", addr(4200)), ("lWriteDataAdr", addr(4400)))]
        for section, list_mode, ref in (("WData", 0, 30100), ("RData", 1, 10000)):
            for i in range(1, 201):
                dev = (i - 1) % 31 + 1 if section == "WData" else 31 - (i - 1) % 31
                used = hexa
                lines += ["[%s%d]" % (section, i), "Mode=%d" % list_mode, "No=%d" % (i if used else 0),
                          "DevNo=%d" % (dev if used else 0),
                          "DevName=" + (models[(dev - 1) % len(models)][1] if used else ""),
                          "ParamName=" + ("P%d" % i if used else ""), "RefNo=" + (str(ref + i) if used else ""),
                          "DAddress=" + (addr(2240 + i) if used else "")]
        out[name] = ("\r\n".join(lines) + "\r\n").encode("cp932")
    return out


if __name__ == "__main__":
    main()
