#include "FakeSpreadsheet.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

QString columnName(qint32 lCol)
{
    QString s;
    for (qint32 c = lCol; c > 0; c = (c - 1) / 26)
        s.prepend(QChar(u'A' + (c - 1) % 26));
    return s;
}

// What the report gets from start(): forwards to the one fake application
// and ends it when dropped, as the real client ends its office.
class FakeView : public SpreadsheetApp
{
public:
    explicit FakeView(FakeSpreadsheet &app) : m_app(app) {}
    ~FakeView() override { m_app.quit(); }
    SpreadsheetBook *open(const QString &sPath) override { return m_app.open(sPath); }
    SpreadsheetBook *create() override { return m_app.create(); }
    void closeBook() override { m_app.closeBook(); }
    void quit() override { m_app.quit(); }
    bool running() const override { return m_app.running(); }
    QString errorString() const override { return m_app.errorString(); }

private:
    FakeSpreadsheet &m_app;
};

} // namespace

// ---- FakeSheet ---------------------------------------------------------------

bool FakeSheet::setName(const QString &sName)
{
    if (sName.isEmpty() || (m_book && m_book->sheetByName(sName) && sName != m_name))
        return false;
    m_name = sName;
    return true;
}

QString FakeSheet::cellText(qint32 lRow, qint32 lCol) const
{
    const Cell c = m_cells.value({lRow, lCol});
    return c.isNumber ? QString::number(c.number, 'g', 15) : c.text;
}

bool FakeSheet::setCellText(qint32 lRow, qint32 lCol, const QString &sText)
{
    if (lRow < 1 || lCol < 1)
        return false;
    Cell &c = m_cells[{lRow, lCol}];
    c.text = sText;
    c.isNumber = false;
    if (sText.isEmpty() && c.format.isEmpty())
        m_cells.remove({lRow, lCol});
    return true;
}

bool FakeSheet::setCellNumber(qint32 lRow, qint32 lCol, double dValue)
{
    if (lRow < 1 || lCol < 1)
        return false;
    Cell &c = m_cells[{lRow, lCol}];
    c.text.clear();
    c.isNumber = true;
    c.number = dValue;
    return true;
}

QString FakeSheet::numberFormat(qint32 lRow, qint32 lCol) const
{
    const QString f = m_cells.value({lRow, lCol}).format;
    return f.isEmpty() ? QStringLiteral("General") : f;
}

bool FakeSheet::setNumberFormat(qint32 lRow, qint32 lCol, const QString &sFormat)
{
    if (lRow < 1 || lCol < 1)
        return false;
    m_cells[{lRow, lCol}].format = sFormat;
    return true;
}

QStringList FakeSheet::cellMap() const
{
    QStringList out;
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it) {
        if (!it->isNumber && it->text.isEmpty())
            continue;
        const QString where = columnName(it.key().second) + QString::number(it.key().first);
        out << where + u'=' + (it->isNumber ? u'#' + QString::number(it->number, 'g', 15) : it->text);
    }
    return out;
}

// ---- FakeBook ----------------------------------------------------------------

FakeBook::FakeBook(const FakeBook &other) : selected(other.selected), m_owner(other.m_owner)
{
    for (const auto &s : other.m_sheets) {
        auto copy = std::make_unique<FakeSheet>(*s);
        copy->m_book = this;
        m_sheets.push_back(std::move(copy));
    }
}

FakeBook &FakeBook::operator=(const FakeBook &other)
{
    if (this != &other) {
        FakeBook copy(other);
        selected = copy.selected;
        m_owner = copy.m_owner;
        m_sheets = std::move(copy.m_sheets);
        for (const auto &s : m_sheets)
            s->m_book = this;
    }
    return *this;
}

SpreadsheetSheet *FakeBook::sheetAt(qint32 lIndex)
{
    return lIndex >= 1 && lIndex <= sheetCount() ? m_sheets[size_t(lIndex - 1)].get() : nullptr;
}

SpreadsheetSheet *FakeBook::sheetByName(const QString &sName) { return fakeSheet(sName); }

FakeSheet *FakeBook::fakeSheet(const QString &sName)
{
    for (const auto &s : m_sheets)
        if (s->name() == sName)
            return s.get();
    return nullptr;
}

SpreadsheetSheet *FakeBook::addSheet(const QString &sName)
{
    if (sName.isEmpty() || fakeSheet(sName))
        return nullptr;
    m_sheets.push_back(std::make_unique<FakeSheet>(sName));
    m_sheets.back()->m_book = this;
    return m_sheets.back().get();
}

void FakeBook::selectSheet(SpreadsheetSheet *sheet)
{
    if (sheet)
        selected = sheet->name();
}

bool FakeBook::saveAs(const QString &sPath)
{
    if (!m_owner || !m_owner->running()) {
        m_error = QStringLiteral("the application has ended");
        return false;
    }
    m_owner->calls << QStringLiteral("save");
    if (m_owner->failSaves || !FakeSpreadsheet::write(sPath, *this)) {
        m_error = QStringLiteral("cannot write ") + sPath;
        return false;
    }
    return true;
}

// ---- FakeSpreadsheet ---------------------------------------------------------

bool FakeSpreadsheet::available()
{
    ++probes;
    return installed;
}

SpreadsheetApp *FakeSpreadsheet::start(QString &sError)
{
    if (!installed || failStart || m_running) {
        sError = QStringLiteral("the spreadsheet application cannot be started");
        return nullptr;
    }
    ++starts;
    m_running = true;
    calls << QStringLiteral("start");
    return new FakeView(*this);
}

SpreadsheetBook *FakeSpreadsheet::open(const QString &sPath)
{
    closeBook();
    if (!m_running)
        return nullptr;
    calls << QStringLiteral("open ") + sPath;
    m_book = read(sPath);
    if (!m_book) {
        m_error = QStringLiteral("cannot open ") + sPath;
        return nullptr;
    }
    m_book->m_owner = this;
    return m_book.get();
}

SpreadsheetBook *FakeSpreadsheet::create()
{
    closeBook();
    if (!m_running)
        return nullptr;
    calls << QStringLiteral("create");
    m_book = std::make_unique<FakeBook>();
    m_book->m_owner = this;
    m_book->addSheet(QStringLiteral("Sheet1"));
    return m_book.get();
}

void FakeSpreadsheet::closeBook()
{
    if (m_book)
        calls << QStringLiteral("close");
    m_book.reset();
}

void FakeSpreadsheet::quit()
{
    if (!m_running)
        return;
    closeBook();
    m_running = false;
    ++quits;
    calls << QStringLiteral("quit");
}

bool FakeSpreadsheet::write(const QString &sPath, const FakeBook &book)
{
    QJsonArray sheets;
    for (const auto &sh : book.m_sheets) {
        QJsonArray cells;
        for (auto it = sh->m_cells.cbegin(); it != sh->m_cells.cend(); ++it)
            cells.append(QJsonObject{{"r", it.key().first},
                                     {"c", it.key().second},
                                     {"t", it->text},
                                     {"n", it->isNumber},
                                     {"v", it->number},
                                     {"f", it->format}});
        sheets.append(QJsonObject{{"name", sh->name()}, {"cells", cells}});
    }
    QFile f(sPath);
    const QByteArray bytes =
        QJsonDocument(QJsonObject{{"fakeWorkbook", 1}, {"selected", book.selected}, {"sheets", sheets}}).toJson();
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

std::unique_ptr<FakeBook> FakeSpreadsheet::read(const QString &sPath)
{
    QFile f(sPath);
    if (!f.open(QIODevice::ReadOnly))
        return nullptr;
    const QJsonObject root = QJsonDocument::fromJson(f.readAll()).object();
    if (root.value("fakeWorkbook").toInt() != 1)
        return nullptr;
    auto book = std::make_unique<FakeBook>();
    book->selected = root.value("selected").toString();
    for (const QJsonValue &sv : root.value("sheets").toArray()) {
        FakeSheet *sh = static_cast<FakeSheet *>(book->addSheet(sv.toObject().value("name").toString()));
        if (!sh)
            return nullptr;
        for (const QJsonValue &cv : sv.toObject().value("cells").toArray()) {
            const QJsonObject o = cv.toObject();
            FakeSheet::Cell c;
            c.text = o.value("t").toString();
            c.isNumber = o.value("n").toBool();
            c.number = o.value("v").toDouble();
            c.format = o.value("f").toString();
            sh->m_cells.insert({o.value("r").toInt(), o.value("c").toInt()}, c);
        }
    }
    return book;
}

FakeBook FakeSpreadsheet::bookWith(const QString &sSheet, const QMap<QString, QString> &cells)
{
    static const QRegularExpression a1(QStringLiteral("^([A-Z]+)([0-9]+)$"));
    FakeBook book;
    auto *sh = static_cast<FakeSheet *>(book.addSheet(sSheet));
    for (auto it = cells.cbegin(); it != cells.cend(); ++it) {
        const auto m = a1.match(it.key());
        qint32 col = 0;
        for (QChar ch : m.captured(1))
            col = col * 26 + (ch.unicode() - u'A' + 1);
        const qint32 row = m.captured(2).toInt();
        if (it.value().startsWith(u'#'))
            sh->setCellNumber(row, col, it.value().mid(1).toDouble());
        else
            sh->setCellText(row, col, it.value());
    }
    return book;
}
