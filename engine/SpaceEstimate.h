#pragma once

#include "profiles/OutputOptions.h"

#include <QtGlobal>

#include <vector>

// The room a job needs on disk, from the output's options and the rows' play times; Start
// refuses a job whose folders cannot take it (CheckFolders).
namespace engine {

// What a job writes, in bytes, with the safety margin: the intermediate files go to the temp
// folder, the joined file to the output folder. docs/decisions.md gives the formula.
struct SpaceNeeds {
    qint64 temp = 0;
    qint64 output = 0;
};

// Bits per second of an intermediate file: the encoder's fixed quantiser at the conversions'
// frame size and rate, with MP3 sound.
qint64 IntermediateBitsPerSecond(const profiles::FrameSize &conversionSize, double framesPerSecond);
// Bits per second of the joined file, from the options' bitrates.
qint64 OutputBitsPerSecond(const profiles::OutputOptions &options);
// The room the job needs for rows of these play times (a length below 0 counts as none). A
// one-pass job writes no intermediate file: it needs nothing in the temp folder. A copy writes
// what its inputs hold: their sizes in bytes (inputBytes, one per row) with the margin.
SpaceNeeds EstimateSpace(const std::vector<double> &lengths,
                         const profiles::OutputOptions &options,
                         bool onePass = false,
                         const std::vector<qint64> &inputBytes = {});

}  // namespace engine
