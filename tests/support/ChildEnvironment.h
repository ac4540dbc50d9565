#pragma once
// Folders of its own for a program that a test or a benchmark starts:
// settings (with the data folder set in them), data and runtime, so that it
// never touches the user's (nor the user's point-message socket).

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

class ChildEnvironment {
public:
    ChildEnvironment()
    {
        const QString config = m_dir.path() + "/config";
        const QString data = dataFolder();
        QDir().mkpath(config + "/Zantrel");
        QDir().mkpath(data);
        QDir().mkpath(runtimeFolder());
        QFile::setPermissions(runtimeFolder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner);
        QFile conf(config + "/Zantrel/Vextor.conf");
        if (conf.open(QIODevice::WriteOnly))
            conf.write("[Path_to_Data]\nPath=" + data.toUtf8() + "\n");
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert("XDG_CONFIG_HOME", config);
        m_env.insert("XDG_RUNTIME_DIR", runtimeFolder());
    }
    const QProcessEnvironment& env() const { return m_env; }
    QProcessEnvironment& env() { return m_env; }
    QString runtimeFolder() const { return m_dir.path() + "/runtime"; }
    // The data folder set in the settings, with a trailing "/".
    QString dataFolder() const { return m_dir.path() + "/data/"; }

private:
    QTemporaryDir m_dir;
    QProcessEnvironment m_env;
};
