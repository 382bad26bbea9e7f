// A second program that runs one whole job with the real encoder, for the tests in which two
// programs share a folder or one is killed in the middle of its job:
//   job_runner <encoder> <temp folder> <output file> <clip>...
// It writes the job's messages to its standard output and exits 0 when the job completed.
#include "engine/Job.h"

#include "../common/FakePlatform.h"
#include "ScriptedJob.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5) {
        std::fprintf(stderr, "usage: job_runner <encoder> <temp folder> <output file> <clip>...\n");
        return 2;
    }
    fake::Platform platform;
    scripted::View view;
    for (const QString &clip : args.mid(4))
        view.rows.push_back({clip, 1});
    engine::Job job(view);
    engine::JobInputs inputs;
    inputs.output.conversionSize = {"160:120"};
    inputs.output.frameSize = {"160:120"};
    inputs.output.videoCodec = "mpeg4";
    inputs.output.videoBitrate = "400";
    inputs.output.audioCodec = "ac3";
    inputs.output.audioBitrate = "96";
    inputs.output.channels = "2";
    inputs.output.sampleRate = "48000";
    inputs.encoderPath = args[1];
    inputs.tempFolder = args[2];
    inputs.defaultTempFolder = QFileInfo(args[2]).absolutePath() + "/temp/";
    inputs.outputFile = args[3];
    inputs.outputExt = "." + QFileInfo(args[3]).suffix();
    inputs.overwrite = engine::OverwritePolicy::Overwrite;
    if (!job.Start(inputs))
        return 2;
    for (const QString &text : platform.dialogs->messageTexts())
        std::printf("%s\n", qUtf8Printable(text));
    const bool complete =
        platform.dialogs->messageTexts() == QStringList{"The joining is completed successfully."};
    return complete ? 0 : 1;
}
