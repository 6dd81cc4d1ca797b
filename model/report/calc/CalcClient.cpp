// The LibreOffice Calc client of the Excel report, built as a plugin that
// tarnix loads at run time (see model/report/CalcPlugin).
//
// Every application object starts an office of its own: a headless soffice
// with a private, fresh profile folder, reached over a named UNO pipe. The
// user's running office (if any) never sees us, and we never terminate it.
// The office process and its end on every way out are OfficeProcess's; a
// Watchdog kills the office when a single call hangs, so a stuck office
// cannot hang the program. This file holds the Calc calls.
#include "OfficeProcess.h"
#include "Watchdog.h"

#include "model/report/Spreadsheet.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cppuhelper/bootstrap.hxx>
#include <osl/file.hxx>
#include <rtl/bootstrap.hxx>
#include <rtl/ustring.hxx>

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/bridge/XUnoUrlResolver.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/Locale.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/table/CellContentType.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/text/XTextRange.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XNumberFormats.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>

extern char **environ;

namespace css = com::sun::star;
using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

namespace {

constexpr const char *kProgramDir = TARNIX_LO_PROGRAM;

rtl::OUString ou(const QString &s)
{
    return rtl::OUString(reinterpret_cast<const sal_Unicode *>(s.utf16()), sal_Int32(s.size()));
}
QString qs(const rtl::OUString &s) { return QString::fromUtf16(reinterpret_cast<const char16_t *>(s.getStr()), s.getLength()); }
rtl::OUString ouAscii(const char *s) { return rtl::OUString::createFromAscii(s); }

rtl::OUString fileUrl(const QString &path)
{
    rtl::OUString url;
    osl::FileBase::getFileURLFromSystemPath(ou(path), url);
    return url;
}

css::beans::PropertyValue prop(const char *name, const Any &v)
{
    css::beans::PropertyValue p;
    p.Name = ouAscii(name);
    p.Value = v;
    return p;
}

bool executable(const std::string &p) { return ::access(p.c_str(), X_OK) == 0; }

using calc::nowMs;
using calc::OfficeProcess;
using calc::Watchdog;

// The local end of the UNO bridge, made once per process. The type library
// must hold the office types too, or the first office call crashes inside
// the bridge; fundamentalrc of the office names them.
Reference<css::uno::XComponentContext> localContext()
{
    static Reference<css::uno::XComponentContext> ctx = [] {
        rtl::OUString ini = fileUrl(QString::fromUtf8(kProgramDir) + QStringLiteral("/fundamentalrc"));
        rtl::OUString dummy;
        if (!rtl::Bootstrap::get(ouAscii("URE_BOOTSTRAP"), dummy))
            rtl::Bootstrap::set(ouAscii("URE_BOOTSTRAP"), rtl::Bootstrap::encode(ini));
        return cppu::defaultBootstrap_InitialComponentContext();
    }();
    return ctx;
}

class CalcApp;

// Every call into the office goes through one of these: it arms the
// watchdog and turns any failure into an error text.
class Call
{
public:
    explicit Call(Watchdog *w) : m_w(w)
    {
        if (m_w)
            m_w->enter();
    }
    ~Call()
    {
        if (m_w)
            m_w->leave();
    }

private:
    Watchdog *m_w;
};

QString describe(const css::uno::Exception &e, const Watchdog *w)
{
    if (w && w->fired())
        return QStringLiteral("LibreOffice did not answer and was ended");
    const QString m = qs(e.Message);
    return m.isEmpty() ? QStringLiteral("LibreOffice refused the call") : m;
}

class CalcSheet : public SpreadsheetSheet
{
public:
    CalcSheet(Reference<css::sheet::XSpreadsheet> s, Reference<css::util::XNumberFormats> f, Watchdog *w,
              QString *error)
        : m_sheet(std::move(s)), m_formats(std::move(f)), m_w(w), m_error(error)
    {
    }
    const Reference<css::sheet::XSpreadsheet> &ref() const { return m_sheet; }

    QString name() const override
    {
        return guarded(QString(), [&] { return qs(Reference<css::container::XNamed>(m_sheet, UNO_QUERY_THROW)->getName()); });
    }
    bool setName(const QString &sName) override
    {
        return guarded(false, [&] {
            Reference<css::container::XNamed>(m_sheet, UNO_QUERY_THROW)->setName(ou(sName));
            return true;
        });
    }
    // Cells are read a block at a time: one call for a block instead of
    // one per cell keeps a scan of the report's rectangle (10,000 cells)
    // well under a second. Writes keep the blocks read so far up to date.
    QString cellText(qint32 r, qint32 c) const override
    {
        return guarded(QString(), [&] {
            if (r < 1 || c < 1)
                return QString();
            const std::vector<QString> &b = block(r, c);
            return b[size_t(((r - 1) % kBlock) * kBlock + (c - 1) % kBlock)];
        });
    }
    bool setCellText(qint32 r, qint32 c, const QString &s) override
    {
        return guarded(false, [&] {
            Reference<css::text::XTextRange>(at(r, c), UNO_QUERY_THROW)->setString(ou(s));
            remember(r, c, s);
            return true;
        });
    }
    bool setCellNumber(qint32 r, qint32 c, double v) override
    {
        return guarded(false, [&] {
            at(r, c)->setValue(v);
            remember(r, c, QString::number(v, 'g', 15));
            return true;
        });
    }
    QString numberFormat(qint32 r, qint32 c) const override
    {
        return guarded(QString(), [&] {
            sal_Int32 key = 0;
            Reference<css::beans::XPropertySet>(at(r, c), UNO_QUERY_THROW)->getPropertyValue(ouAscii("NumberFormat")) >>= key;
            rtl::OUString code;
            m_formats->getByKey(key)->getPropertyValue(ouAscii("FormatString")) >>= code;
            const QString f = qs(code);
            return f.isEmpty() ? QStringLiteral("General") : f;
        });
    }
    bool setNumberFormat(qint32 r, qint32 c, const QString &sFormat) override
    {
        return guarded(false, [&] {
            const css::lang::Locale loc;
            sal_Int32 key = m_formats->queryKey(ou(sFormat), loc, false);
            if (key == -1)
                key = m_formats->addNew(ou(sFormat), loc);
            Reference<css::beans::XPropertySet>(at(r, c), UNO_QUERY_THROW)->setPropertyValue(ouAscii("NumberFormat"), Any(key));
            return true;
        });
    }

private:
    static constexpr qint32 kBlock = 64;
    Reference<css::sheet::XSpreadsheet> m_sheet;
    Reference<css::util::XNumberFormats> m_formats;
    Watchdog *m_w;
    QString *m_error;
    mutable std::map<std::pair<qint32, qint32>, std::vector<QString>> m_blocks;

    const std::vector<QString> &block(qint32 r, qint32 c) const
    {
        const std::pair<qint32, qint32> key{(r - 1) / kBlock, (c - 1) / kBlock};
        auto it = m_blocks.find(key);
        if (it != m_blocks.end())
            return it->second;
        std::vector<QString> texts(size_t(kBlock) * kBlock);
        Reference<css::table::XCellRange> range = m_sheet->getCellRangeByPosition(
            key.second * kBlock, key.first * kBlock, key.second * kBlock + kBlock - 1, key.first * kBlock + kBlock - 1);
        const Sequence<Sequence<Any>> data = Reference<css::sheet::XCellRangeData>(range, UNO_QUERY_THROW)->getDataArray();
        for (sal_Int32 i = 0; i < data.getLength() && i < kBlock; ++i) {
            const Sequence<Any> &row = data[i];
            for (sal_Int32 j = 0; j < row.getLength() && j < kBlock; ++j) {
                double d = 0;
                rtl::OUString t;
                if (row[j] >>= t)
                    texts[size_t(i * kBlock + j)] = qs(t);
                else if (row[j] >>= d)
                    texts[size_t(i * kBlock + j)] = QString::number(d, 'g', 15);
            }
        }
        return m_blocks.emplace(key, std::move(texts)).first->second;
    }
    void remember(qint32 r, qint32 c, const QString &s)
    {
        const auto it = m_blocks.find({(r - 1) / kBlock, (c - 1) / kBlock});
        if (it != m_blocks.end())
            it->second[size_t(((r - 1) % kBlock) * kBlock + (c - 1) % kBlock)] = s;
    }

    Reference<css::table::XCell> at(qint32 r, qint32 c) const
    {
        if (r < 1 || c < 1)
            throw css::uno::RuntimeException(ouAscii("no such cell"));
        return m_sheet->getCellByPosition(c - 1, r - 1); // column first, from 0
    }
    template <class T, class F> T guarded(T fallback, F f) const
    {
        Call call(m_w);
        try {
            return f();
        } catch (const css::uno::Exception &e) {
            *m_error = describe(e, m_w);
        } catch (const std::exception &e) {
            *m_error = QString::fromLocal8Bit(e.what());
        }
        return fallback;
    }
};

class CalcBook : public SpreadsheetBook
{
public:
    CalcBook(Reference<css::lang::XComponent> comp, Watchdog *w) : m_comp(std::move(comp)), m_w(w)
    {
        Reference<css::util::XNumberFormatsSupplier> fs(m_comp, UNO_QUERY_THROW);
        m_formats = fs->getNumberFormats();
        m_sheets = Reference<css::sheet::XSpreadsheetDocument>(m_comp, UNO_QUERY_THROW)->getSheets();
    }
    ~CalcBook() override { close(); }

    void close()
    {
        if (!m_comp.is())
            return;
        Call call(m_w);
        try {
            Reference<css::util::XCloseable> c(m_comp, UNO_QUERY);
            if (c.is())
                c->close(true);
            else
                m_comp->dispose();
        } catch (...) {
            // The office ends after this anyway.
        }
        m_comp.clear();
    }

    qint32 sheetCount() const override
    {
        return guarded(0, [&] { return qint32(Reference<css::container::XIndexAccess>(m_sheets, UNO_QUERY_THROW)->getCount()); });
    }
    SpreadsheetSheet *sheetAt(qint32 lIndex) override
    {
        return guarded<SpreadsheetSheet *>(nullptr, [&]() -> SpreadsheetSheet * {
            Reference<css::container::XIndexAccess> ia(m_sheets, UNO_QUERY_THROW);
            if (lIndex < 1 || lIndex > ia->getCount())
                return nullptr;
            return wrap(Reference<css::sheet::XSpreadsheet>(ia->getByIndex(lIndex - 1), UNO_QUERY_THROW));
        });
    }
    SpreadsheetSheet *sheetByName(const QString &sName) override
    {
        return guarded<SpreadsheetSheet *>(nullptr, [&]() -> SpreadsheetSheet * {
            if (!m_sheets->hasByName(ou(sName)))
                return nullptr;
            return wrap(Reference<css::sheet::XSpreadsheet>(m_sheets->getByName(ou(sName)), UNO_QUERY_THROW));
        });
    }
    SpreadsheetSheet *addSheet(const QString &sName) override
    {
        return guarded<SpreadsheetSheet *>(nullptr, [&]() -> SpreadsheetSheet * {
            if (sName.isEmpty() || m_sheets->hasByName(ou(sName)))
                return nullptr;
            const sal_Int16 n = sal_Int16(Reference<css::container::XIndexAccess>(m_sheets, UNO_QUERY_THROW)->getCount());
            m_sheets->insertNewByName(ou(sName), n);
            return wrap(Reference<css::sheet::XSpreadsheet>(m_sheets->getByName(ou(sName)), UNO_QUERY_THROW));
        });
    }
    void selectSheet(SpreadsheetSheet *sheet) override
    {
        auto *s = dynamic_cast<CalcSheet *>(sheet);
        if (!s)
            return;
        guarded(false, [&] {
            Reference<css::frame::XModel> model(m_comp, UNO_QUERY_THROW);
            Reference<css::sheet::XSpreadsheetView> view(model->getCurrentController(), UNO_QUERY);
            if (view.is())
                view->setActiveSheet(s->ref());
            return true;
        });
    }
    bool saveAs(const QString &sPath) override
    {
        return guarded(false, [&] {
            const css::beans::PropertyValue props[] = {prop("FilterName", Any(ouAscii("MS Excel 97"))),
                                                       prop("Overwrite", Any(true))};
            Reference<css::frame::XStorable>(m_comp, UNO_QUERY_THROW)
                ->storeToURL(fileUrl(sPath), Sequence<css::beans::PropertyValue>(props, 2));
            return true;
        });
    }
    QString errorString() const override { return m_error; }

private:
    Reference<css::lang::XComponent> m_comp;
    Reference<css::sheet::XSpreadsheets> m_sheets;
    Reference<css::util::XNumberFormats> m_formats;
    Watchdog *m_w;
    mutable QString m_error;
    std::vector<std::unique_ptr<CalcSheet>> m_wrappers;

    SpreadsheetSheet *wrap(const Reference<css::sheet::XSpreadsheet> &s)
    {
        for (const auto &w : m_wrappers)
            if (w->ref() == s)
                return w.get();
        m_wrappers.push_back(std::make_unique<CalcSheet>(s, m_formats, m_w, &m_error));
        return m_wrappers.back().get();
    }
    template <class T, class F> T guarded(T fallback, F f) const
    {
        Call call(m_w);
        try {
            return f();
        } catch (const css::uno::Exception &e) {
            m_error = describe(e, m_w);
        } catch (const std::exception &e) {
            m_error = QString::fromLocal8Bit(e.what());
        }
        return fallback;
    }
};

class CalcApp : public SpreadsheetApp
{
public:
    ~CalcApp() override { quit(); }

    bool start(const std::string &program, qint32 timeoutMs, QString &error)
    {
        static std::atomic<int> counter{0};
        const std::string pipe = "tarnix_" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
        try {
            Reference<css::uno::XComponentContext> local = localContext();
            if (!m_office.start(program, pipe, error))
                return false;
            m_watchdog = std::make_unique<Watchdog>(m_office);
            Reference<css::bridge::XUnoUrlResolver> resolver = css::bridge::UnoUrlResolver::create(local);
            const rtl::OUString url = ou(QString::fromStdString("uno:pipe,name=" + pipe + ";urp;StarOffice.ComponentContext"));
            const long long deadline = nowMs() + timeoutMs;
            Reference<css::uno::XComponentContext> ctx;
            while (!ctx.is()) {
                try {
                    ctx.set(resolver->resolve(url), UNO_QUERY_THROW);
                } catch (const css::connection::NoConnectException &) {
                    if (m_office.exited() && !m_office.othersAlive()) {
                        error = QStringLiteral("LibreOffice ended before it could be reached");
                        quit();
                        return false;
                    }
                    if (nowMs() > deadline) {
                        error = QStringLiteral("LibreOffice did not start within %1 s").arg(timeoutMs / 1000.0);
                        quit();
                        return false;
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                }
            }
            bool calc = false;
            {
                Call call(m_watchdog.get());
                m_desktop = css::frame::Desktop::create(ctx);
                Reference<css::container::XNameAccess> modules(
                    ctx->getServiceManager()->createInstanceWithContext(ouAscii("com.sun.star.frame.ModuleManager"),
                                                                        ctx),
                    UNO_QUERY);
                calc = modules.is() && modules->hasByName(ouAscii("com.sun.star.sheet.SpreadsheetDocument"));
            }
            if (!calc) {
                error = QStringLiteral("LibreOffice Calc is not installed");
                quit();
                return false;
            }
            m_running = true;
            return true;
        } catch (const css::uno::Exception &e) {
            error = QStringLiteral("LibreOffice could not be started: ") + describe(e, m_watchdog.get());
        } catch (const std::exception &e) {
            error = QStringLiteral("LibreOffice could not be started: ") + QString::fromLocal8Bit(e.what());
        }
        quit();
        return false;
    }

    SpreadsheetBook *open(const QString &sPath) override { return load(fileUrl(sPath), true, sPath); }
    SpreadsheetBook *create() override { return load(ouAscii("private:factory/scalc"), false, QString()); }
    void closeBook() override { m_book.reset(); }
    void quit() override
    {
        m_book.reset();
        m_running = false;
        Reference<css::frame::XDesktop2> d = m_desktop;
        m_desktop.clear();
        m_office.end(d);
        m_watchdog.reset();
    }
    bool running() const override { return m_running && !(m_watchdog && m_watchdog->fired()); }
    QString errorString() const override { return m_error; }
    qint64 processId() const override { return m_office.pid() > 0 ? m_office.pid() : 0; }

private:
    OfficeProcess m_office;
    std::unique_ptr<Watchdog> m_watchdog;
    Reference<css::frame::XDesktop2> m_desktop;
    std::unique_ptr<CalcBook> m_book;
    bool m_running = false;
    QString m_error;

    SpreadsheetBook *load(const rtl::OUString &url, bool asTemplate, const QString &shown)
    {
        m_book.reset();
        if (!running()) {
            m_error = QStringLiteral("LibreOffice is not running");
            return nullptr;
        }
        Call call(m_watchdog.get());
        try {
            // As a template: an untitled copy, so the file is never written
            // through this document and carries no lock of ours.
            // The Excel filter, named: a file that is no workbook is refused
            // rather than imported as text.
            const css::beans::PropertyValue props[] = {prop("Hidden", Any(true)), prop("AsTemplate", Any(asTemplate)),
                                                       prop("FilterName", Any(ouAscii("MS Excel 97")))};
            Reference<css::lang::XComponent> comp =
                Reference<css::frame::XComponentLoader>(m_desktop, UNO_QUERY_THROW)
                    ->loadComponentFromURL(url, ouAscii("_blank"), 0,
                                           Sequence<css::beans::PropertyValue>(props, asTemplate ? 3 : 2));
            if (!comp.is()) {
                m_error = QStringLiteral("LibreOffice cannot read %1").arg(shown);
                return nullptr;
            }
            if (!Reference<css::sheet::XSpreadsheetDocument>(comp, UNO_QUERY).is()) {
                Reference<css::util::XCloseable> c(comp, UNO_QUERY);
                if (c.is())
                    c->close(true);
                m_error = QStringLiteral("%1 is no spreadsheet").arg(shown);
                return nullptr;
            }
            m_book = std::make_unique<CalcBook>(comp, m_watchdog.get());
            return m_book.get();
        } catch (const css::uno::Exception &e) {
            m_error = describe(e, m_watchdog.get());
        }
        return nullptr;
    }
};

} // namespace

// ---- what tarnix resolves ---------------------------------------------------

// True when an office with Calc is installed where this plugin was built
// for; otherwise false with why saying what is missing. Starts nothing.
extern "C" __attribute__((visibility("default"))) bool tarnix_calc_available(QString &why)
{
    const std::string dir = kProgramDir;
    if (!executable(dir + "/soffice")) {
        why = QStringLiteral("LibreOffice is not installed (no %1/soffice)").arg(QString::fromUtf8(kProgramDir));
        return false;
    }
    struct stat st;
    if (::stat((dir + "/libsclo.so").c_str(), &st) != 0) {
        why = QStringLiteral("LibreOffice Calc is not installed");
        return false;
    }
    return true;
}

// A new office of our own, reached within timeoutMs; office is the program
// to start (empty: the installed soffice). nullptr with error on failure,
// and then nothing of it is left running. The caller owns the result.
extern "C" __attribute__((visibility("default"))) SpreadsheetApp *tarnix_calc_start(const QString &office,
                                                                                  qint32 timeoutMs, QString &error)
{
    auto app = std::make_unique<CalcApp>();
    const std::string program =
        office.isEmpty() ? std::string(kProgramDir) + "/soffice" : std::string(office.toLocal8Bit().constData());
    if (!app->start(program, timeoutMs, error))
        return nullptr;
    return app.release();
}
