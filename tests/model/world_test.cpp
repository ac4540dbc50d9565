/*
 * Checks how a WorldSetting record is laid out when written through Archive and which defaults
 * EnsureDefaultWorld gives for each world number and scanner. It also checks how SeedWorldRecords
 * creates, reads and keeps the .wdx files in the data folder's world subfolder. The helpers turn a
 * record into its archive bytes, read a double at a byte offset, and read or write whole files.
 * The WorldFiles fixture points g_strDataPath at a temporary folder and records each message box
 * text instead of showing it. TearDown resets both, so later tests run with no data folder and no
 * responder.
 */
#include "ArchiveBytes.h"
#include "TestSupport.h"

#include "model/Globals.h"
#include "model/WorldSetting.h"

#include "platform/Archive.h"
#include "platform/MessageBox.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <memory>

namespace {

// Gives the exact bytes that w.Write sends through an Archive, so a test can compare a record with
// a file byte for byte.
QByteArray written(const WorldSetting& w)
{
    return storedArchive([&](Archive& ar) { w.Write(ar); });
}

// memcpy reads from any offset without an alignment demand, in the host's byte order; the caller
// keeps offset + 8 within bytes.
double doubleAt(const QByteArray& bytes, int offset)
{
    double v;
    std::memcpy(&v, bytes.constData() + offset, sizeof v);
    return v;
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as an empty array, so a missing file compares unequal to
    // any written record.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // ASSERT_TRUE in a void helper returns only from the helper; the calling test goes on and
    // fails later on the missing content.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

WorldSetting named(const QString& name)
{
    WorldSetting w;
    w.m_strName = name;
    return w;
}

class WorldFiles : public DataFolderTest {
protected:
    void SetUp() override
    {
        g_strDataPath = data.path();
        // Each message text is stored and answered with Ok, so no modal box stops the run and
        // tests can count the reports.
        MessageBox::setResponder([this](const MessageRequest& r) {
            messages << r.text;
            return MessageAnswer::Ok;
        });
        worlds = std::make_unique<WorldSettings>();
    }
    void TearDown() override
    {
        MessageBox::setResponder({});
        g_strDataPath.clear();
    }
    QString wdx(int scanner, const char* name) const
    {
        // For example, (1, "Beam") gives world/Scanner 1 - Beam.wdx inside the data folder.
        return data.file(QStringLiteral("world/Scanner %1 - %2.wdx").arg(scanner).arg(name));
    }
    QStringList worldFolder() const
    {
        return QDir(data.file("world")).entryList(QDir::Files, QDir::Name);
    }

    QStringList messages;
    std::unique_ptr<WorldSettings> worlds;
};

} // namespace

TEST(WorldRecord, FileLayoutIsNameValuesProjectionAndReservedBlock)
{
    WorldSetting w = named("Audience");
    for (int i = 0; i < WorldSetting::kValues; ++i)
        w.m_dValues[std::size_t(i)] = i + 0.5;
    w.m_projection.m_nValue = -7;
    for (int i = 0; i < WorldProjection::kValues; ++i)
        w.m_projection.m_dValues[std::size_t(i)] = 100 + i;
    w.m_projection.m_reserved.front() = 0xA1;
    w.m_projection.m_reserved.back() = 0xB2;

    const QByteArray bytes = written(w);
    // For "Audience" (8 characters): 2096 + 2 × 8 = 2112. The name takes bytes 8 to 23 as UTF-16,
    // so the values begin at 24.
    ASSERT_EQ(bytes.size(), 2112);
    EXPECT_EQ(bytes.left(8), QByteArray::fromHex("ff554e49fffeff08"));
    EXPECT_EQ(bytes.mid(8, 4), QByteArray("A\0u\0", 4));
    // kValues doubles from offset 24 to 160, which is 17 values; the projection's int32 follows at
    // 160.
    for (int i = 0; i < WorldSetting::kValues; ++i)
        EXPECT_EQ(doubleAt(bytes, 24 + 8 * i), i + 0.5);
    std::int32_t value;
    std::memcpy(&value, bytes.constData() + 160, 4);
    EXPECT_EQ(value, -7);
    // The ten stored projection values fill 164 to 243, and the reserved block runs from 244 to
    // the last byte, 2111.
    for (int i = 0; i < WorldProjection::kStoredValues; ++i)
        EXPECT_EQ(doubleAt(bytes, 164 + 8 * i), 100 + i);
    EXPECT_EQ(quint8(bytes[244]), 0xA1);
    EXPECT_EQ(quint8(bytes[2111]), 0xB2);

    // The file size follows the name: 2096 + 2n bytes.
    EXPECT_EQ(written(named("Beam")).size(), 2104);
    EXPECT_EQ(written(named("Screen")).size(), 2108);

    // Reading takes the name only when asked; values 11 to 14 are not stored,
    // so the reader keeps its own.
    for (bool takeName : {false, true}) {
        WorldSetting r = named("Kept");
        r.m_projection.m_dValues[12] = 9;
        QByteArray copy = bytes;
        QBuffer buf(&copy);
        buf.open(QIODevice::ReadOnly);
        Archive ar(&buf, Archive::Load);
        r.Read(ar, takeName);
        EXPECT_EQ(r.m_strName, takeName ? "Audience" : "Kept");
        EXPECT_EQ(r.m_dValues, w.m_dValues);
        EXPECT_EQ(r.m_projection.m_nValue, -7);
        EXPECT_EQ(r.m_projection.m_dValues[9], 109);
        // Index 10 is the eleventh value: w held 110 there, but only ten are stored, so r keeps
        // its own 0.
        EXPECT_EQ(r.m_projection.m_dValues[10], 0);
        EXPECT_EQ(r.m_projection.m_dValues[12], 9);
        EXPECT_EQ(r.m_projection.m_reserved, w.m_projection.m_reserved);
    }
}

TEST(WorldRecord, DefaultWorldsByNumberAndScanner)
{
    struct Case {
        int world, scanner;
        const char* name;
        double v2, v3, v4;
    } cases[] = {
        {0, 1, "Audience", 0, 1, 1},   {1, 16, "Beam", -0.5, 1, 0.3}, {2, 7, "Screen", 0, 0.5, 0.5},
        {3, 1, "Raster", 0, 0.2, 0.2}, {3, 2, "", 0, 1, 1},           {0, 17, "", 0, 1, 1},
        {4, 1, "", 0, 1, 1},           {31, 3, "", 0, 1, 1},
    };
    g_strDataPath.clear(); // no data folder: no file is touched
    for (const Case& c : cases) {
        auto w = std::make_unique<WorldSetting>();
        w->m_strName = "Old";
        w->m_dValues.fill(5);
        w->m_projection.m_nValue = 3;
        w->m_projection.m_dValues.fill(5);
        w->m_projection.m_reserved.fill(0x5A);
        // Values and projection are reset even where the name comes out empty, as for world 4,
        // world 31 or scanner 17.
        w->EnsureDefaultWorld(c.world, c.scanner);
        SCOPED_TRACE(testing::Message() << "world " << c.world << " scanner " << c.scanner);
        EXPECT_EQ(w->m_strName, c.name);
        EXPECT_EQ(w->m_dValues[0], 0);
        EXPECT_EQ(w->m_dValues[1], c.v2);
        EXPECT_EQ(w->m_dValues[2], c.v3);
        EXPECT_EQ(w->m_dValues[3], c.v4);
        EXPECT_EQ(w->m_dValues[9], 1);
        EXPECT_EQ(w->m_dValues[16], 0);
        EXPECT_EQ(w->m_projection.m_nValue, 0);
        EXPECT_EQ(w->m_projection.m_dValues, WorldProjection().m_dValues);
        // The reserved block is not the record's to reset.
        EXPECT_EQ(w->m_projection.m_reserved[100], 0x5A);
    }
    // A relative "world" folder in the current directory would show that a file was written
    // despite the cleared data path.
    EXPECT_FALSE(QFileInfo::exists("world"));
}

TEST_F(WorldFiles, FirstSeedingWritesThirteenDefaultWorlds)
{
    // Scanners 1 to 4 each get Audience, Beam and Screen, and only scanner 1 gets Raster: 4 × 3 +
    // 1 = 13 files.
    SeedWorldRecords(*worlds);

    QStringList expected;
    for (int s = 1; s <= 4; ++s)
        for (const char* name : {"Audience", "Beam", "Screen"})
            expected << QStringLiteral("Scanner %1 - %2.wdx").arg(s).arg(name);
    expected << "Scanner 1 - Raster.wdx";
    // entryList with QDir::Name returns sorted names, so the expected list is sorted the same way.
    expected.sort();
    EXPECT_EQ(worldFolder(), expected);
    EXPECT_TRUE(messages.isEmpty());

    EXPECT_EQ(fileBytes(wdx(1, "Audience")).size(), 2112);
    EXPECT_EQ(fileBytes(wdx(4, "Beam")).size(), 2104);
    EXPECT_EQ(fileBytes(wdx(1, "Raster")).size(), 2108);
    WorldSetting beam = named("Beam");
    beam.m_dValues[1] = -0.5;
    beam.m_dValues[3] = 0.3;
    // A default Beam file differs from a fresh WorldSetting only in its name and in values 1 and
    // 3.
    EXPECT_EQ(fileBytes(wdx(3, "Beam")), written(beam));

    // The records hold what the last scanner (15) left in them.
    const char* names[] = {"Audience", "Beam", "Screen"};
    for (int i = 0; i < WorldSetting::kWorlds; ++i) {
        const WorldSetting& w = (*worlds)[std::size_t(i)];
        EXPECT_EQ(w.m_strName, i < 3 ? names[i] : "") << i;
        if (i >= 3) {
            // From index 3 up the records equal a default-constructed one, so scanner 15 leaves no
            // Raster name.
            EXPECT_EQ(w, WorldSetting()) << i;
        }
    }
    EXPECT_EQ((*worlds)[1].m_dValues[1], -0.5);
}

TEST_F(WorldFiles, LaterSeedingReadsTheFilesAndRewritesOnlyMissingOnes)
{
    SeedWorldRecords(*worlds);

    // A file the user changed (with another name stored inside) is read, keeps
    // the record's name and is not rewritten.
    WorldSetting changed = named("Other");
    changed.m_dValues[4] = 0.75;
    changed.m_projection.m_reserved[7] = 7;
    const QByteArray changedBytes = written(changed);
    writeFile(wdx(2, "Screen"), changedBytes);
    QFile::remove(wdx(3, "Audience"));

    // The second seeding reads the existing files and writes only the one that was removed.
    SeedWorldRecords(*worlds);
    EXPECT_EQ(fileBytes(wdx(2, "Screen")), changedBytes);
    // The removed file comes back as the default Audience record, byte for byte.
    EXPECT_EQ(fileBytes(wdx(3, "Audience")), written(named("Audience")));

    WorldSetting screen;
    // Loading world 2 for scanner 2 takes the values and the reserved bytes from the changed file
    // but keeps the name Screen rather than the "Other" stored inside it.
    screen.EnsureDefaultWorld(2, 2);
    EXPECT_EQ(screen.m_strName, "Screen");
    EXPECT_EQ(screen.m_dValues[4], 0.75);
    EXPECT_EQ(screen.m_projection.m_reserved[7], 7);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(WorldFiles, DamagedFileKeepsTheDefaultsAndIsNotReplaced)
{
    SeedWorldRecords(*worlds);
    // 200 bytes are far short of a full record, so reading the file fails partway.
    const QByteArray shortFile = fileBytes(wdx(1, "Beam")).left(200);
    writeFile(wdx(1, "Beam"), shortFile);

    WorldSetting beam;
    beam.m_dValues[5] = 3;
    beam.EnsureDefaultWorld(1, 1);
    EXPECT_EQ(beam.m_strName, "Beam");
    EXPECT_EQ(beam.m_dValues[1], -0.5);
    // Value 5 goes back to its default of 0, so nothing from the half-read file or the earlier 3
    // is left.
    EXPECT_EQ(beam.m_dValues[5], 0);
    EXPECT_EQ(fileBytes(wdx(1, "Beam")), shortFile);
    ASSERT_EQ(messages.size(), 1);
    // The report names the damaged file so the user can find it.
    EXPECT_TRUE(messages[0].contains("Scanner 1 - Beam.wdx")) << messages[0].toStdString();

    // Each view seeds again; the same damage is not reported again.
    SeedWorldRecords(*worlds);
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(WorldFiles, FolderThatCannotBeCreatedIsReportedOnceAndNothingIsWritten)
{
    // A file stands where the data folder should be.
    QFile blocker(data.file("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The trailing slash matches the form of data paths, and the world folder would be created
    // below the blocking file.
    g_strDataPath = data.file("blocked/");
    SeedWorldRecords(*worlds);
    SeedWorldRecords(*worlds);
    // Two seedings give a single message, naming the folder that could not be made.
    EXPECT_EQ(messages, QStringList{"Error creating directory : " + data.path() + "blocked/world"});
    // The records still get their defaults when no file can be written.
    EXPECT_EQ((*worlds)[0].m_strName, "Audience");
}

TEST_F(WorldFiles, AMissingDataFolderIsMadeAtTheFirstStart)
{
    g_strDataPath = data.file("Zantrel/");
    SeedWorldRecords(*worlds);
    EXPECT_TRUE(messages.isEmpty());
    // The data folder and its world subfolder are both created, with no message.
    EXPECT_TRUE(QFileInfo(data.file("Zantrel/world")).isDir());
}

TEST_F(WorldFiles, NamesThatAreNoFileNamesTouchNoFile)
{
    WorldSetting w = named("../escape");
    // A name with a path part gives no file: nothing is saved, loading fails, and neither the data
    // folder nor the world folder gains a file.
    w.SaveWorldRecord(1);
    EXPECT_FALSE(w.LoadWorldRecord(1));
    EXPECT_TRUE(QDir(data.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(worldFolder().isEmpty());

    // Scanners above 4 keep no files.
    WorldSetting screen = named("Screen");
    screen.SaveWorldRecord(5);
    EXPECT_FALSE(screen.LoadWorldRecord(5));
    EXPECT_TRUE(worldFolder().isEmpty());
}
