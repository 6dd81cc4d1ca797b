#!/usr/bin/env python3
"""The layering check on small planted trees: each case is one file with one
include, and whether the check must refuse it."""
import pathlib
import subprocess
import sys
import tempfile

CHECK = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check-layers.py"

CASES = [
    # (file, include, refused)
    ("model/clsFoo.cpp", "library/clsINI.h", False),
    ("model/clsFoo.cpp", "shell/frmMain.h", True),
    ("library/clsFoo.cpp", "model/clsCommonData.h", True),
    ("platform/Foo.cpp", "library/clsLog.h", True),
    ("link/frmFoo.cpp", "shell/contract/StepScreen.h", True),
    ("shell/contract/StepFoo.cpp", "link/frmComm.h", False),
    ("screens/wizard/uscFoo.cpp", "shell/contract/StepScreen.h", False),
    ("screens/wizard/uscFoo.cpp", "screens/simple/uscStep2S.h", True),
    ("screens/simple/uscFoo.cpp", "shell/frmMain.h", True),
    ("shell/frmFoo.cpp", "screens/transfer/uscSend.h", True),
    ("app/main.cpp", "screens/transfer/uscSend.h", False),
    ("installer/lha/Foo.cpp", "installer/DataInstaller.h", True),
    ("installer/Foo.cpp", "installer/lha/LhaArchive.h", False),
    ("installer/Foo.cpp", "library/clsINI.h", True),
    ("installer/app/main.cpp", "installer/DataInstaller.h", False),
    ("library/clsFoo.cpp", "installer/lha/Crc16.h", True),
    ("screens/simple/uscFoo.cpp", "model/report/ReportExport.h", True),
    ("screens/wizard/uscFoo.cpp", "model/clsCommonData.h", False),
    ("shell/contract/FooScreen.cpp", "model/report/ReportExport.h", False),
    ("app/StepTable.cpp", "model/report/ReportExport.h", False),
]


def run(root):
    return subprocess.run([sys.executable, str(CHECK), str(root)], capture_output=True, text=True)


def main():
    failures = 0
    with tempfile.TemporaryDirectory() as tmp:
        root = pathlib.Path(tmp)
        if run(root).returncode != 0:
            print("an empty tree was refused")
            failures += 1
        for number, (name, include, refused) in enumerate(CASES):
            case = root / str(number)
            (case / name).parent.mkdir(parents=True)
            (case / name).write_text(f'#include "{include}"\n')
            result = run(case)
            if (result.returncode != 0) != refused:
                print(f"{name} including {include}: expected {'refusal' if refused else 'pass'}, got:\n{result.stdout}")
                failures += 1
            elif refused and f"{name}:1:" not in result.stdout:
                print(f"{name}: the refusal does not name the file and line:\n{result.stdout}")
                failures += 1
    print(f"{len(CASES) + 1 - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
