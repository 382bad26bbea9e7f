/*
 * Builds and runs the trim dialog: two sets of point controls, each a picture, a millisecond
 * slider, a time field and four step buttons, and every one of them moves its point through
 * setPoint. setPoint clamps the point into the clip, sets the slider with its signals blocked,
 * shows the time in the field and asks for a picture through the requestPicture link. showPicture
 * later shows a picture only when its id is the latest that a point asked for. setClip has to come
 * before use, because it sets the slider ranges, the frame step and the first points; OK runs
 * CheckTrim and either warns or stores the result and accepts.
 */
#include "tasks/TrimDialog.h"

#include "platform/Dialogs.h"
#include "tasks/PointEdit.h"
#include "widgets/Widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace {

// lround rounds a half away from zero, unlike the half-even rounding of the shown texts.
int Milliseconds(double seconds) {
    return static_cast<int>(std::lround(seconds * 1000));
}

}  // namespace

// The sliders have no range until setClip sets one.
TrimDialog::TrimDialog(QWidget *owner, Links links) : OwnedDialog(owner), m_links(std::move(links)) {
    buildLayout();
}

TrimDialog::~TrimDialog() = default;

void TrimDialog::buildLayout() {
    setObjectName(QStringLiteral("TrimForm"));
    setWindowTitle(tr("Trim"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *layout = new QVBoxLayout(this);
    auto *points = new QHBoxLayout;
    layout->addLayout(points);
    makePoint(start, "Start", tr("Start point"));
    makePoint(end, "End", tr("End point"));
    // The captions over the pictures; Alt and the letter go to the point's slider.
    const QString captions[] = {tr("&Start point"), tr("&End point")};
    for (PointControls *point : {&start, &end}) {
        auto *column = new QVBoxLayout;
        // Comparing the pointer with &start picks the caption for whichever member the loop is on.
        auto *caption = new QLabel(captions[point == &start ? 0 : 1], this);
        caption->setBuddy(point->slider);
        column->addWidget(caption);
        column->addWidget(point->picture, 0, Qt::AlignHCenter);
        column->addWidget(point->slider);
        auto *steps = new QHBoxLayout;
        steps->addWidget(point->backSecond);
        steps->addWidget(point->backFrame);
        steps->addWidget(point->edit, 1);
        steps->addWidget(point->frame);
        steps->addWidget(point->second);
        column->addLayout(steps);
        points->addLayout(column);
    }

    labCopyNote = makeNamed<QLabel>(this, "labCopyNote");
    labCopyNote->setWordWrap(true);
    labCopyNote->setText(tr("The videos are kept as they are: a clip cannot start between its "
                            "key frames, so it starts at the key frame at or before the start "
                            "point."));
    layout->addWidget(labCopyNote);

    auto *buttons = new QHBoxLayout;
    btnReset = makeNamed<QPushButton>(this, "btnReset");
    btnReset->setText(tr("Reset"));
    btnReset->setToolTip(tr("Keep the whole clip"));
    btnOK = makeNamed<QPushButton>(this, "btnOK");
    btnOK->setText(tr("OK"));
    // OK is the default button, and the step buttons turn autoDefault off, so Enter anywhere in
    // the dialog goes to OK.
    btnOK->setDefault(true);
    btnCancel = makeNamed<QPushButton>(this, "btnCancel");
    btnCancel->setText(tr("Cancel"));
    buttons->addWidget(btnReset);
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    // Start point first, then end point, then the buttons: the order the controls were made in
    // is the order of the keyboard's way through them.
    connect(btnReset, &QPushButton::clicked, this, &TrimDialog::btnResetClick);
    connect(btnOK, &QPushButton::clicked, this, &TrimDialog::btnOKClick);
    // reject leaves m_result alone, so trim() still holds what setClip gave it.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TrimDialog::makePoint(PointControls &point, const char *name, const QString &caption) {
    const auto named = [name](const char *what) {
        // Object names join the part and the point, such as "sldStart" or "btnFrameEnd".
        return QStringLiteral("%1%2").arg(QLatin1String(what), QLatin1String(name)).toLatin1();
    };
    // The key is "trim-start" or "trim-end", so all picture requests of one point share a key and
    // a newer one can make an older one needless.
    point.key = QStringLiteral("trim-%1").arg(QLatin1String(name).toString().toLower());

    point.picture = makeNamed<QLabel>(this, named("img"));
    point.picture->setFixedSize(kPictureBox);
    point.picture->setAlignment(Qt::AlignCenter);
    point.picture->setStyleSheet(QStringLiteral("background: black; color: white;"));
    point.picture->setAccessibleName(caption);

    point.slider = makeNamed<QSlider>(this, named("sld"));
    point.slider->setOrientation(Qt::Horizontal);
    point.slider->setAccessibleName(caption);
    point.edit = makeNamed<PointEdit>(this, named("edt"));
    point.edit->setAccessibleName(caption);
    point.edit->setToolTip(tr("%1 (hh:mm:ss.mmm)").arg(caption));

    const auto stepButton = [&](const char *what, const QString &text, const QString &hint) {
        auto *button = makeNamed<QPushButton>(this, named(what));
        button->setText(text);
        button->setToolTip(hint);
        button->setAccessibleName(hint);
        button->setAutoDefault(false);
        // As wide as its text: the four steps and the time fit under the picture.
        button->setFixedWidth(button->fontMetrics().horizontalAdvance(text) + 24);
        return button;
    };
    point.backSecond = stepButton("btnBackSecond", tr("-1 s"), tr("%1: one second back").arg(caption));
    point.backFrame = stepButton("btnBackFrame", tr("-1 f"), tr("%1: one frame back").arg(caption));
    point.frame = stepButton("btnFrame", tr("+1 f"), tr("%1: one frame on").arg(caption));
    point.second = stepButton("btnSecond", tr("+1 s"), tr("%1: one second on").arg(caption));

    // The lambdas hold point by reference; start and end are members, so the references live as
    // long as the dialog.
    connect(point.slider, &QSlider::valueChanged, this, [this, &point](int millis) {
        // Only a move of the slider's own; setPoint sets it too.
        if (millis != Milliseconds(point.seconds))
            setPoint(point, millis / 1000.0);
    });
    // Typed times come through the field's moved callback and take the same path as the slider.
    point.edit->moved = [this, &point](double seconds) { setPoint(point, seconds); };
    const auto step = [this, &point](QPushButton *button, double seconds) {
        connect(button, &QPushButton::clicked, this,
                [this, &point, seconds] { setPoint(point, point.seconds + seconds); });
    };
    step(point.backSecond, -1);
    step(point.second, 1);
    // Frame steps read m_clip.frameRate at click time, so they follow the clip that was set last.
    connect(point.backFrame, &QPushButton::clicked, this,
            [this, &point] { setPoint(point, point.seconds - FrameDuration(m_clip.frameRate)); });
    connect(point.frame, &QPushButton::clicked, this,
            [this, &point] { setPoint(point, point.seconds + FrameDuration(m_clip.frameRate)); });
}

void TrimDialog::setClip(const TrimClip &clip) {
    m_clip = clip;
    m_result = clip.trim;
    const double frame = FrameDuration(clip.frameRate);
    for (PointControls *point : {&start, &end}) {
        // Blocking signals keeps a range change, which can clamp the slider's value, from moving a
        // point through valueChanged before the points are set.
        point->slider->blockSignals(true);
        point->slider->setRange(0, Milliseconds(clip.length));
        // At 30 fps a frame is about 33.3 ms, so an arrow key moves 33 ms; above 2000 fps the step
        // would round to 0 and is held at 1.
        point->slider->setSingleStep(std::max(1, Milliseconds(frame)));
        point->slider->setPageStep(1000);
        point->slider->blockSignals(false);
        point->edit->setLength(clip.length);
        point->edit->setFrameDuration(frame);
    }
    labCopyNote->setVisible(clip.copy);
    // With no trim the points are the whole clip, 0 and its length.
    setPoint(start, clip.trim ? clip.trim->start : 0);
    setPoint(end, clip.trim ? clip.trim->end : clip.length);
    // section(u'/', -1) keeps the text after the last slash.
    setWindowTitle(tr("Trim %1").arg(clip.file.section(u'/', -1)));
    start.slider->setFocus();
}

void TrimDialog::setPoint(PointControls &point, double seconds) {
    // Every move ends here, so a point never leaves 0 to the clip's length; a step past an end
    // stops at it.
    point.seconds = std::clamp(seconds, 0.0, m_clip.length);
    point.slider->blockSignals(true);
    // Without the block, setValue would raise valueChanged and its handler would run.
    point.slider->setValue(Milliseconds(point.seconds));
    point.slider->blockSignals(false);
    point.edit->showPoint(point.seconds);
    // Each call asks for a picture, even when the point has not changed.
    askForPicture(point);
}

void TrimDialog::askForPicture(PointControls &point) {
    // With no requestPicture link the pictures stay empty and pictureId keeps its old value.
    if (!m_links.requestPicture)
        return;
    // The end point's picture is the last one shown before it.
    double at = point.seconds;
    if (&point == &end && at > 0)
        at = std::max(0.0, at - FrameDuration(m_clip.frameRate) / 2);
    point.pictureId = m_links.requestPicture(point.key, m_clip.file, at, kPictureBox);
}

void TrimDialog::showPicture(quint64 id, const QImage &picture) {
    for (PointControls *point : {&start, &end}) {
        // An id of 0 never matches, and a picture from an older request no longer equals the
        // point's pictureId, so it is dropped.
        if (id != 0 && id == point->pictureId)
            point->picture->setPixmap(QPixmap::fromImage(picture));
    }
}

double TrimDialog::startPoint() const {
    return start.seconds;
}

double TrimDialog::endPoint() const {
    return end.seconds;
}

void TrimDialog::btnResetClick() {
    setPoint(start, 0);
    setPoint(end, m_clip.length);
}

void TrimDialog::btnOKClick() {
    const Result<ClipTrim> trim =
        CheckTrim(m_clip.length, start.seconds, end.seconds, FrameDuration(m_clip.frameRate));
    // On a refusal the dialog stays open and m_result keeps its earlier value; with no dialogs
    // link nothing is shown.
    if (!trim) {
        if (m_links.dialogs)
            m_links.dialogs->message(this, windowTitle(), trim.error(),
                                     platform::Dialogs::Icon::Warning,
                                     platform::Dialogs::Buttons::Ok, platform::Dialogs::Button::Ok);
        return;
    }
    // A pair that cuts neither end is stored as no trim, so OK on the whole clip clears an earlier
    // trim.
    m_result = trim->cuts() ? std::optional(*trim) : std::nullopt;
    accept();
}
