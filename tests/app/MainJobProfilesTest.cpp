// Every shipped profile through a whole job in the main window: a file of its type, at the
// profile's preselected frame size, that decodes cleanly.
#include "MainJobFixture.h"

#include "profiles/OutputOptions.h"

#include "../common/DecodeCheck.h"
#include "../common/ProbeOutput.h"

#include <QMap>

namespace {

using namespace mainjob;

// How ffprobe names the container of each output type.
QString probedFormat(const QString &type) {
    static const QMap<QString, QString> formats = {
        {"avi", "avi"}, {"mp4", "mp4"},  {"mov", "mov"},  {"asf", "asf"},      {"wmv", "asf"},
        {"flv", "flv"}, {"mpg", "mpeg"}, {"vob", "mpeg"}, {"mkv", "matroska"}, {"webm", "webm"},
    };
    return formats.value(type);
}

class MainJobProfileTest : public MainJobTest, public ::testing::WithParamInterface<QString> {};

TEST_P(MainJobProfileTest, GivesAFileOfItsTypeThatDecodesCleanly) {
    auto form = startWindow(GetParam(), {clip("mpeg4_pcm.mov"), clip("mpeg2_mp2.mpg")});
    const QString ext = form->opSettingForm->outputExt();
    ASSERT_FALSE(ext.isEmpty());
    const QString expectedFormat = probedFormat(ext.mid(1).toLower());
    ASSERT_FALSE(expectedFormat.isEmpty()) << "no container known for " << ext.toStdString();
    const QString output = path("out/joined" + ext);
    form->edtOutputFile->setText(output);
    ASSERT_NO_FATAL_FAILURE(pressStart(*form));

    EXPECT_EQ(shownMessages(), QStringList{"Complete (Information)"})
        << messageTexts().join('\n').toStdString();
    EXPECT_EQ(statuses(*form), QStringList(2, status::Complete));
    const ProbedOutput probed = probeOutput(output);
    EXPECT_TRUE(probed.formats.contains(expectedFormat)) << probed.formats.join(',').toStdString();
    // The frame size preselected in the profile reaches the output: a size from the list, or
    // the size the first clip is seen at.
    QString size = platform::ini::readString(
        m_app.path() + "Profiles/" + GetParam() + ".bpf", "Video Size",
        "value" + QString::number(form->opSettingForm->cmbVideoSize->currentIndex()), "");
    if (size == profiles::kFromFirstVideo)
        size = form->ltvTask->topLevelItem(0)->text(2).replace('x', ':');
    EXPECT_EQ(QString::number(probed.width) + ':' + QString::number(probed.height), size);
    EXPECT_NEAR(probed.duration, 2, 0.3);
    EXPECT_EQ(ffmpeg::decodeErrors(output), QString());
}

INSTANTIATE_TEST_SUITE_P(Shipped,
                         MainJobProfileTest,
                         ::testing::ValuesIn(encodingProfiles()),
                         [](const auto &info) {
                             std::string name;
                             for (QChar ch : info.param)
                                 name += ch.isLetterOrNumber() ? char(ch.toLatin1()) : '_';
                             return name;
                         });

}  // namespace
