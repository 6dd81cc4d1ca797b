#pragma once
// The device's command set: the frame of every command (STX, the fields,
// ETX, the block check, CR LF) built from a settings object, and every
// reply checked and taken into one. clsCommonData offers each as a member
// of its own (MakeCMD..., Check...Resp, whose comments say what each
// frame and reply holds); this is where they are built and checked.
#include <QByteArray>
#include <QList>
#include <QString>

class clsCommonData;

class CommandSet
{
public:
    // ---- builders ----------------------------------------------------------
    static QByteArray MakeCMDConnect(const clsCommonData &d);
    static QByteArray MakeCMDDisConnect(const clsCommonData &d);
    static QByteArray MakeSetModeWrite(const clsCommonData &d);
    static QByteArray MakeSetModeRead(const clsCommonData &d);
    static QByteArray MakeCMDCommonWrite(const clsCommonData &d);
    static QByteArray MakeCMDCommonRead(const clsCommonData &d);
    static QByteArray MakeCMDSimple(const clsCommonData &d, qint32 Mode, qint32 Index);
    static QByteArray MakeCMDSimpleRead(const clsCommonData &d, qint32 Mode, qint32 Index);
    static QByteArray MakeCMDProCon(const clsCommonData &d);
    static QByteArray MakeCMDProConRead(const clsCommonData &d);
    static QByteArray MakeCMDCompCode(const clsCommonData &d);
    static QByteArray MakeCMDCompCodeRead(const clsCommonData &d);
    static QByteArray MakeCMDDeviceWrite(const clsCommonData &d, qint32 Index);
    static QByteArray MakeCMDDeviceRead(const clsCommonData &d, qint32 Index);

    // ---- checkers (they write what the reply says into d) ------------------
    static bool CheckConnectResp(clsCommonData &d, const QByteArray &sResp);
    static bool CheckSetModeResp(clsCommonData &d, const QByteArray &sMsg);
    static QString CheckCommonResp(clsCommonData &d, const QByteArray &sMsg);
    static QString CheckSimpleResp(clsCommonData &d, const QByteArray &sMsg);
    static QString CheckProConResp(clsCommonData &d, const QByteArray &sMsg);
    static QString CheckCompCodeResp(clsCommonData &d, const QByteArray &sMsg);
    static bool CheckDeviceResp(clsCommonData &d, const QByteArray &sMsg);
    static qint32 ToRegSelect(clsCommonData &d, const QByteArray &sReg);

private:
    static QByteArray frame(const clsCommonData &d, const QByteArray &body);
    static QByteArray BoolToNum(bool b);
    static QList<QByteArray> cleanedFields(const clsCommonData &d, const QByteArray &sMsg);
    static bool instrumentChoiceExists(const clsCommonData &d, qint32 folder, qint32 device, qint32 type);
};
