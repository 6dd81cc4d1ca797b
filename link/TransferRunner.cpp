#include "link/TransferRunner.h"

#include "library/clsLibrary.h"
#include "library/mdlGlobals.h"
#include "link/LinkError.h"
#include "link/frmComm.h"
#include "model/clsCommonData.h"
#include "model/mdlComm.h"
#include "platform/serial/ByteChannel.h"

#include <QList>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

bool isTrue(const QString &s) { return s == QLatin1String("True"); }

// The reply split at every "," and cleaned as the checkers clean it.
QList<QByteArray> cleanedFields(const QByteArray &reply)
{
    QList<QByteArray> f = reply.split(',');
    gComm().CleanRespArray(f);
    return f;
}

// Under "/nocheck" the block check is not tested, so the control characters
// around the last field are turned into separators before a checker counts
// the fields.
QByteArray normalized(const QByteArray &reply)
{
    QByteArray out = reply;
    for (char &c : out)
        if (c == '\0' || c == '\x03' || c == '\r')
            c = ',';
    return out;
}

// The reply checker of a read step, on the settings object that takes it.
bool check(TransferPlan::Judge judge, clsCommonData &d, const QByteArray &reply)
{
    using J = TransferPlan::Judge;
    switch (judge) {
    case J::Connect: return d.CheckConnectResp(reply);
    case J::SetMode: return d.CheckSetModeResp(reply);
    case J::Common: return isTrue(d.CheckCommonResp(reply));
    case J::Device: return d.CheckDeviceResp(reply);
    case J::SimpleList: return isTrue(d.CheckSimpleResp(reply));
    case J::ProCon: return isTrue(d.CheckProConResp(reply));
    case J::CompCode: return isTrue(d.CheckCompCodeResp(reply));
    case J::Status:
    case J::Exchange: return true;
    }
    return false;
}

bool isNumber(const QByteArray &text)
{
    bool ok = false;
    text.toLong(&ok);
    return ok;
}

} // namespace

struct TransferRunner::Run
{
    const TransferPlan &plan;
    clsCommonData &data;
    // Where the replies are parsed while the run goes on: data itself, or
    // for a read-back the scratch object.
    clsCommonData *parsed = nullptr;
    std::unique_ptr<clsCommonData> scratch;
    // A read-back's replies as taken, in order, with their checkers.
    std::vector<std::pair<TransferPlan::Judge, QByteArray>> taken;
};

TransferRunner::TransferRunner(frmComm &link, QObject *parent)
    : QObject(parent)
    , m_link(link)
{
}

void TransferRunner::cancel()
{
    if (!m_running)
        return;
    m_cancel = true;
    m_link.Cancel = true;
}

bool TransferRunner::fail(Report &rep, const QString &error, const QString &reason)
{
    rep.error = error;
    rep.reason = reason;
    m_outcome = Outcome::Failed;
    m_errorString = rep.command + QStringLiteral(": Error") + error;
    if (!reason.isEmpty())
        m_errorString += QStringLiteral(" (") + reason + u')';
    m_last = rep;
    emit stepFailed(rep);
    return false;
}

bool TransferRunner::run(const TransferPlan &plan, clsCommonData &data, qint32 port)
{
    if (m_running || m_link.Transferring)
        return false;
    m_running = true;
    m_cancel = false;
    // A cancel left over from before this run is not meant for it.
    m_link.Cancel = false;
    m_outcome = Outcome::NotRun;
    m_errorString.clear();
    m_last = Report();

    Run r{plan, data, nullptr, nullptr, {}};
    const bool reading = plan.kind() == TransferPlan::Kind::ReadBack;
    // The register kinds are program-wide, and the mode reply of a
    // read-back sets them: they are kept aside with the settings.
    const qint32 trigKind = gTrigRegKind;
    const qint32 dataKind = gDataRegKind;
    if (reading) {
        r.scratch = std::make_unique<clsCommonData>();
        r.scratch->lMaxRWRegista = data.lMaxRWRegista;
        r.parsed = r.scratch.get();
    } else {
        r.parsed = &data;
    }

    m_link.OpenComm(port);
    bool ok = true;
    Report rep;
    for (int i = 0; ok; ++i) {
        rep = Report();
        rep.index = i;
        if (!plan.step(*r.parsed, i, &rep.step))
            break;
        rep.command = QStringLiteral("Command") + QString::fromLatin1(rep.step.code);
        if (i == 0 && !gDummyMode && !m_link.channel()->isOpen()) {
            // Every attempt would only wait for its time-out.
            ok = fail(rep, QString::number(LinkError::TimeOut), m_link.errorString());
            break;
        }
        ok = exchange(r, rep);
    }

    if (ok && reading) {
        // Every reply passed: the same replies, in the same order, fill the
        // program's settings object, parsed against the same library.
        for (const auto &[judge, reply] : r.taken) {
            if (!check(judge, data, reply)) {
                ok = fail(rep, data.sLastErrorCode);
                break;
            }
        }
    }
    if (ok) {
        m_outcome = Outcome::Passed;
        m_last = rep;
    }
    if (!ok && reading) {
        gTrigRegKind = trigKind;
        gDataRegKind = dataKind;
    }
    m_link.CloseComm();
    // The cancel was this run's; the link's next exchange must not see it.
    m_link.Cancel = false;
    m_running = false;
    return ok;
}

bool TransferRunner::exchange(Run &r, Report &rep)
{
    auto cancelledNow = [&] {
        if (!m_cancel && !m_link.Cancel)
            return false;
        rep.error = QString::number(LinkError::None);
        m_outcome = Outcome::Cancelled;
        m_errorString = rep.command + QStringLiteral(": cancelled");
        m_last = rep;
        emit cancelled(rep);
        return true;
    };
    if (cancelledNow())
        return false;
    emit stepStarted(rep);
    rep.parsed = r.parsed;
    const bool sent = m_link.Send(rep.step.frame, rep.step.blockCheck);
    rep.reply = m_link.Buffer();
    // A cancel that came as the reply completed counts as well: the link
    // forgets it when its next exchange starts.
    if (cancelledNow())
        return false;
    if (!sent)
        return fail(rep, QString::number(m_link.lLastErrCode));
    if (!judge(r, rep))
        return false;
    m_last = rep;
    emit stepPassed(rep);
    return true;
}

bool TransferRunner::judge(Run &r, Report &rep)
{
    using J = TransferPlan::Judge;
    const TransferPlan::Step &s = rep.step;
    if (s.judge == J::Exchange)
        return true;
    if (s.judge == J::Status) {
        const QList<QByteArray> fields = rep.reply.split(',');
        if (fields.size() < 3)
            return fail(rep, QString::number(m_link.lLastErrCode));
        const QString status = QString::fromLatin1(fields.at(2));
        if (gLib().ToLong(status, 0) != DeviceStatus::Accepted)
            return fail(rep, status);
        return true;
    }

    const QList<QByteArray> raw = cleanedFields(rep.reply);
    // A read the device refuses is answered with one field, its error
    // number, where the data would be.
    if (s.judge != J::Connect && raw.size() == 4 && isNumber(raw.at(2)))
        return fail(rep, QString::fromLatin1(raw.at(2)));
    // The link takes only a reply that echoes the request; a reply that
    // still names another instrument or list entry is not this step's.
    if (s.instrument > 0 && raw.value(0).toInt() != s.instrument)
        return fail(rep, QString::number(DeviceStatus::OutOfRange));
    if (s.listPosition > 0 && raw.size() > 2 && raw.at(2).toInt() != s.listPosition - 1)
        return fail(rep, QString::number(DeviceStatus::OutOfRange));

    const QByteArray reply = s.normalize ? normalized(rep.reply) : rep.reply;
    if (!check(s.judge, *r.parsed, reply))
        // A refused connect reply carries no error number of its own.
        return fail(rep, s.judge == J::Connect ? QString() : r.parsed->sLastErrorCode);
    if (r.scratch)
        r.taken.emplace_back(s.judge, reply);
    return true;
}
