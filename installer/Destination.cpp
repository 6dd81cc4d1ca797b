#include "installer/Destination.h"

#include "installer/EntryTarget.h"

#include <QDir>
#include <QStandardPaths>

#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace {

std::string currentFolder()
{
    char buf[4096];
    if (!getcwd(buf, sizeof buf))
        return "/";
    std::string s = buf;
    if (s.empty() || s.back() != '/')
        s += '/';
    return s;
}

// Lexically cleans an absolute path and ends it with "/".
std::string cleanFolder(const std::string &path)
{
    const std::vector<std::string> parts = EntryTarget::normalParts(path);
    std::string out = "/";
    for (const std::string &p : parts)
        out += p + "/";
    return out;
}

std::string withoutTrailingSlash(std::string s)
{
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

} // namespace

std::string Destination::expandMacros(const std::string &text)
{
    if (text.size() < 2 || text[0] != '%')
        return text;
    const size_t close = text.find('%', 1);
    if (close == std::string::npos)
        return text;
    const std::string name = text.substr(1, close - 1);
    const std::string rest = text.substr(close + 1);
    QString folder;
    if (name == "Desktop")
        folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    else if (name == "MyDocuments")
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    else if (name == "temp")
        folder = QDir::tempPath();
    // "ProgramFiles", "SystemDir", "WinDir" have no counterpart here and,
    // like an unknown name, expand to nothing.
    return withoutTrailingSlash(folder.toStdString()) + rest;
}

bool Destination::resolve(const std::string &text, const std::string &archiveFolder, std::string &out,
                          InstallerTexts::Refusal *why)
{
    auto refuse = [why](InstallerTexts::Refusal r) {
        if (why)
            *why = r;
        return false;
    };
    std::string d = text;
    for (char &c : d)
        if (c == '\\')
            c = '/';
    if (d.size() > 1 && d.back() == '/')
        d.pop_back();

    std::string result;
    if (d.empty()) {
        result = archiveFolder;
    } else if (d[0] == '/') {
        result = d; // absolute: used as it stands
    } else if (d.rfind("./", 0) == 0) {
        result = archiveFolder + d.substr(2);
    } else if (d.rfind("../", 0) == 0 || d == "..") {
        size_t n = 0;
        size_t pos = 0;
        while (d.compare(pos, 3, "../") == 0) {
            ++n;
            pos += 3;
        }
        std::string rest = d.substr(pos);
        if (rest == "..") {
            ++n;
            rest.clear();
        }
        std::string base = withoutTrailingSlash(archiveFolder);
        for (size_t i = 0; i < n; ++i) {
            const size_t slash = base.rfind('/');
            if (base == "/" || slash == std::string::npos)
                return refuse(InstallerTexts::Refusal::AboveTop);
            base = slash == 0 ? "/" : base.substr(0, slash);
        }
        result = (base == "/" ? "/" : base + "/") + rest;
    } else if (d.find('/') == std::string::npos) {
        result = archiveFolder + d; // a plain name
    } else {
        result = currentFolder() + d; // a relative path: from the working folder
    }

    if (result.find_first_of("*?\"<>|") != std::string::npos)
        return refuse(InstallerTexts::Refusal::ForbiddenCharacter);
    while (!result.empty() && result.back() == ' ')
        result.pop_back();
    out = cleanFolder(result);
    return true;
}

std::string Destination::makeTempFolder(const std::string &archiveFileName)
{
    std::string name = archiveFileName;
    for (char &c : name)
        if (c == '/')
            c = '_';
    std::string tmpl = withoutTrailingSlash(QDir::tempPath().toStdString()) + "/~" + name + ".XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data()))
        return {};
    return std::string(buf.data()) + "/";
}

std::vector<std::string> Destination::completions(const std::string &typed, const std::string &archiveFolder)
{
    if (typed.rfind("\\\\", 0) == 0)
        return {};
    const size_t cut = typed.find_last_of("/\\");
    const std::string folderPart = cut == std::string::npos ? std::string() : typed.substr(0, cut + 1);
    const std::string rest = typed.substr(folderPart.size());
    std::string base;
    if (folderPart.empty())
        base = archiveFolder;
    else if (!resolve(folderPart, archiveFolder, base))
        return {};
    std::vector<std::string> out;
    // Hidden folders (a leading ".") are left out by QDir itself.
    const QStringList names = QDir(QString::fromStdString(base)).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &n : names) {
        const std::string name = n.toStdString();
        if (name.compare(0, rest.size(), rest) == 0)
            out.push_back(folderPart + name);
    }
    return out;
}

std::string Destination::baseName(const std::string &archivePath)
{
    std::string name = archivePath.substr(archivePath.rfind('/') + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.resize(dot);
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    return name;
}

std::string Destination::folderOf(const std::string &path)
{
    std::string abs = path;
    if (abs.empty() || abs[0] != '/')
        abs = currentFolder() + abs;
    const size_t slash = abs.rfind('/');
    return abs.substr(0, slash + 1);
}
