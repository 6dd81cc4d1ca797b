#pragma once
// A small stand-in for the Data installer, for the tests of the data-folder
// refresh: a shell script that fills the folder it sits in (a Data folder
// with its Version.txt, the Lang folder with JP.TXT) and notes how it ran.
#include <QByteArray>

inline const QByteArray kStandInData = "#!/bin/sh\n"
                                       "d=$(dirname \"$0\")\n"
                                       "mkdir -p \"$d/Data\" \"$d/Lang\"\n"
                                       "printf 'V1.10\\r\\nnotes\\r\\n' > \"$d/Data/Version.txt\"\n"
                                       "printf '[Language]\\r\\n' > \"$d/Lang/JP.TXT\"\n"
                                       "echo \"$# $(pwd)\" > \"$d/ran\"\n";
