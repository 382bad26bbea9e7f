/*
 * Runs the OK checks of the output settings dialog on a snapshot of its fields, without any
 * widget, in a fixed order. The first check that fails comes back as a CheckFailure holding its
 * row, its translated text and caption, and the control to focus.
 */
#include "profiles/OutputChecks.h"

#include "profiles/OutputOptions.h"

#include <QCoreApplication>

namespace profiles {

Result<void, CheckFailure> CheckOutputFields(const OutputFields &fields, bool autoBitrate) {
    // text and caption are marked for the translations in context "OutputChecks".
    const auto refusal = [](int row, const char *text, const char *caption, CheckFocus focus) {
        // The text is translated at run time in context "OutputChecks". QT_TRANSLATE_NOOP below
        // only marks the literals for extraction, so both have to name the same context.
        return CheckFailure{row, QCoreApplication::translate("OutputChecks", text),
                            QCoreApplication::translate("OutputChecks", caption), focus, QString()};
    };
    const auto fail = [&refusal](int row, const char *text, const char *caption, CheckFocus focus) {
        return Failure{refusal(row, text, caption, focus)};
    };
    // Skipped while the automatic entry is chosen, because its text is then no number.
    if (!autoBitrate && !ReadWholeNumber(fields.vbitrate))
        return fail(1, QT_TRANSLATE_NOOP("OutputChecks", "The video bitrate is invalid."),
                    QT_TRANSLATE_NOOP("OutputChecks", "Invalid Video Bitrate"),
                    CheckFocus::Vbitrate);
    // The width and height are checked only while the manual size is on.
    if (fields.manualSize && !ReadWholeNumber(fields.width))
        return fail(2, QT_TRANSLATE_NOOP("OutputChecks", "The output width is invalid."),
                    QT_TRANSLATE_NOOP("OutputChecks", "Invalid Width"), CheckFocus::Width);
    if (fields.manualSize && !ReadWholeNumber(fields.height))
        return fail(3, QT_TRANSLATE_NOOP("OutputChecks", "The output height is invalid."),
                    QT_TRANSLATE_NOOP("OutputChecks", "Invalid Height"), CheckFocus::Height);
    if (!ReadWholeNumber(fields.srate))
        return fail(4, QT_TRANSLATE_NOOP("OutputChecks", "The sample rate is invalid."),
                    QT_TRANSLATE_NOOP("OutputChecks", "Invalid Sample Rate"), CheckFocus::Srate);
    // The value is kept for the MP2 limit below.
    const std::optional<int> audioBitrate = ReadWholeNumber(fields.abitrate);
    if (!audioBitrate)
        return fail(5, QT_TRANSLATE_NOOP("OutputChecks", "The Audio bitrate is invalid."),
                    QT_TRANSLATE_NOOP("OutputChecks", "Invalid Audio Bitrate"),
                    CheckFocus::Abitrate);
    // The comparison is against the caption exactly. For example, MP2 with "192" fails at row 6,
    // and "128" is offered as the corrected text; "128" itself passes, because only values above
    // 128 fail.
    if (fields.acodecText == QLatin1String("MP2") && *audioBitrate > 128) {
        CheckFailure failure = refusal(
            6,
            QT_TRANSLATE_NOOP("OutputChecks",
                              "The maximum value of audio bitrate for MP2 codec is 128"),
            QT_TRANSLATE_NOOP("OutputChecks", "Invalid Audio Bitrate"), CheckFocus::Abitrate);
        failure.correctedAbitrate = QStringLiteral("128");
        return Failure{failure};
    }
    // An empty result means every check passed.
    return {};
}

}  // namespace profiles
