// The automation interface: the server answering request lines in process,
// and a client talking to a real hidden instance.

#include "AppTestSupport.h"

#include "app/AutomationClient.h"
#include "app/AutomationServer.h"
#include "app/CTOLVANDoc.h"
#include "model/C3DObject.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <memory>

namespace {

class AutomationServerTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        g_bAutomationMode = true;
        doc = std::make_unique<CTOLVANDoc>();
        server = std::make_unique<AutomationServer>(*doc);
    }
    void TearDown() override
    {
        server.reset();
        doc.reset();
        AppTest::TearDown();
    }
    QJsonObject ask(const QByteArray& line)
    {
        return QJsonDocument::fromJson(server->handleLine(line)).object();
    }
    QJsonValue call(const QString& method, const QJsonArray& params = {})
    {
        const QJsonObject request{
            {"jsonrpc", "2.0"}, {"id", ++id}, {"method", method}, {"params", params}};
        const QJsonObject answer = ask(QJsonDocument(request).toJson(QJsonDocument::Compact));
        EXPECT_EQ(answer.value("id").toInt(), id);
        EXPECT_FALSE(answer.contains("error")) << method.toStdString();
        return answer.value("result");
    }
    int errorCode(const QString& method, const QJsonArray& params)
    {
        const QJsonObject request{
            {"jsonrpc", "2.0"}, {"id", 7}, {"method", method}, {"params", params}};
        return ask(QJsonDocument(request).toJson(QJsonDocument::Compact))
            .value("error")
            .toObject()
            .value("code")
            .toInt();
    }

    std::unique_ptr<CTOLVANDoc> doc;
    std::unique_ptr<AutomationServer> server;
    int id = 0;
};

TEST_F(AutomationServerTest, CountAndUnwrittenRecords)
{
    EXPECT_EQ(call("GetN").toInt(), 0);
    call("SetN", {3});
    EXPECT_EQ(doc->CurrentLayer().GetPointCount(), 3);
    EXPECT_DOUBLE_EQ(call("GetX", {1}).toDouble(), 0.5);
    // Above the count: writes the record, reads the last point.
    call("SetN", {2});
    call("SetX", {5, 9.25});
    EXPECT_DOUBLE_EQ(call("GetX", {5}).toDouble(), call("GetX", {2}).toDouble());
    call("SetN", {5});
    EXPECT_DOUBLE_EQ(call("GetX", {5}).toDouble(), 9.25);
    // Above 10000 writes nothing.
    call("SetX", {10001, 3.0});
    call("SetN", {20000});
    EXPECT_EQ(call("GetN").toInt(), 10000);
}

TEST_F(AutomationServerTest, ValueConversions)
{
    call("SetN", {1});
    struct Case {
        const char* property;
        QJsonValue written;
        QJsonValue read;
    } cases[] = {
        {"R", 300.9, 44.0},    {"R", -1, 255.0},      {"G", 255.9, 255.0}, {"B", 256, 0.0},
        {"R", true, 255.0},    {"X", -12.75, -12.75}, {"Z", 1e6, 1e6},     {"Color", 100, 63},
        {"Color", 12.5, 12},   {"Color", -4, 0},      {"Repeats", 99, 15}, {"Part", 9, 7},
        {"Blank", 5, true},    {"Blank", 0, false},   {"Flag", -1, true},  {"Active", false, false},
        {"Active", 2.0, true},
    };
    for (const Case& c : cases) {
        call(QString("Set") + c.property, {1, c.written});
        EXPECT_EQ(call(QString("Get") + c.property, {1}), c.read) << c.property;
    }
}

TEST_F(AutomationServerTest, IndicesBelowOneStayInsideThePicture)
{
    call("SetN", {2});
    call("SetX", {1, 1.0});
    call("SetX", {2, 2.0});
    call("SetX", {-5, 7.0});
    call("SetX", {0, 8.0});
    EXPECT_DOUBLE_EQ(call("GetX", {-5}).toDouble(), 8.0); // the spare record
    EXPECT_DOUBLE_EQ(call("GetX", {1}).toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(call("GetX", {2}).toDouble(), 2.0);
    EXPECT_EQ(errorCode("GetX", {40000}), AutomationServer::kOverflow);
}

TEST_F(AutomationServerTest, FilesAndHelloWorld)
{
    call("SetN", {3});
    call("SetY", {3, 0.75});
    const QString path = data.file("auto.pic");
    call("SaveToFile", {path});
    call("SetN", {0});
    call("LoadFromFile", {path});
    EXPECT_EQ(call("GetN").toInt(), 3);
    EXPECT_NEAR(call("GetY", {3}).toDouble(), 0.75, 1e-4);

    EXPECT_EQ(errorCode("LoadFromFile", {data.file("missing.pic")}), AutomationServer::kFileError);
    EXPECT_EQ(errorCode("SaveToFile", {"/nonexistent-dir/x.pic"}), AutomationServer::kFileError);

    call("HelloWorld");
    ASSERT_EQ(messages.size(), 1);
}

TEST_F(AutomationServerTest, MalformedRequests)
{
    EXPECT_EQ(ask("{not json").value("error").toObject().value("code").toInt(), -32700);
    EXPECT_EQ(ask("[1,2]").value("error").toObject().value("code").toInt(), -32600);
    EXPECT_EQ(ask(R"({"jsonrpc":"2.0","id":1,"method":"GetX","params":{}})")
                  .value("error")
                  .toObject()
                  .value("code")
                  .toInt(),
              -32600);
    EXPECT_EQ(errorCode("Explode", {}), -32601);
    EXPECT_EQ(errorCode("GetX", {}), -32602);
    EXPECT_EQ(errorCode("SetX", {1, "text"}), -32602);
    EXPECT_EQ(errorCode("SaveToFile", {3}), -32602);
    // A notification gets no answer but still acts.
    EXPECT_TRUE(server->handleLine(R"({"jsonrpc":"2.0","method":"SetN","params":[4]})").isEmpty());
    EXPECT_EQ(doc->CurrentLayer().GetPointCount(), 4);
}

// The hidden instances run with their own settings folder, away from the
// user's.
class AutomationClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_saved = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", m_saved); }

private:
    QTemporaryDir m_config;
    QByteArray m_saved;
};

TEST_F(AutomationClientTest, TwoHiddenInstancesKeepSeparatePictures)
{
    AutomationClient a(QStringLiteral(VEXTOR_PROGRAM_PATH));
    AutomationClient b(QStringLiteral(VEXTOR_PROGRAM_PATH));
    a.call("SetN", {3});
    a.call("SetX", {2, 0.75});
    EXPECT_EQ(a.call("GetN").toInt(), 3);
    EXPECT_EQ(b.call("GetN").toInt(), 0);
    EXPECT_DOUBLE_EQ(a.call("GetX", {2}).toDouble(), 0.75);
    try {
        a.call("LoadFromFile", {"/nonexistent-dir/x.pic"});
        FAIL() << "no error";
    } catch (const AutomationError& e) {
        EXPECT_EQ(e.code(), AutomationServer::kFileError);
        EXPECT_FALSE(e.message().isEmpty());
    }
}

TEST_F(AutomationClientTest, MissingProgramIsAnError)
{
    EXPECT_THROW(AutomationClient("/nonexistent/vextor"), AutomationError);
}

} // namespace
