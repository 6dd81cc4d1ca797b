#include "installer/EntryTarget.h"

namespace {

std::vector<std::string> normalPartsOf(const std::string &path)
{
    std::vector<std::string> parts;
    std::string cur;
    auto flush = [&] {
        if (cur == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!cur.empty() && cur != ".") {
            parts.push_back(cur);
        }
        cur.clear();
    };
    for (char c : path) {
        if (c == '/')
            flush();
        else
            cur += c;
    }
    flush();
    return parts;
}

} // namespace

EntryTarget::Split EntryTarget::split(const std::string &entryPath, bool isDirectoryEntry)
{
    Split s;
    std::string e = entryPath;
    while (!e.empty() && e.back() == ' ')
        e.pop_back();
    if (e.empty())
        return s;
    for (char c : e) {
        if (c == '\0' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' || c == '|')
            return s;
    }
    std::vector<std::string> parts;
    std::string cur;
    auto flush = [&] {
        if (!cur.empty() && cur != "." && cur != "..")
            parts.push_back(cur);
        cur.clear();
    };
    for (char c : e) {
        if (c == '\\' || c == '/')
            flush();
        else
            cur += c;
    }
    const bool endsWithSeparator = e.back() == '\\' || e.back() == '/';
    flush();

    if (isDirectoryEntry || endsWithSeparator) {
        s.kind = Kind::Folder;
        s.folders = parts;
    } else {
        if (parts.empty())
            return s;
        s.kind = Kind::File;
        s.file = parts.back();
        parts.pop_back();
        s.folders = parts;
    }
    for (const std::string &p : s.folders)
        s.display += p + "/";
    s.display += s.file;
    return s;
}

std::string EntryTarget::join(const std::string &destination, const Split &s)
{
    std::string out = destination;
    if (out.empty() || out.back() != '/')
        out += '/';
    for (const std::string &p : s.folders)
        out += p + "/";
    out += s.file;
    return out;
}

bool EntryTarget::isUnder(const std::string &folder, const std::string &path)
{
    if (folder.empty() || folder[0] != '/' || path.empty() || path[0] != '/')
        return false;
    const std::vector<std::string> f = normalPartsOf(folder);
    const std::vector<std::string> p = normalPartsOf(path);
    if (p.size() < f.size())
        return false;
    for (size_t i = 0; i < f.size(); ++i)
        if (f[i] != p[i])
            return false;
    return true;
}

std::vector<std::string> EntryTarget::normalParts(const std::string &path)
{
    return normalPartsOf(path);
}
