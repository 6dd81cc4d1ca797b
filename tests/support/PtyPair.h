#pragma once
// A pseudo-terminal pair for serial tests: the program under test opens
// slavePath() as its serial port; the test (or a simulated device) reads
// and writes the master side.
//
// Both sides are in raw mode. The pair keeps a slave descriptor of its own
// open until closeSlave(): without one, the master reports a hang-up
// before the program has opened the path, and again each time the program
// closes its port between two transfers. hangUp() closes the master, which
// the program sees as the line going away.
#include <QByteArray>
#include <QString>

class PtyPair
{
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair &) = delete;
    PtyPair &operator=(const PtyPair &) = delete;

    // False when the pair could not be made; error() says why.
    bool isOpen() const { return m_master >= 0; }
    QString error() const { return m_error; }
    // "/dev/pts/N"; stays valid (as a name) after hangUp().
    QString slavePath() const { return m_slavePath; }

    // -1 once closed or taken.
    int masterFd() const { return m_master; }
    // Hands the master descriptor over: the caller closes it from now on.
    // Returns -1 when there is none.
    int takeMasterFd();
    void closeSlave();
    // Closes the master descriptor.
    void hangUp();

    // Writes all bytes to the master. False when it is closed or fails.
    bool writeMaster(const QByteArray &bytes);
    // Waits up to timeoutMs for bytes on the master, then keeps reading
    // while more arrive within a few milliseconds. Runs the calling thread's
    // Qt events while it waits, so a port in the same thread keeps sending.
    // Returns what arrived (empty on time-out).
    QByteArray readMaster(int timeoutMs);
    // Reads until the bytes received end with `end` (or hold it), or the
    // time runs out; returns all bytes received.
    QByteArray readMasterUntil(const QByteArray &end, int timeoutMs);

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
    QString m_error;
};
