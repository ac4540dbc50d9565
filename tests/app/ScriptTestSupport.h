#pragma once
// A test that runs scripts against real hidden instances of the built
// program: the instances get a settings folder of their own, and every
// message box the script shows is recorded and answered with OK.

#include "AppTestSupport.h"

#include "app/ScriptHost.h"
#include "platform/MessageBox.h"

#include <QTemporaryDir>

#include <vector>

class HiddenInstanceTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        m_savedConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        CScriptSite::SetAutomationProgram(QStringLiteral(VEXTOR_PROGRAM_PATH));
        MessageBox::setResponder([this](const MessageRequest& r) {
            boxes.push_back(r);
            return MessageAnswer::Ok;
        });
    }
    void TearDown() override
    {
        CScriptSite::SetAutomationProgram({});
        qputenv("XDG_CONFIG_HOME", m_savedConfig);
        AppTest::TearDown();
    }

    std::vector<MessageRequest> boxes;

private:
    QTemporaryDir m_config;
    QByteArray m_savedConfig;
};
