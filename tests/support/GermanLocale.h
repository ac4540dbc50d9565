#pragma once
// A German locale (decimal comma, "." grouping) in the C library for the
// life of the object, as Qt sets it at start on a German desktop. When the
// machine has none, one is built with localedef into a folder of the test
// binary's own and found through LOCPATH (read by glibc at each setlocale).

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <clocale>
#include <cstdlib>
#include <string>

class GermanLocale {
public:
    static constexpr const char* kName = "de_DE.UTF-8";

    GermanLocale()
    {
        const char* old = std::setlocale(LC_ALL, nullptr);
        m_previous = old ? old : "C";
        m_active = std::setlocale(LC_ALL, kName) != nullptr;
        if (!m_active && !builtFolder().isEmpty()) {
            qputenv("LOCPATH", builtFolder().toLocal8Bit());
            m_active = std::setlocale(LC_ALL, kName) != nullptr;
        }
    }
    ~GermanLocale() { std::setlocale(LC_ALL, m_previous.c_str()); }
    GermanLocale(const GermanLocale&) = delete;
    GermanLocale& operator=(const GermanLocale&) = delete;

    // Whether the C library now writes 1.5 as "1,5".
    bool active() const { return m_active && std::localeconv()->decimal_point[0] == ','; }

    // The same locale for a started program.
    void addTo(QProcessEnvironment& env) const
    {
        env.insert("LC_ALL", kName);
        env.insert("LANG", kName);
        if (qEnvironmentVariableIsSet("LOCPATH"))
            env.insert("LOCPATH", qEnvironmentVariable("LOCPATH"));
    }

private:
    // Built once per test binary; empty when localedef failed.
    static QString builtFolder()
    {
        static QTemporaryDir dir;
        static const bool built = [] {
            if (!dir.isValid())
                return false;
            QProcess localedef;
            localedef.start("localedef", {"-i", "de_DE", "-f", "UTF-8", dir.filePath(kName)});
            return localedef.waitForFinished(120000) &&
                   localedef.exitStatus() == QProcess::NormalExit && localedef.exitCode() == 0;
        }();
        return built ? dir.path() : QString();
    }

    std::string m_previous;
    bool m_active = false;
};
