#!/usr/bin/env python3
"""Writes the setting files a new configuration of each mode saves as.

    tests/model/golden/make-golden.py

default.k4N, default.k4S and default.k4C: the defaults of a new
configuration (one instrument, the first category, model and type of the
shipped library of the mode), written out key by key from the file layout,
not from the program's writer, so the two can check each other. The
instrument's names come from the shipped data set under data/. cp932,
CR LF after every line. Running the script again reproduces the committed
bytes exactly.
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "..", "..", "data")


def listed(folder, want_dirs):
    names = [n for n in os.listdir(folder) if not n.startswith(".")
             and os.path.isdir(os.path.join(folder, n)) == want_dirs]
    return sorted(names, key=lambda n: (n.upper(), n))


def first_instrument(library):
    root = os.path.join(DATA, library)
    category = listed(root, True)[0]
    model = [n for n in listed(os.path.join(root, category), False) if n.lower().endswith("csv")][0]
    type_name = None
    with open(os.path.join(root, category, model), encoding="cp932") as f:
        in_type = False
        for line in f.read().splitlines():
            fields = line.split(",")
            if fields[0] == "TypeNo.":
                if in_type:
                    break
                in_type = fields[1] == "1"
            elif in_type and fields[0] == "TypeName":
                type_name = fields[1]
    return category, model[: -len(".csv")], type_name or "Type1"


def setting_file(mode):
    compatible = mode == 2
    category, device, type_name = first_instrument("Data_c" if compatible else "Data")
    lines = ["[SYSTEM]"]
    system1 = [("PLC", "0"), ("TrigReg", "0"), ("DataReg", "0"), ("DataInfo", "KV4 Setting Data File"),
               ("DataVersion", "1"), ("lDeviceCount", "1"), ("bWrite", "False"), ("TriggerAdr", "200"),
               ("WDataAdr", "400"), ("RDataAdr", "500"), ("lMaxTimer", "0")]
    system2 = [("DeviceMode", str(mode)), ("OccuTriggerAdr", "490" if compatible else "100"),
               ("bProConSet", "False" if mode == 1 else "True"), ("RStartAdr", "0"), ("WStartAdr", "0"),
               ("bCompCode", "False"), ("lCompCode", "800"), ("bReadTrigger", "False"),
               ("lReadTrigger", "810"), ("lMaxRWRegista", "200"), ("lWriteTrigAdr", "200"),
               ("lWriteDataAdr", "400")]
    # A fresh file: the second block of SYSTEM keys joins the first, ahead of
    # the instrument section written between them.
    lines += ["%s=%s" % kv for kv in system1 + system2]
    lines += ["[Device1]", "FolderIndex=0", "DeviceIndex=0", "TypeIndex=0",
              "lDReg=%d" % (500 if compatible else 600), "CategoryName=" + category,
              "DeviceName=" + device, "TypeName=" + type_name]
    for prefix, entry_mode in (("WData", 0), ("RData", 1)):
        for i in range(1, 201):
            lines += ["[%s%d]" % (prefix, i), "Mode=%d" % entry_mode, "No=0", "DevNo=0", "DevName=",
                      "ParamName=", "RefNo=", "DAddress="]
    return "".join(l + "\r\n" for l in lines).encode("cp932")


def main():
    for mode, ext in ((0, "k4N"), (1, "k4S"), (2, "k4C")):
        with open(os.path.join(HERE, "default." + ext), "wb") as f:
            f.write(setting_file(mode))


if __name__ == "__main__":
    main()
