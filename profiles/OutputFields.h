#pragma once

#include <QString>

namespace profiles {

// The output settings as the dialog holds them at one moment, without a widget: what the option
// builder and the frame size read. A selected entry is counted from 0, -1 for none.
struct OutputFields {
    int vcodec = -1;          // cmbVcodec
    QString vbitrate;         // text of cmbVbitrate
    int vbitrateEntry = -1;   // selected entry of cmbVbitrate: "Auto" is known by its value
    int aspect = -1;          // cmbAspect
    bool selectSize = true;   // rdbSelectSize
    int videoSize = -1;       // cmbVideoSize
    bool manualSize = false;  // rdbManualSize
    QString width;            // edtWidth
    QString height;           // edtHeight
    int acodec = -1;          // cmbAcodec
    QString abitrate;         // text of cmbAbitrate
    int encodeTo = -1;        // cmbEncodeTo
    int quality = -1;         // cmbQuality
    QString bitrate;          // text of cmbBitrate
    int channels = -1;        // cmbChannels
    QString srate;            // text of cmbSrate
    int frameRate = -1;       // cmbFrameRate

    QString acodecText;     // caption shown by cmbAcodec: it picks the audio encoder
    int bitrateEntry = -1;  // selected entry of cmbBitrate: its value, not its text, is encoded

    friend bool operator==(const OutputFields &, const OutputFields &) = default;
};

}  // namespace profiles
