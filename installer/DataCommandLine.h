#pragma once
// Data's command line, read word by word (argv): switches made of a slash
// and one letter in any case (/d, /e:program, /h, /n, /o; another letter is
// ignored), then the archive and the destination. A word is a switch only
// when it is exactly such a switch, so "/home/u/x.lzh" is a path.
#include <string>
#include <vector>

struct DataCommandLine
{
    bool empty = true;            // no words at all
    bool deleteAfterRun = false;  // /d (ignored later when no program is set)
    bool noFolderDialog = false;  // /h
    bool openFolder = true;       // cleared by /n
    bool noQuestions = false;     // /o
    std::string program;          // /e:program (surrounding quotes removed)
    std::string archive;          // first other word
    std::string destination;      // second other word, unless it names an existing file

    // words = argv[1..argc-1]. Never fails: unknown switches and extra
    // words are ignored.
    static DataCommandLine parse(const std::vector<std::string> &words);
};
