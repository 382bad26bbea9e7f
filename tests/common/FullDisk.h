#pragma once

#include <QFile>
#include <QString>

// How a full disk looks to the encoder, root or not: a stand-in for it that runs the real one
// with a file size limit in one phase of the job. With FailedWrite the limit makes its write fail
// as on a full disk; with Signal the encoder dies of the limit's signal, as in a crash.
enum class FullDiskEnd { FailedWrite, Signal };

// Writes the stand-in at `script`: `phase` is "conversion" (the runs with -ofps 30) or "joining",
// `blocks` the limit in blocks of 512 bytes. False when the script could not be written.
inline bool writeFullDiskEncoder(const QString &script,
                                 const QString &encoder,
                                 const QString &phase,
                                 int blocks,
                                 FullDiskEnd end = FullDiskEnd::FailedWrite) {
    QFile file(script);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray text = QStringLiteral(
                                "#!/bin/sh\n"
                                "case \" $* \" in *\" -ofps 30 \"*) phase=conversion ;; "
                                "*) phase=joining ;; esac\n"
                                "if [ \"$phase\" = %1 ]; then %2ulimit -f %3; fi\n"
                                "exec '%4' \"$@\"\n")
                                .arg(phase, end == FullDiskEnd::FailedWrite ? "trap '' XFSZ; " : "")
                                .arg(blocks)
                                .arg(encoder)
                                .toUtf8();
    return file.write(text) == text.size() &&
           file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
