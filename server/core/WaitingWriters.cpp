#include "server/core/WaitingWriters.h"

#include <QFile>

#include <chrono>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace srv::engine {

namespace {

// The bytes: a writer waits; a run in pieces runs.
constexpr off_t kWaiting = 0, kRunning = 1;

bool lockByte(int fd, short type, int command, off_t byte = kWaiting)
{
    struct flock l {};
    l.l_type = type;
    l.l_whence = SEEK_SET;
    l.l_start = byte;
    l.l_len = 1;
    return ::fcntl(fd, command, &l) == 0;
}

// Another open file holds a shared lock on BYTE.
bool anotherHolds(int fd, off_t byte = kWaiting)
{
    struct flock l {};
    l.l_type = F_WRLCK;
    l.l_whence = SEEK_SET;
    l.l_start = byte;
    l.l_len = 1;
    return ::fcntl(fd, F_OFD_GETLK, &l) == 0 && l.l_type != F_UNLCK;
}

} // namespace

WaitingWriters::~WaitingWriters()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool WaitingWriters::open(bool create)
{
    if (m_fd >= 0)
        return true;
    // Read access is enough for a shared lock and for the look: a file
    // another user made is used as it is.
    m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_CLOEXEC | (create ? O_CREAT : 0), 0666);
    return m_fd >= 0;
}

void WaitingWriters::waiting()
{
    // Without the file (a folder not writable) the wait goes on unseen.
    if (!m_marked && open(true))
        m_marked = lockByte(m_fd, F_RDLCK, F_OFD_SETLK);
}

void WaitingWriters::done()
{
    if (m_marked)
        lockByte(m_fd, F_UNLCK, F_OFD_SETLK);
    m_marked = false;
}

bool WaitingWriters::yield(int maxMs)
{
    // No file: no one has waited for this database yet.
    if (!open(false))
        return false;
    const auto start = std::chrono::steady_clock::now();
    bool seen = false;
    while (anotherHolds(m_fd)) {
        seen = true;
        if (std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(maxMs))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return seen;
}

void WaitingWriters::running(bool on)
{
    if (on == m_running || (on && !open(true)))
        return;
    if (lockByte(m_fd, on ? F_RDLCK : F_UNLCK, F_OFD_SETLK, kRunning))
        m_running = on;
}

bool WaitingWriters::runGoesOn(const QString &database)
{
    const int fd = ::open(QFile::encodeName(database + QStringLiteral("-wait")).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool runs = anotherHolds(fd, kRunning);
    ::close(fd);
    return runs;
}

} // namespace srv::engine
