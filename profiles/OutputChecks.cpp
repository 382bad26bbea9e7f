#include "profiles/OutputChecks.h"

#include "profiles/OutputOptions.h"

namespace profiles {

Result<void, CheckFailure> CheckOutputFields(const OutputFields &fields, bool autoBitrate) {
    const auto refusal = [](int row, const char *text, const char *caption, CheckFocus focus) {
        return CheckFailure{row, QLatin1String(text), QLatin1String(caption), focus, QString()};
    };
    const auto fail = [&refusal](int row, const char *text, const char *caption, CheckFocus focus) {
        return Failure{refusal(row, text, caption, focus)};
    };
    if (!autoBitrate && !ReadWholeNumber(fields.vbitrate))
        return fail(1, "The video bitrate is invalid.", "Invalid Video Bitrate",
                    CheckFocus::Vbitrate);
    if (fields.manualSize && !ReadWholeNumber(fields.width))
        return fail(2, "The output width is invalid.", "Invalid Width", CheckFocus::Width);
    if (fields.manualSize && !ReadWholeNumber(fields.height))
        return fail(3, "The output height is invalid.", "Invalid Height", CheckFocus::Height);
    if (!ReadWholeNumber(fields.srate))
        return fail(4, "The sample rate is invalid.", "Invalid Sample Rate", CheckFocus::Srate);
    const std::optional<int> audioBitrate = ReadWholeNumber(fields.abitrate);
    if (!audioBitrate)
        return fail(5, "The Audio bitrate is invalid.", "Invalid Audio Bitrate",
                    CheckFocus::Abitrate);
    if (fields.acodecText == QLatin1String("MP2") && *audioBitrate > 128) {
        CheckFailure failure = refusal(6, "The maximum value of audio bitrate for MP2 codec is 128",
                                       "Invalid Audio Bitrate", CheckFocus::Abitrate);
        failure.correctedAbitrate = QStringLiteral("128");
        return Failure{failure};
    }
    return {};
}

}  // namespace profiles
