#pragma once
// The listings of the instrument library the category cascade asks for on
// every step (gLib().getFolderListEx, getFileListEx), remembered per folder
// for as long as the folder stays as it was. Loading one setting file
// walks the cascade of every slot, dozens of times over the same folders.
//
// A listing is given from memory only while the folder's stamp (inode,
// times, size) equals the one taken when it was listed, and only for a
// folder that had settled before (see FileStamp) and holds no symbolic
// link (a link can change what it points to without its folder showing
// it); any other folder is listed afresh on every call. Safe to call from
// several threads.
#include <QString>
#include <QStringList>

class LibraryListing
{
public:
    // As gLib().getFolderListEx(sDir): the sub-folders of sDir, sorted
    // without regard to case; a list of one empty name when there is none
    // or the folder does not exist.
    static QStringList folders(const QString &sDir);
    // As gLib().getFileListEx(sDir, sExts): the files of sDir whose names
    // end in one of the tab-separated extensions, sorted the same way; a
    // list of one empty name when there is none.
    static QStringList files(const QString &sDir, const QString &sExts);
};
