// The traffic window: newest line on top, lines gathered and put in front
// of what is shown in one edit, so the text shown before is never replaced
// or laid out again.
#include "screens/transfer/TrafficLog.h"

#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

#include <memory>

class tst_TrafficLog : public QObject
{
    Q_OBJECT

private slots:
    void newLinesGoInFrontInOneEdit()
    {
        QPlainTextEdit text;
        text.resize(600, 200);
        text.show();
        TrafficLog log(&text);
        log.start("\x02" "start");
        QCOMPARE(text.toPlainText(), QString("[STX]start"));

        struct Change { int from, removed, added; };
        QList<Change> changes;
        connect(text.document(), &QTextDocument::contentsChange, this,
                [&](int from, int removed, int added) { changes << Change{from, removed, added}; });
        QSignalSpy shown(&log, &TrafficLog::shown);

        log.add("[S]:one");
        log.add("[R]:two\r\n");
        log.addText(QStringLiteral("three"));
        QVERIFY2(changes.isEmpty(), "lines wait for the refresh");
        QVERIFY(shown.wait(2 * TrafficLog::kRefreshMs + 500));
        QCOMPARE(text.toPlainText(), QString("three\n[R]:two[CR][LF]\n[S]:one\n[STX]start"));
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.first().from, 0);
        QCOMPARE(changes.first().removed, 0);
        QCOMPARE(changes.first().added, int(QString("three\n[R]:two[CR][LF]\n[S]:one\n").size()));

        // Below the line that was on top, the blocks shown before stay
        // what they were: the same blocks with their layouts.
        changes.clear();
        const QTextBlock older = text.document()->findBlockByNumber(1);
        QCOMPARE(older.text(), QString("[R]:two[CR][LF]"));
        QVERIFY(older.layout()->lineCount() > 0);
        log.add("four");
        log.flush();
        QCOMPARE(text.toPlainText().section(u'\n', 0, 0), QString("four"));
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.first().from, 0);
        QCOMPARE(changes.first().removed, 0);
        QCOMPARE(changes.first().added, 5);
        QCOMPARE(text.document()->blockCount(), 5);
        QCOMPARE(text.document()->findBlockByNumber(2), older);
        QVERIFY(older.layout()->lineCount() > 0);

        // A new run starts a fresh window; lines not yet shown are gone.
        log.add("stale");
        log.start("again");
        log.flush();
        QCOMPARE(text.toPlainText(), QString("again"));
    }

    void anEmptyWindowGetsNoTrailingLine()
    {
        QPlainTextEdit text;
        TrafficLog log(&text);
        log.add("a");
        log.add("b");
        log.flush();
        QCOMPARE(text.toPlainText(), QString("b\na"));
    }

    // New lines keep their shaped glyphs for their first paint, and the
    // window looks exactly as the same text set at once.
    void newLinesPaintAsTheWholeTextDoes()
    {
        auto box = [] {
            auto *t = new QPlainTextEdit;
            t->setReadOnly(true);
            t->setLineWrapMode(QPlainTextEdit::NoWrap);
            t->resize(500, 160);
            return t;
        };
        std::unique_ptr<QPlainTextEdit> logged(box()), whole(box());
        TrafficLog log(logged.get());
        log.start("[STX]start");
        QStringList shown{QStringLiteral("[STX]start")};
        for (int batch = 0; batch < 3; ++batch) {
            for (int i = 0; i < 7; ++i) {
                const QByteArray line = "[S]:" + QByteArray::number(batch) + ",W," + QByteArray(10 + 3 * i, 'x');
                log.add(line);
                shown.prepend(QString::fromLatin1(line));
            }
            log.flush();
            QTextBlock b = logged->document()->begin();
            for (int i = 0; i < 7; ++i, b = b.next())
                QVERIFY2(b.layout()->cacheEnabled(), qPrintable(b.text()));
            whole->setPlainText(shown.join(u'\n'));
            QCOMPARE(logged->toPlainText(), whole->toPlainText());
            QCOMPARE(logged->grab().toImage(), whole->grab().toImage());
        }
    }
};

QTEST_MAIN(tst_TrafficLog)
#include "tst_TrafficLog.moc"
