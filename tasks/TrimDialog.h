#pragma once

#include "tasks/Trim.h"
#include "widgets/OwnedDialog.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QSlider;
class PointEdit;

namespace platform {
class Dialogs;
}

// The clip a trim dialog works on.
struct TrimClip {
    QString file;
    double length = 0;      // its whole play time, in seconds
    double frameRate = 30;  // for the steps of one frame
    std::optional<ClipTrim> trim;  // the points it has now
    // The output copies the clips as they are: a cut starts at a key frame.
    bool copy = false;
};

// Where a clip's joined part starts and ends: for each point a picture of the clip there, a
// slider, a time field and steps of a frame and a second, start point first. OK keeps the points
// (trim()) or refuses them with a message; Cancel keeps the earlier ones. The pictures are asked
// for as the points move and come later, made elsewhere.
class TrimDialog final : public OwnedDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TrimDialog)

public:
    struct Links {
        // Asks for a picture of file at seconds, fitted in box: the request's id, which
        // showPicture gets with the picture. A newer request of the same key makes an older one
        // that has not started needless.
        std::function<quint64(const QString &key, const QString &file, double seconds, QSize box)>
            requestPicture;
        platform::Dialogs *dialogs = nullptr;  // the refusals' message boxes
    };

    TrimDialog(QWidget *owner, Links links);
    ~TrimDialog() override;

    // Before showing: the clip and its points.
    void setClip(const TrimClip &clip);
    // After OK: the points kept; none when the whole clip is kept.
    const std::optional<ClipTrim> &trim() const { return m_result; }

    // A picture that was asked for; one asked for before the latest of its point is dropped.
    void showPicture(quint64 id, const QImage &picture);

    // The points as the controls hold them, in seconds.
    double startPoint() const;
    double endPoint() const;

    // One point's controls: its picture, slider (milliseconds), time field and steps.
    struct PointControls {
        QLabel *picture = nullptr;
        QSlider *slider = nullptr;
        PointEdit *edit = nullptr;
        QPushButton *backSecond = nullptr;
        QPushButton *backFrame = nullptr;
        QPushButton *frame = nullptr;
        QPushButton *second = nullptr;
        QString key;          // its pictures' key
        quint64 pictureId{};  // the latest picture asked for
        double seconds = 0;
    };
    PointControls start;
    PointControls end;
    QLabel *labCopyNote = nullptr;  // a copy starts at a key frame
    QPushButton *btnReset = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

    // The size a picture is fitted in.
    static constexpr QSize kPictureBox{320, 180};

private:
    void buildLayout();
    void makePoint(PointControls &point, const char *name, const QString &caption);
    // Moves a point, within the clip, and shows it in every control of the point.
    void setPoint(PointControls &point, double seconds);
    void askForPicture(PointControls &point);
    void btnOKClick();
    void btnResetClick();

    Links m_links;
    TrimClip m_clip;
    std::optional<ClipTrim> m_result;
};
