#include "platform/serial/SerialSettings.h"

#include <QStringList>
#include <charconv>

namespace {

bool toInt(const QString &s, qint64 *out)
{
    const QByteArray b = s.toLatin1();
    if (b.isEmpty() || s.size() != b.size())
        return false;
    const char *end = b.constData() + b.size();
    const auto r = std::from_chars(b.constData(), end, *out);
    return r.ec == std::errc() && r.ptr == end;
}

} // namespace

std::optional<SerialSettings> SerialSettings::parse(const QString &text, QString *error)
{
    auto fail = [&](const QString &why) -> std::optional<SerialSettings> {
        if (error)
            *error = QStringLiteral("Invalid serial settings \"%1\": %2").arg(text, why);
        return std::nullopt;
    };
    const QStringList parts = text.split(u',');
    if (parts.size() != 4)
        return fail(QStringLiteral("expected baud,parity,data bits,stop bits"));

    SerialSettings s;
    qint64 baud = 0;
    if (!toInt(parts[0].trimmed(), &baud) || baud <= 0 || baud > 4000000)
        return fail(QStringLiteral("bad baud rate"));
    s.baudRate = static_cast<qint32>(baud);

    const QString p = parts[1].trimmed().toUpper();
    if (p == u"N")
        s.parity = Parity::None;
    else if (p == u"E")
        s.parity = Parity::Even;
    else if (p == u"O")
        s.parity = Parity::Odd;
    else if (p == u"M")
        s.parity = Parity::Mark;
    else if (p == u"S")
        s.parity = Parity::Space;
    else
        return fail(QStringLiteral("bad parity"));

    qint64 bits = 0;
    if (!toInt(parts[2].trimmed(), &bits) || bits < 5 || bits > 8)
        return fail(QStringLiteral("bad data bits"));
    s.dataBits = static_cast<int>(bits);

    const QString stop = parts[3].trimmed();
    if (stop == u"1")
        s.stopBits = StopBits::One;
    else if (stop == u"1.5")
        s.stopBits = StopBits::OneAndHalf;
    else if (stop == u"2")
        s.stopBits = StopBits::Two;
    else
        return fail(QStringLiteral("bad stop bits"));
    return s;
}

QString SerialSettings::toString() const
{
    static const char parityLetter[] = {'N', 'E', 'O', 'M', 'S'};
    static const char *const stop[] = {"1", "1.5", "2"};
    return QStringLiteral("%1,%2,%3,%4")
        .arg(baudRate)
        .arg(QLatin1Char(parityLetter[static_cast<int>(parity)]))
        .arg(dataBits)
        .arg(QLatin1String(stop[static_cast<int>(stopBits)]));
}
