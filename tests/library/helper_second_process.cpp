// The second process of the library's sharing tests: plays a second copy
// of the program against files the test process is using at the same time.
//
//   tarnix_test_helper ini-command <folder> <count>
//       writes SYSTEM/COMMAND = "cmd-1" .. "cmd-<count>" into <folder>/Tarnix.ini
//       and reads each back at once; exit 2 when a write was lost.
//   tarnix_test_helper log <folder> <tag> <count>
//       writes <count> messages of three records each into <folder>/Shared.log.
//   tarnix_test_helper hand-over <ini file> <tag> <count>
//       hands "<tag>-1" .. "<tag>-<count>" over through the mailbox of
//       <ini file>, one after the other as second copies would; exit 2
//       when one could not be handed over.
#include "library/HandOver.h"
#include "library/clsINI.h"
#include "library/clsLog.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == "ini-command") {
        clsINI ini;
        ini.setIniPath(args[2]);
        const int count = args[3].toInt();
        for (int i = 1; i <= count; ++i) {
            const QString value = QStringLiteral("cmd-%1").arg(i);
            if (!ini.putIniData("SYSTEM", "COMMAND", value))
                return 3;
            const QString back = ini.getIniData("SYSTEM", "COMMAND", "", true);
            if (back != value) {
                std::fprintf(stderr, "wrote %s, read back %s\n", qPrintable(value), qPrintable(back));
                return 2;
            }
        }
        return 0;
    }
    if (args.size() == 5 && args[1] == "log") {
        clsLog log;
        log.setLogPath(args[2]);
        log.setLogFileName("Shared.log");
        const int count = args[4].toInt();
        for (int i = 1; i <= count; ++i) {
            // 229 bytes of text per record: three records per message.
            const QString head = QStringLiteral("%1-%2:").arg(args[3]).arg(i, 4, 10, QChar('0'));
            log.LogWrite(head + QString(3 * 229 - head.size(), QChar('x')));
        }
        return 0;
    }
    if (args.size() == 5 && args[1] == "hand-over") {
        HandOver mailbox(args[2]);
        const int count = args[4].toInt();
        for (int i = 1; i <= count; ++i) {
            if (!mailbox.post(QStringLiteral("%1-%2").arg(args[3]).arg(i))) {
                std::fprintf(stderr, "%s\n", qPrintable(mailbox.errorString()));
                return 2;
            }
        }
        return 0;
    }
    std::fprintf(stderr, "usage: see the comment at the top of the source\n");
    return 1;
}
