#include "installer/DataCommandLine.h"

#include <cctype>
#include <sys/stat.h>

DataCommandLine DataCommandLine::parse(const std::vector<std::string> &words)
{
    DataCommandLine c;
    c.empty = words.empty();
    int others = 0;
    for (const std::string &w : words) {
        const bool slashLetter = w.size() >= 2 && w[0] == '/' && std::isalpha(static_cast<unsigned char>(w[1]));
        const char letter = slashLetter ? static_cast<char>(std::tolower(static_cast<unsigned char>(w[1]))) : 0;
        if (slashLetter && letter == 'e' && w.size() >= 3 && w[2] == ':') {
            std::string p = w.substr(3);
            if (p.size() >= 2 && p.front() == '"' && p.back() == '"')
                p = p.substr(1, p.size() - 2);
            c.program = p;
            continue;
        }
        if (slashLetter && w.size() == 2) {
            switch (letter) {
            case 'd': c.deleteAfterRun = true; break;
            case 'h': c.noFolderDialog = true; break;
            case 'n': c.openFolder = false; break;
            case 'o': c.noQuestions = true; break;
            default: break; // /e without its colon, or another letter
            }
            continue;
        }
        if (others == 0) {
            c.archive = w;
        } else if (others == 1) {
            struct stat st {};
            const bool existingFile = stat(w.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
            if (!existingFile)
                c.destination = w;
        }
        ++others;
    }
    return c;
}
