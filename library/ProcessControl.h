#pragma once
// Ticks, sleeps that keep the message loop running, and starting and
// waiting for other processes: the system services behind clsLibrary's
// members of the same names (see there for what each returns).
#include <QObject>
#include <QString>

class ProcessControl
{
public:

    // As the clsLibrary members.
    static quint32 win32GetTickCount();
    static void win32Sleep(qint32 lMSec);
    static qint64 shellEx(QObject *hwnd, const QString &FileName);
    static qint32 win32WaitForSingleObject(qint64 lHandle, qint32 lTimeOut);
};
