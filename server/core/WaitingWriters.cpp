#include "server/core/WaitingWriters.h"

#include <QFile>

#include <chrono>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace srv::engine {

namespace {

bool lockByte(int fd, short type, int command)
{
    struct flock l {};
    l.l_type = type;
    l.l_whence = SEEK_SET;
    l.l_start = 0;
    l.l_len = 1;
    return ::fcntl(fd, command, &l) == 0;
}

// Another open file holds a shared lock: someone waits.
bool anotherWaits(int fd)
{
    struct flock l {};
    l.l_type = F_WRLCK;
    l.l_whence = SEEK_SET;
    l.l_start = 0;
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
    while (anotherWaits(m_fd)) {
        seen = true;
        if (std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(maxMs))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return seen;
}

} // namespace srv::engine
