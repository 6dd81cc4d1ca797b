// kv4d-sim: an independent KV4D on a pseudo-terminal, for manual runs and
// end-to-end tests. Prints the path to open as the serial port on its first
// line, then (unless --quiet) one line per frame received and answered,
// and serves until it is killed.
#include "Kv4dSim.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <csignal>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

std::string g_link;

void onSignal(int)
{
    if (!g_link.empty())
        ::unlink(g_link.c_str());
    ::_exit(0);
}

QByteArray readable(const QByteArray &b)
{
    static const char *const names[] = {"[NUL]", nullptr, "[STX]", "[ETX]", nullptr, "[ENQ]", "[ACK]"};
    QByteArray out;
    for (char c : b) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 7 && names[u])
            out += names[u];
        else if (c == '\r')
            out += "[CR]";
        else if (c == '\n')
            out += "[LF]";
        else if (u == 0x15)
            out += "[NAK]";
        else if (u < 0x20 || u >= 0x7F)
            out += "[" + QByteArray::number(u, 16).rightJustified(2, '0').toUpper() + "]";
        else
            out += c;
    }
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("kv4d-sim");
    QCommandLineParser p;
    p.setApplicationDescription("A simulated KV4D controller on a pseudo-terminal.");
    p.addHelpOption();
    QCommandLineOption delay("delay", "Answer each command after <ms> milliseconds.", "ms", "0");
    QCommandLineOption baud("baud", "Pace each reply at <baud> (10 bits a character; 0: no pacing).", "baud", "0");
    QCommandLineOption version("device-version", "Version text of the connect reply (empty: none).", "text", "200D");
    QCommandLineOption link("link", "Also make <path> a symbolic link to the pseudo-terminal.", "path");
    QCommandLineOption quiet("quiet", "Print only the pseudo-terminal path.");
    p.addOptions({delay, baud, version, link, quiet});
    p.process(app);

    bool ok = false;
    const int delayMs = p.value(delay).toInt(&ok);
    if (!ok || delayMs < 0) {
        std::fprintf(stderr, "kv4d-sim: bad --delay\n");
        return 2;
    }

    const int baudRate = p.value(baud).toInt(&ok);
    if (!ok || baudRate < 0) {
        std::fprintf(stderr, "kv4d-sim: bad --baud\n");
        return 2;
    }

    Kv4dSim sim;
    sim.setReplyDelay(delayMs);
    sim.setBaudRate(baudRate);
    sim.setVersion(p.value(version).toLatin1());
    if (!p.isSet(quiet)) {
        sim.setObserver([](const Kv4dSim::Frame &f) {
            std::printf("R %s\n", readable(f.bytes).constData());
            if (!f.reply.isEmpty())
                std::printf("S %s\n", readable(f.reply).constData());
            std::fflush(stdout);
        });
    }
    QString why;
    if (!sim.start(&why)) {
        std::fprintf(stderr, "kv4d-sim: %s\n", qPrintable(why));
        return 1;
    }
    if (p.isSet(link)) {
        const QString path = p.value(link);
        const QFileInfo existing(path);
        if (existing.exists() || existing.isSymLink()) {
            if (!existing.isSymLink()) {
                std::fprintf(stderr, "kv4d-sim: %s exists and is not a link\n", qPrintable(path));
                return 1;
            }
            ::unlink(path.toLocal8Bit().constData());
        }
        if (::symlink(sim.slavePath().toLocal8Bit().constData(), path.toLocal8Bit().constData()) != 0) {
            std::fprintf(stderr, "kv4d-sim: cannot make the link %s\n", qPrintable(path));
            return 1;
        }
        g_link = path.toStdString();
    }
    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);
    std::printf("%s\n", qPrintable(sim.slavePath()));
    std::fflush(stdout);
    return app.exec();
}
