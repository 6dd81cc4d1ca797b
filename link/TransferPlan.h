#pragma once
// What one transfer with the KV4D consists of, in the device's order: the
// frames of a send, the reads of a read-back, or the connect of a
// connection check; for each step the frame, whether its reply must pass
// the block check and how the reply is judged. TransferRunner drives the
// serial link through a plan; the screens only show what it reports.
//
// A plan is a rule rather than a list made in advance: a read-back learns
// the mode, the instrument count and the list length from the replies, so
// each step is chosen from the settings object's values when it is
// reached (steps() gives the whole list for the values it holds now).
//
// Send: connect 90, mode 92, the common setting of the mode (00, 40 or 50),
// instruments 01..count, in Simple R/W mode the write list 41 and the read
// list 42 (one frame per position 1..lMaxRWRegista), the program-controller
// triggers 43 (not in Compatible mode), in Simple R/W mode the completion
// code 44, then the end command 91. Every reply is judged by its status.
//
// Read-back: connect 90, mode 92, the common setting of the mode read back,
// instruments 01..count read back and, in Simple R/W mode, every write-list
// and read-list position, 43 and 44; then the end command 91. Each reply but
// those to 90 and 91 passes its block check unless the plan was made with
// noCheck, and goes to the settings object's checker for it.
//
// Connection check: connect 90 alone; the reply goes to CheckConnectResp,
// which keeps the device's version whatever the status says.
#include <QByteArray>
#include <QList>
#include <QtGlobal>

class clsCommonData;

class TransferPlan
{
public:
    enum class Kind { Send, ReadBack, ConnectionCheck };

    // How the reply to a step is judged.
    enum class Judge {
        Status,     // a write's reply: its status field must be 1
        Connect,    // CheckConnectResp
        SetMode,    // CheckSetModeResp
        Common,     // CheckCommonResp
        Device,     // CheckDeviceResp
        SimpleList, // CheckSimpleResp
        ProCon,     // CheckProConResp
        CompCode,   // CheckCompCodeResp
        Exchange,   // nothing to judge: a complete reply is enough
    };

    struct Step
    {
        QByteArray frame;        // as the settings object builds it
        QByteArray code;         // the command code as sent: "90", "02", "41"
        bool blockCheck = false; // the reply must pass its block check
        Judge judge = Judge::Status;
        bool normalize = false;  // NUL, ETX and CR become "," before the checker
        qint32 instrument = 0;   // 1..31 on an instrument's step, else 0
        qint32 listPosition = 0; // 1..lMaxRWRegista on a list entry's step, else 0
    };

    static TransferPlan send();
    // noCheck: the start switch "/nocheck" (no block check, and the mode,
    // instrument and program-controller replies normalised).
    static TransferPlan readBack(bool noCheck);
    static TransferPlan connectionCheck();

    Kind kind() const { return m_kind; }
    bool noCheck() const { return m_noCheck; }

    // Step `index` (from 0) for the values d holds now; false (and *out
    // untouched) past the last step or for a negative index.
    bool step(const clsCommonData &d, int index, Step *out) const;
    // Every step for the values d holds now.
    QList<Step> steps(const clsCommonData &d) const;

private:
    TransferPlan(Kind kind, bool noCheck)
        : m_kind(kind)
        , m_noCheck(noCheck)
    {
    }

    Kind m_kind;
    bool m_noCheck;
};
