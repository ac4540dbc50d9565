// Runs every committed input of every fuzz target through the target as a
// plain test: the seeds (corpus/<target>/) and the inputs that once made a
// target fail (regressions/<target>/). A failed check, an exception or a
// crash of an input fails the test; the sanitizers of the fuzzing build are
// not needed for that.

#include "FuzzSupport.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>

#include <exception>
#include <vector>

namespace {

const QString kFuzzDir = QStringLiteral(VEXTOR_FUZZ_DIR);
const QStringList kInputFolders = {QStringLiteral("corpus"), QStringLiteral("regressions")};

QStringList inputFiles(const QString& target)
{
    QStringList files;
    for (const QString& folder : kInputFolders) {
        QDir dir(kFuzzDir + QLatin1Char('/') + folder + QLatin1Char('/') + target);
        for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
            files << dir.filePath(name);
    }
    return files;
}

std::vector<std::string> targetNames()
{
    std::vector<std::string> names;
    for (const auto& entry : fuzz::targets())
        names.push_back(entry.first);
    return names;
}

class FuzzReplay : public ::testing::TestWithParam<std::string> {};

} // namespace

TEST_P(FuzzReplay, EveryCommittedInput)
{
    const std::string& target = GetParam();
    const fuzz::Entry entry = fuzz::targets().at(target);
    const QStringList files = inputFiles(QString::fromStdString(target));
    ASSERT_FALSE(files.isEmpty()) << "no seed for " << target;
    fuzz::answerDialogs();
    for (const QString& path : files) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        const QByteArray bytes = f.readAll();
        try {
            entry(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                  std::size_t(bytes.size()));
        } catch (const std::exception& e) {
            ADD_FAILURE() << path.toStdString() << ": " << e.what();
        }
    }
    fuzz::answerDialogs(false);
}

// The parameters are read when the tests are set up, after every target has
// registered itself.
INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(targetNames()),
                         [](const auto& info) { return info.param; });

// A folder of inputs whose name matches no target would never be replayed.
TEST(FuzzInputs, EveryFolderBelongsToATarget)
{
    for (const QString& folder : kInputFolders) {
        const QDir dir(kFuzzDir + QLatin1Char('/') + folder);
        for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            EXPECT_TRUE(fuzz::targets().count(name.toStdString()))
                << folder.toStdString() << "/" << name.toStdString();
    }
}
