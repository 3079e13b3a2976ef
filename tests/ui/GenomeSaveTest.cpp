#include "support/WidgetTestSupport.h"

#include "genetics/GeneFactory.h"
#include "genetics/Genome.h"
#include "genetics/genes/GenePigment.h"
#include "ui/InspectorPanel.h"
#include "ui/ProcessStartUp.h"
#include "world/FoodPellet.h"
#include "world/Swimmer.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace
{
QByteArray ReadAll(QString const& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

void WriteAll(QString const& path, QByteArray const& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray DocumentOf(std::shared_ptr<Genome> const& genome)
{
    return QByteArray::fromStdString(Genome::Serialise(genome).dump(2));
}

// Caps the size of any file the process writes while it lives, so that a write fails even for root.
class FileSizeCap
{
public:
    explicit FileSizeCap(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit capped = saved_;
        capped.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &capped);
    }
    ~FileSizeCap() { setrlimit(RLIMIT_FSIZE, &saved_); }
    FileSizeCap(FileSizeCap const&) = delete;
    FileSizeCap& operator=(FileSizeCap const&) = delete;

private:
    rlimit saved_{};
};

class GenomeSaveTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        panel.resize(434, 816);
        panel.show();
        panel.SetUniverse(universe);
        panel.SetSaveDialogs([this](QWidget*) { return choose(); },
                             [this](QWidget*, QString const& message) { warnings.push_back(message); });
        panel.SetEntity(swimmer);
        panel.setCurrentIndex(2);
        SettleEvents();
    }

    // Presses "Save Genome to File" as the user does.
    void PressSave()
    {
        auto* button = panel.findChild<QPushButton*>("saveGenomeButton");
        ASSERT_TRUE(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
    }

    QString InFolder(QString const& name) const { return folder.filePath(name); }

    QTemporaryDir folder;
    std::shared_ptr<Universe> universe = MakeUniverse();
    std::shared_ptr<Swimmer> swimmer = FirstEntityOf<Swimmer>(*universe);
    InspectorPanel panel{nullptr};
    std::function<QString()> choose = [] { return QString(); };
    std::vector<QString> warnings;
};
} // namespace

TEST_F(GenomeSaveTest, WritesTheDocumentToTheChosenNameReplacingWhatWasThere)
{
    QString const path = InFolder("mine");
    WriteAll(path, QByteArray(200000, 'x'));
    choose = [&] { return path; };

    PressSave();

    QByteArray const written = ReadAll(path);
    EXPECT_EQ(written, DocumentOf(swimmer->genome_));
    EXPECT_TRUE(written.endsWith('}'));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"mine"}) << "no extension, no leftovers";
    EXPECT_TRUE(warnings.empty());
}

TEST_F(GenomeSaveTest, ACancelWritesNothingAndSaysNothing)
{
    PressSave();

    EXPECT_TRUE(QDir(folder.path()).isEmpty());
    EXPECT_TRUE(warnings.empty());
}

TEST_F(GenomeSaveTest, AFolderThatDoesNotExistIsReported)
{
    QString const path = InFolder("missing/genome.genome");
    choose = [&] { return path; };

    PressSave();

    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(warnings[0].contains(path)) << warnings[0].toStdString();
    EXPECT_FALSE(QFile::exists(path));
}

namespace
{
// The toolkit holds up to 16 KiB of a write in its buffer before it reaches the file.
constexpr qsizetype FILE_WRITE_BUFFER = 16384;

// A swimmer of one pigment gene: its document is a few hundred bytes, well inside the write buffer.
std::shared_ptr<Swimmer> SmallGenomeSwimmer()
{
    std::vector<std::shared_ptr<Gene>> genes{std::make_shared<GenePigment>(1.0, 0.5, 0.25, 0.75, 1.0)};
    return std::make_shared<Swimmer>(1.0, Transform{0.0, 0.0, 0.0}, std::make_shared<Genome>(std::move(genes)));
}

// A swimmer whose document runs to tens of kilobytes, past the write buffer.
std::shared_ptr<Swimmer> LargeGenomeSwimmer()
{
    return std::make_shared<Swimmer>(1.0, Transform{0.0, 0.0, 0.0}, GeneFactory::Get().GenerateDefaultGenome(7));
}

struct CutShortCase
{
    char const* name;
    std::shared_ptr<Swimmer> (*makeSwimmer)();
    bool fitsTheWriteBuffer;
};

class GenomeSaveCutShortTest : public GenomeSaveTest, public testing::WithParamInterface<CutShortCase>
{
protected:
    // The program's own start-up, so that a write past the limit is refused here as it is in the program.
    void SetUp() override
    {
        ProcessStartUp::Prepare();
        GenomeSaveTest::SetUp();
    }
};
} // namespace

// The system takes the first 64 bytes and refuses the rest, as a full disk would.
TEST_P(GenomeSaveCutShortTest, IsReportedWithTheReasonAndKeepsTheOldFileWhole)
{
    std::shared_ptr<Swimmer> const saved = GetParam().makeSwimmer();
    qsizetype const size = DocumentOf(saved->genome_).size();
    ASSERT_EQ(size < FILE_WRITE_BUFFER, GetParam().fitsTheWriteBuffer) << size;
    ASSERT_GT(size, 300);
    panel.SetEntity(saved);
    SettleEvents();
    QString const path = InFolder("old.genome");
    QByteArray const old(300, 'o');
    WriteAll(path, old);
    choose = [&] { return path; };

    {
        FileSizeCap const cap(64);
        PressSave();
    }

    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(warnings[0].contains(path)) << warnings[0].toStdString();
    EXPECT_TRUE(warnings[0].contains(QString::fromLocal8Bit(std::strerror(EFBIG)))) << warnings[0].toStdString();
    EXPECT_EQ(ReadAll(path), old);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"old.genome"}) << "no leftovers";
}

INSTANTIATE_TEST_SUITE_P(DocumentSizes, GenomeSaveCutShortTest,
                         testing::Values(CutShortCase{"SmallerThanTheWriteBuffer", SmallGenomeSwimmer, true},
                                         CutShortCase{"LargerThanTheWriteBuffer", LargeGenomeSwimmer, false}),
                         [](testing::TestParamInfo<CutShortCase> const& info) { return info.param.name; });

TEST_F(GenomeSaveTest, WritesTheGenomeSelectedWhenPressedWhateverHappensMeanwhile)
{
    std::shared_ptr<Genome> const pressed = swimmer->genome_;
    std::shared_ptr<Swimmer> other;
    universe->quadTree_.ForEach(
        [&](std::shared_ptr<Entity> const& entity)
        {
            auto candidate = std::dynamic_pointer_cast<Swimmer>(entity);
            if (!other && candidate && DocumentOf(candidate->genome_) != DocumentOf(pressed))
            {
                other = candidate;
            }
        });
    ASSERT_TRUE(other);
    QString const path = InFolder("pressed");
    choose = [&]
    {
        // While the dialog is open the world goes on: the swimmer dies, leaves it, and another is selected.
        swimmer->terminated_ = true;
        universe->quadTree_.Clear();
        swimmer.reset();
        panel.SetEntity(other);
        return path;
    };

    PressSave();

    EXPECT_EQ(ReadAll(path), DocumentOf(pressed));
}

TEST_F(GenomeSaveTest, NothingIsAskedForAnEntityWithoutAGenome)
{
    int asked = 0;
    choose = [&]
    {
        ++asked;
        return InFolder("never");
    };
    panel.SetEntity(FirstEntityOf<FoodPellet>(*universe));
    panel.setCurrentIndex(2);
    SettleEvents();
    ASSERT_FALSE(panel.isTabVisible(2));

    // The hidden tab's button cannot be reached by the mouse, so its signal stands in for the press.
    emit panel.findChild<QPushButton*>("saveGenomeButton")->pressed();

    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}
