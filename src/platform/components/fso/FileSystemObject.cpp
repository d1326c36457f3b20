/*
 * Joins, splits and tests file names whose folders are parted by either slash, and deletes files.
 * The disk checks pass their path through nativePath first, while BuildPath keeps the separators
 * its caller wrote. No state is held between calls.
 */
#include "platform/components/fso/FileSystemObject.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

QString FileSystemObject::nativePath(const QString &path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

QString FileSystemObject::BuildPath(const QString &Path, const QString &Name) const
{
    if (Path.isEmpty())
        return Name;
    const bool endsWithSeparator = Path.endsWith(QLatin1Char('\\')) || Path.endsWith(QLatin1Char('/'));
    QString name = Name;
    // The name loses its leading separators, so the join never doubles one: "C:\x" and "\a.rpt"
    // give "C:\x\a.rpt".
    while (name.startsWith(QLatin1Char('\\')) || name.startsWith(QLatin1Char('/')))
        name.remove(0, 1);
    if (endsWithSeparator)
        return Path + name;
    // A folder that mixes both kinds is joined with "\".
    const QChar sep = Path.contains(QLatin1Char('/')) && !Path.contains(QLatin1Char('\\')) ? QLatin1Char('/')
                                                                                          : QLatin1Char('\\');
    return Path + sep + name;
}

QString FileSystemObject::GetBaseName(const QString &Path) const
{
    QString p = nativePath(Path);
    // Without this "C:\x\" would give an empty name instead of "x".
    while (p.endsWith(QLatin1Char('/')))
        p.chop(1);
    const QString last = p.mid(p.lastIndexOf(QLatin1Char('/')) + 1);
    const int dot = last.lastIndexOf(QLatin1Char('.'));
    // A dot in first place belongs to the name: ".cfg" stays whole, "a.b.rpt" gives "a.b".
    return dot > 0 ? last.left(dot) : last;
}

bool FileSystemObject::FileExists(const QString &FileSpec) const
{
    const QFileInfo info(nativePath(FileSpec));
    // A folder answers false, which also keeps deletefile to plain files.
    return !FileSpec.isEmpty() && info.exists() && info.isFile();
}

bool FileSystemObject::DriveExists(const QString &DriveSpec) const
{
    static const QRegularExpression letter(QStringLiteral("^[A-Za-z]:[\\\\/]?$"));
    const QString spec = DriveSpec.trimmed();
    if (spec.isEmpty())
        return false;
    if (letter.match(spec).hasMatch()) {
        // Drive letters have no meaning here; a folder named after the drive
        // in the user's home (e.g. ~/A) stands in for a removable disk.
        return QFileInfo(QDir::home().filePath(spec.left(1).toUpper())).isDir();
    }
    return QFileInfo(nativePath(spec)).isDir();
}

bool FileSystemObject::deletefile(const QString &FileSpec) const
{
    if (!FileExists(FileSpec))
        return false;
    return QFile::remove(nativePath(FileSpec));
}
