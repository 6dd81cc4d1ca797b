#pragma once
// The serial-port settings text of the program INI, "19200,E,7,1": baud
// rate, parity, data bits and stop bits, comma-separated.
#include <QString>
#include <optional>

class SerialSettings
{
public:
    enum class Parity { None, Even, Odd, Mark, Space };
    enum class StopBits { One, OneAndHalf, Two };

    qint32 baudRate = 19200;
    Parity parity = Parity::Even;
    int dataBits = 7;
    StopBits stopBits = StopBits::One;

    // Reads a settings text. Blanks around each part are allowed; the
    // parity letter may be in either case; stop bits are "1", "1.5" or "2"
    // (a "." whatever the locale). Returns nothing and puts a readable
    // reason into *error (when given) for any other text.
    static std::optional<SerialSettings> parse(const QString &text, QString *error = nullptr);
    // The settings in the same form, e.g. "19200,E,7,1".
    QString toString() const;
};
