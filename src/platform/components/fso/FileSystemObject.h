#pragma once
// File names and paths for exports and report templates. Paths may be
// written with "\" or "/"; both separate folders.

#include <QString>

class FileSystemObject {
public:
    // The folder and the name joined by one separator (the folder's own
    // kind, "\" when it has none); an empty folder gives the name alone.
    QString BuildPath(const QString &Path, const QString &Name) const;
    // The last part of the path without its extension ("C:\x\a.rpt" -> "a").
    QString GetBaseName(const QString &Path) const;
    bool FileExists(const QString &FileSpec) const;
    // A drive letter ("A:"), a mount point or a folder that exists.
    bool DriveExists(const QString &DriveSpec) const;
    // Deletes the file; false when it did not exist or could not be deleted.
    bool deletefile(const QString &FileSpec) const;

    // The path as this system writes it ("\" becomes "/").
    static QString nativePath(const QString &path);
};
