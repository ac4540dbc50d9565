#pragma once
// A file that the test may not read, for as long as the object lives: the
// file loses every permission, and a test run by an administrator, whom the
// system lets read every file, gives up that right meanwhile (on its own
// thread only; the file's folders stay open to it). refused() tells whether
// the system now refuses to open the file.

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

class ReadRefused {
public:
    explicit ReadRefused(const QString& path) : m_path(QFile::encodeName(path))
    {
        struct stat st {};
        if (::stat(m_path.constData(), &st) == 0 && ::chmod(m_path.constData(), 0) == 0)
            m_mode = st.st_mode & 07777;
        if (::syscall(SYS_capget, &m_header, m_caps) == 0) {
            m_saved[0] = m_caps[0];
            m_saved[1] = m_caps[1];
            m_caps[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
            m_dropped = ::syscall(SYS_capset, &m_header, m_caps) == 0;
        }
    }
    ~ReadRefused()
    {
        if (m_dropped)
            ::syscall(SYS_capset, &m_header, m_saved);
        if (m_mode >= 0)
            ::chmod(m_path.constData(), mode_t(m_mode));
    }
    ReadRefused(const ReadRefused&) = delete;
    ReadRefused& operator=(const ReadRefused&) = delete;

    bool refused() const
    {
        const int fd = ::open(m_path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
        return fd < 0;
    }

private:
    QByteArray m_path;
    int m_mode = -1;
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_caps[2]{};
    __user_cap_data_struct m_saved[2]{};
    bool m_dropped = false;
};
