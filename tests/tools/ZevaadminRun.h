#pragma once
// zevaadmin run as the administrator runs it: a process of its own, its
// standard input given, what it printed and its exit code read back.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace testsupport {

struct Run {
    int code = -1; // -1: ended by a signal, or never started
    QString out, err;
};

inline Run zevaadmin(const QStringList &args, const QByteArray &input = {})
{
    QProcess p;
    p.start(QStringLiteral(ZEVA_BINARY_DIR "/tools/zevaadmin/zevaadmin"), args);
    if (!p.waitForStarted(30000))
        return {};
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace testsupport
