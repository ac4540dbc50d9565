// The automation interface: the server answering request lines in process,
// and a client talking to a real hidden instance.

#include "AppTestSupport.h"

#include "app/AutomationClient.h"
#include "app/AutomationServer.h"
#include "app/CTOLVANDoc.h"
#include "model/C3DObject.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test gets a fresh document in automation mode and a server built on it. Requests go
// straight to handleLine as single JSON lines, with no process or socket in between.
class AutomationServerTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // The flag is raised before the document and server exist, so both are created with it
        // already set.
        g_bAutomationMode = true;
        doc = std::make_unique<CTOLVANDoc>();
        server = std::make_unique<AutomationServer>(*doc);
    }
    void TearDown() override
    {
        // The server was constructed from *doc, so it is released before the document.
        server.reset();
        doc.reset();
        AppTest::TearDown();
    }
    // Sends one raw line and parses the reply. A reply that is empty or not a JSON object yields
    // an empty object, so lookups on it give undefined values instead of failing.
    QJsonObject ask(const QByteArray& line)
    {
        return QJsonDocument::fromJson(server->handleLine(line)).object();
    }
    // Wraps method and params in a JSON-RPC 2.0 request with a fresh id (1, 2, 3... within a
    // test). It checks that the answer echoes that id and carries no error, and returns its
    // result. A failure is recorded, but the test goes on with an undefined result.
    QJsonValue call(const QString& method, const QJsonArray& params = {})
    {
        const QJsonObject request{
            {"jsonrpc", "2.0"}, {"id", ++id}, {"method", method}, {"params", params}};
        const QJsonObject answer = ask(QJsonDocument(request).toJson(QJsonDocument::Compact));
        EXPECT_EQ(answer.value("id").toInt(), id);
        EXPECT_FALSE(answer.contains("error")) << method.toStdString();
        return answer.value("result");
    }
    // Like call, but returns only the error code and always sends id 7. An answer without an error
    // gives 0, because the missing code reads as 0.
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
    // Last id used by call; it starts at 0, so the first request carries 1.
    int id = 0;
};

TEST_F(AutomationServerTest, CountAndUnwrittenRecords)
{
    // A new document has no points, and growing it to 3 makes points whose X reads back as 0.5.
    EXPECT_EQ(call("GetN").toInt(), 0);
    call("SetN", {3});
    EXPECT_EQ(doc->CurrentLayer().GetPointCount(), 3);
    EXPECT_DOUBLE_EQ(call("GetX", {1}).toDouble(), 0.5);
    // Above the count: writes the record, reads the last point.
    call("SetN", {2});
    // Record 5 lies above the count of 2. The write lands in that record, while the read gives the
    // X of point 2, the last one counted.
    call("SetX", {5, 9.25});
    EXPECT_DOUBLE_EQ(call("GetX", {5}).toDouble(), call("GetX", {2}).toDouble());
    // Raising the count to 5 brings the stored record into the picture, so its 9.25 now reads
    // back.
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
    // Each case writes one value to point 1 and expects the given value back. Colour channels come
    // back whole and wrapped into a byte: 300.9 gives 300 - 256 = 44, -1 gives 255, 256 gives 0,
    // 255.9 gives 255, and true gives 255. Color is held to 0..63, Repeats to 15 and Part to 7.
    // Blank, Flag and Active read any nonzero as true, and X and Z keep the double.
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
        // Flags are compared as JSON booleans, so a 1 in their place would not match true.
        EXPECT_EQ(call(QString("Get") + c.property, {1}), c.read) << c.property;
    }
}

TEST_F(AutomationServerTest, IndicesBelowOneStayInsideThePicture)
{
    // Indices 0 and below share one spare record outside the counted points. Writing -5 and then 0
    // leaves 8.0, which -5 reads back, while points 1 and 2 keep their values.
    call("SetN", {2});
    call("SetX", {1, 1.0});
    call("SetX", {2, 2.0});
    call("SetX", {-5, 7.0});
    call("SetX", {0, 8.0});
    EXPECT_DOUBLE_EQ(call("GetX", {-5}).toDouble(), 8.0); // the spare record
    EXPECT_DOUBLE_EQ(call("GetX", {1}).toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(call("GetX", {2}).toDouble(), 2.0);
    // An index of 40000 is answered with the kOverflow error instead of a value.
    EXPECT_EQ(errorCode("GetX", {40000}), AutomationServer::kOverflow);
}

TEST_F(AutomationServerTest, FilesAndHelloWorld)
{
    call("SetN", {3});
    call("SetY", {3, 0.75});
    // The round trip checks the count and one Y through save and load. Y is compared within 1e-4
    // rather than exactly.
    const QString path = data.file("auto.pic");
    call("SaveToFile", {path});
    call("SetN", {0});
    call("LoadFromFile", {path});
    EXPECT_EQ(call("GetN").toInt(), 3);
    EXPECT_NEAR(call("GetY", {3}).toDouble(), 0.75, 1e-4);

    // A missing input file and an unwritable output path both give kFileError.
    EXPECT_EQ(errorCode("LoadFromFile", {data.file("missing.pic")}), AutomationServer::kFileError);
    EXPECT_EQ(errorCode("SaveToFile", {"/nonexistent-dir/x.pic"}), AutomationServer::kFileError);

    // HelloWorld adds exactly one entry to messages.
    call("HelloWorld");
    ASSERT_EQ(messages.size(), 1);

    // More points than a picture takes: the first 10000, and a word on the rest.
    QFile big(data.file("big.pic"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // Header bytes followed by 10000 records of 11 zero bytes each. Loading it leaves messages
    // unchanged, so a file holding exactly the limit raises no notice.
    big.write(QByteArray::fromHex("0400000000002710000100000000") + QByteArray(10000 * 11, '\0'));
    big.close();
    call("LoadFromFile", {data.file("big.pic")});
    EXPECT_EQ(messages.size(), 1); // exactly 10000: nothing left out
    big.open(QIODevice::WriteOnly);
    // The same layout with 32767 records. The picture keeps 10000, and one message reports the
    // 32767 - 10000 = 22767 points left out.
    big.write(QByteArray::fromHex("0400000000007FFF000100000000") + QByteArray(32767 * 11, '\0'));
    big.close();
    call("LoadFromFile", {data.file("big.pic")});
    EXPECT_EQ(call("GetN").toInt(), 10000);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[1].contains("last 22767 points were left out"))
        << messages[1].toStdString();
}

TEST_F(AutomationServerTest, MalformedRequests)
{
    // The error codes are those of JSON-RPC 2.0. -32700 is text that is not JSON, and -32600 a
    // request that is not an object or has non-array params. -32601 is an unknown method, and
    // -32602 missing or mistyped params.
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
        // The old value is kept for TearDown, and instances started during the test inherit the
        // temporary folder through the environment.
        m_saved = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", m_saved); }

    // Where the instances' settings file is expected inside the temporary folder.
    QString profileFile() const { return m_config.path() + "/Zantrel/Vextor.conf"; }

private:
    QTemporaryDir m_config;
    QByteArray m_saved;
};

// A hidden instance driven line by line, for what the client never sends.
class RawInstance {
public:
    // Starts the program with -Automation, with its error output passed through to the test's. A
    // start that has not happened within 30 s is recorded as a failure, but the object is still
    // used.
    explicit RawInstance(const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
    {
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(VEXTOR_PROGRAM_PATH), {QStringLiteral("-Automation")});
        EXPECT_TRUE(m_process.waitForStarted(30000));
    }
    ~RawInstance()
    {
        // Closing the input lets the instance end by itself. One still running after 10 s is
        // killed and given 2 s more to finish.
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
        m_process.waitForFinished(2000);
    }
    void send(const QByteArray& bytes)
    {
        m_process.write(bytes);
        m_process.waitForBytesWritten(30000);
    }
    // The answer lines up to and including the one with the given id; empty
    // when the instance ended first.
    QList<QJsonObject> answersUntil(int id)
    {
        QList<QJsonObject> answers;
        // Keeps reading while new data comes within 30 s or whole lines are still buffered. A
        // missing id reads as -1, so answers with a null id never end the wait.
        while (m_process.waitForReadyRead(30000) || m_process.canReadLine()) {
            while (m_process.canReadLine()) {
                answers << QJsonDocument::fromJson(m_process.readLine()).object();
                if (answers.last().value("id").toInt(-1) == id)
                    return answers;
            }
        }
        return {};
    }
    QProcess& process() { return m_process; }

private:
    QProcess m_process;
};

// A GetN request with id 9, ended by a newline so it forms one line.
const QByteArray kGetN = R"({"jsonrpc":"2.0","id":9,"method":"GetN"})"
                         "\n";

// An X display number that nothing serves: no socket, no lock file.
QString deadDisplay()
{
    // Tries 99 to 999 and takes the first number with neither an X socket nor a lock file. If none
    // is free the result is an empty string, which the test asserts against.
    for (int n = 99; n < 1000; ++n) {
        if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) &&
            !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            return QStringLiteral(":%1").arg(n);
    }
    return {};
}

TEST_F(AutomationClientTest, StartsWhereNoDisplayAnswers)
{
    // No display named, and one named that nothing serves (a session that
    // has ended): the instance answers either way.
    const QString dead = deadDisplay();
    ASSERT_FALSE(dead.isEmpty());
    // One pass with the display variables removed, and one with DISPLAY set to the dead number.
    // Both must answer GetN with 0.
    for (const QString& display : {QString(), dead}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // QT_QPA_PLATFORM is removed too, so nothing in the test's own environment picks the
        // platform.
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(QString::fromLatin1(name));
        if (!display.isEmpty())
            env.insert(QStringLiteral("DISPLAY"), display);
        RawInstance instance(env);
        instance.send(kGetN);
        const QList<QJsonObject> answers = instance.answersUntil(9);
        ASSERT_EQ(answers.size(), 1) << display.toStdString();
        EXPECT_EQ(answers.first().value("result").toInt(-1), 0);
    }
}

TEST_F(AutomationClientTest, HelloWorldWithoutADisplayAnswersAtOnce)
{
    // Nobody could close a box there: the call returns as if OK was chosen.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QString::fromLatin1(name));
    RawInstance instance(env);
    // HelloWorld is followed at once by GetN. Two answers, the first with id 4 and a result, show
    // that the call did not wait on a box.
    instance.send(R"({"jsonrpc":"2.0","id":4,"method":"HelloWorld"})"
                  "\n" +
                  kGetN);
    const QList<QJsonObject> answers = instance.answersUntil(9);
    ASSERT_EQ(answers.size(), 2);
    EXPECT_EQ(answers.first().value("id").toInt(), 4);
    EXPECT_TRUE(answers.first().contains("result"));
}

TEST_F(AutomationClientTest, AnOverLongLineGetsOneErrorAndServiceGoesOn)
{
    // Lines that reach the instance whole and lines longer than it keeps.
    for (const qsizetype length :
         {AutomationServer::kMaxLine + 10, 3 * AutomationServer::kMaxLine}) {
        RawInstance instance;
        instance.send(QByteArray(length, 'x') + '\n' + kGetN);
        const QList<QJsonObject> answers = instance.answersUntil(9);
        ASSERT_EQ(answers.size(), 2) << length;
        EXPECT_EQ(answers[0].value("error").toObject().value("code").toInt(), -32600);
        EXPECT_TRUE(answers[0].value("id").isNull());
        EXPECT_EQ(answers[1].value("result").toInt(-1), 0);
    }
}

TEST_F(AutomationClientTest, HiddenInstancesLeaveTheProfileAsTheyFoundIt)
{
    // No profile yet: none is made.
    {
        // The temporary client ends with its statement, so its instance has finished before the
        // profile is checked.
        AutomationClient(QStringLiteral(VEXTOR_PROGRAM_PATH)).call("SetN", {2});
    }
    EXPECT_FALSE(QFile::exists(profileFile()));

    // The user's settings stay byte for byte, although the instance's
    // document, tools and preview flags store theirs when they end.
    QDir().mkpath(QFileInfo(profileFile()).path());
    const QByteArray user = "[TOLVANDoc]\nLaser=0\nGridColor=255\n";
    {
        QFile f(profileFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(user);
    }
    {
        // Scoped so the client, and with it the instance, is gone before the file is read back.
        AutomationClient client(QStringLiteral(VEXTOR_PROGRAM_PATH));
        client.call("SetN", {1});
    }
    QFile f(profileFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(f.readAll()), QString::fromLatin1(user));
}

TEST_F(AutomationClientTest, TwoHiddenInstancesKeepSeparatePictures)
{
    // Two clients start two instances, and a change made through a shows nothing in b.
    AutomationClient a(QStringLiteral(VEXTOR_PROGRAM_PATH));
    AutomationClient b(QStringLiteral(VEXTOR_PROGRAM_PATH));
    a.call("SetN", {3});
    a.call("SetX", {2, 0.75});
    EXPECT_EQ(a.call("GetN").toInt(), 3);
    EXPECT_EQ(b.call("GetN").toInt(), 0);
    EXPECT_DOUBLE_EQ(a.call("GetX", {2}).toDouble(), 0.75);
    // A server error reaches the client as an AutomationError carrying the code and a non-empty
    // message.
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
    // A program path that does not exist makes the constructor throw before any call is made.
    EXPECT_THROW(AutomationClient("/nonexistent/vextor"), AutomationError);
}

} // namespace
