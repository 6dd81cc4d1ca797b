#include "installer/InstallerTexts.h"

#include <atomic>
#include <cstdlib>
#include <string.h>
#include <cstring>
#include <ctime>
#include <vector>

#include "installer/lha/FileTime.h"

namespace {

// -1 = follow the environment, 0 = English, 1 = Japanese.
std::atomic<int> g_language{-1};

struct Row
{
    int number;
    const char *en;
    const char *ja;
};

const Row kTable[] = {
    {11, "Cannot create a file.", "展開先にファイルを作成できません。"},
    {12, "Cannot open arhive.", "書庫を開けません。"},
    {13, "not supported archive format.", "対応していない書庫形式です。"},
    {14, "The Folder '%s' does not exist.\nDo you want to create it?",
     "'%s'\n\n展開先フォルダは存在しません。\nフォルダを作成しますか？"},
    {15, "Cannot create a folder.", "フォルダを作成できません。"},
    {16, "%s\n\ninvalid filename.(skipped)", "%s\n\n不正なファイル名の展開をスキップします。"},
    {17, "Cannot create a folder.\nThis archive forbids writing.", "展開先フォルダを作成できません。"},
    {18, "CRC check error!",
     "CRC チェックエラー\n\n'%s'\nはファイルが改竄されたか、ファイルが破損しています。\n"
     "配布ファイルの場合にはファイルの入手元から再入手してください。"},
    {19, "%%s Bytes\nModified: %02d, %02d, %04d,  %02d:%02d:%02d",
     "%%s バイト\n%04d年%02d月%02d日 ?曜日、%02d:%02d:%02d"},
    {20, "Invalid path!", "格納パス情報がおかしいです。"},
    {21, "Please select a folder to store the extracted files.", "解凍先のフォルダを指定してください。"},
    {22, "This sfx-module cannot be run in Win32.", "このセットアップモジュールは Windows 64ビット用です。"},
    {23, "This sfx-module cannot be run in Windows 9x.",
     "このセットアップモジュールは Windows 9x 環境では動作しません。"},
};

struct RefusalRow
{
    InstallerTexts::Refusal why;
    const char *en;
    const char *ja;
};

const RefusalRow kRefusals[] = {
    {InstallerTexts::Refusal::ForbiddenCharacter,
     "'%s' cannot be used as the destination:\na folder name cannot hold * ? \" < > |.",
     "'%s'\n\n展開先のフォルダ名に * ? \" < > | は使えません。"},
    {InstallerTexts::Refusal::AboveTop,
     "'%s' cannot be used as the destination:\nit goes up more folders than there are.",
     "'%s'\n\n展開先が最上位のフォルダより上を指しています。"},
    {InstallerTexts::Refusal::ProgramOutside,
     "'%s' is not run:\nthe program must lie inside the destination folder.",
     "'%s'\n\n展開先フォルダの外にあるため実行しません。"},
    {InstallerTexts::Refusal::ProgramNotExtracted,
     "'%s' is not run:\nit is not a file this archive has just extracted.",
     "'%s'\n\nこの書庫から展開したファイルではないため実行しません。"},
    {InstallerTexts::Refusal::SetupInformation,
     "'%s' is not run:\nsetup information files can only be installed on Windows.",
     "'%s'\n\nセットアップ情報ファイルは Windows でのみインストールできます。"},
    {InstallerTexts::Refusal::ProgramReplaced,
     "'%s' is not run:\nanother file has taken the place of the one this archive extracted.",
     "'%s'\n\nこの書庫から展開したファイルが別のファイルに置き換えられたため実行しません。"},
};

bool environmentIsJapanese()
{
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char *v = std::getenv(name);
        if (v && *v)
            return std::strncmp(v, "ja", 2) == 0;
    }
    return false;
}

} // namespace

bool InstallerTexts::japanese()
{
    int l = g_language.load();
    return l < 0 ? environmentIsJapanese() : l == 1;
}

void InstallerTexts::setJapanese(bool on)
{
    g_language = on ? 1 : 0;
}

void InstallerTexts::resetLanguage()
{
    g_language = -1;
}

std::string InstallerTexts::string(TextId id)
{
    const bool ja = japanese();
    for (const Row &r : kTable)
        if (r.number == static_cast<int>(id))
            return ja ? r.ja : r.en;
    return {};
}

std::string InstallerTexts::refusal(Refusal why)
{
    const bool ja = japanese();
    for (const RefusalRow &r : kRefusals)
        if (r.why == why)
            return ja ? r.ja : r.en;
    return {};
}

std::string InstallerTexts::systemError(int err)
{
    if (err == 0)
        return {};
    // strerror() makes up "Unknown error N" itself; the description alone
    // is null where the system has no text.
    if (const char *text = strerrordesc_np(err))
        return text;
    const std::string pattern = kUnknownError;
    return pattern.substr(0, pattern.find('%')) + std::to_string(static_cast<long>(err));
}

std::string InstallerTexts::fill(const std::string &pattern, const std::string &value)
{
    const size_t at = pattern.find("%s");
    if (at == std::string::npos)
        return pattern;
    return pattern.substr(0, at) + value + pattern.substr(at + 2);
}

std::string InstallerTexts::describeFile(int64_t fileTime, uint64_t size)
{
    const bool ja = japanese();
    struct timespec ts {};
    struct tm tm {};
    if (FileTime::toTimespec(fileTime, ts)) {
        time_t t = ts.tv_sec;
        localtime_r(&t, &tm);
    }
    const int year = tm.tm_year + 1900, month = tm.tm_mon + 1;
    const std::vector<int> numbers = ja ? std::vector<int>{year, month, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec}
                                        : std::vector<int>{month, tm.tm_mday, year, tm.tm_hour, tm.tm_min, tm.tm_sec};
    // String 19 is ours, never archive text: each "%0Nd" takes the next
    // number zero-padded to N places, "%%" stands for "%".
    const std::string pattern = string(TextId::FileDescription);
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == '%') {
            out += '%';
            ++i;
        } else if (pattern[i] == '%' && i + 3 < pattern.size() && pattern[i + 1] == '0' && pattern[i + 3] == 'd'
                   && next < numbers.size()) {
            std::string n = std::to_string(numbers[next++]);
            const size_t width = static_cast<size_t>(pattern[i + 2] - '0');
            if (n.size() < width)
                n.insert(0, width - n.size(), '0');
            out += n;
            i += 3;
        } else {
            out += pattern[i];
        }
    }
    if (ja) {
        static const char *const days[] = {"日", "月", "火", "水", "木", "金", "土"};
        const size_t mark = out.find('?');
        if (mark != std::string::npos)
            out.replace(mark, 1, days[tm.tm_wday % 7]);
    }
    std::string digits = std::to_string(size);
    for (size_t at = digits.size() > 3 ? digits.size() - 3 : 0; at > 0; at = at > 3 ? at - 3 : 0)
        digits.insert(at, ",");
    return fill(out, digits);
}
