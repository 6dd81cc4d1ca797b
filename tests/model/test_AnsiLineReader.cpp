#include "ModelTestSupport.h"

#include "model/AnsiLineReader.h"

namespace {

class LineReading : public ModelTest
{
protected:
    static QStringList lines(AnsiLineReader &in)
    {
        QStringList out;
        QString line;
        while (in.next(line))
            out << line;
        return out;
    }
};

// A file read from disk and the same bytes read from memory give the same
// lines with the same numbers.
TEST_F(LineReading, FileAndMemoryReadAlike)
{
    // Larger than any read the reader makes at once, with a line across
    // the boundary of each.
    QByteArray big;
    QStringList bigLines;
    for (int i = 0; i < 5000; ++i) {
        big += "row," + QByteArray::number(i) + "\r\n";
        bigLines << QStringLiteral("row,%1").arg(i);
    }
    const struct Case
    {
        const char *what;
        QByteArray bytes;
        QStringList expected;
    } cases[] = {
        {"CR LF", "a,1\r\nb,2\r\n", {"a,1", "b,2"}},
        {"LF, no end after the last", "a\nb", {"a", "b"}},
        {"blank lines", "\r\n\nx\r\n", {"", "", "x"}},
        {"CR inside and at the end", "a\rb\r\nc\r", {"a\rb", "c"}},
        {"two CRs", "a\r\r\n", {"a\r"}},
        {"NUL inside", QByteArray("a\0b\n", 4), {QString::fromLatin1("a\0b", 3)}},
        {"cp932", "\x91\xaa\x92\xe8\x92\x6c\r\n", {"測定値"}},
        {"empty", "", {}},
        {"large", big, bigLines},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes("lines.txt", c.bytes);
        AnsiLineReader file(dataPath("lines.txt"));
        ASSERT_TRUE(file.isOpen());
        EXPECT_EQ(lines(file), c.expected);
        EXPECT_EQ(file.lineNo(), c.expected.size());

        QByteArray contents;
        ASSERT_TRUE(AnsiLineReader::readFile(dataPath("lines.txt"), contents));
        EXPECT_EQ(contents, c.bytes);
        AnsiLineReader memory(contents);
        ASSERT_TRUE(memory.isOpen());
        EXPECT_EQ(lines(memory), c.expected);
        EXPECT_EQ(memory.lineNo(), c.expected.size());
    }
}

TEST_F(LineReading, MissingFileOrFolderIsNoText)
{
    makeFolder("folder.txt");
    for (const QString &path : {dataPath("missing.txt"), dataPath("folder.txt"), QString()}) {
        SCOPED_TRACE(path.toStdString());
        AnsiLineReader in(path);
        EXPECT_FALSE(in.isOpen());
        QString line = "stale";
        EXPECT_FALSE(in.next(line));
        EXPECT_EQ(line, "");
        QByteArray contents = "stale";
        EXPECT_FALSE(AnsiLineReader::readFile(path, contents));
        EXPECT_EQ(contents, QByteArray());
    }
}

} // namespace
