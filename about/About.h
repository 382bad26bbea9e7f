#pragma once

#include "widgets/OwnedDialog.h"

#include <QString>

class QLabel;
class QPushButton;
class QWidget;

// The About box: the program's name and version, the maker's rights notice, web site, other
// products and support addresses. Created once at start-up, hidden on close; links open with the
// shell. It belongs to the main window (owner), which it disables while it shows: its FormShow and
// FormClose are OwnedDialog's alone.
class TAboutForm final : public OwnedDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TAboutForm)

public:
    // version: the program's version as the preferences give it, shown after "Version ".
    TAboutForm(QWidget *owner, const QString &version);
    ~TAboutForm() override;

    QWidget *Panel1 = nullptr;
    QLabel *imgbk = nullptr;
    QLabel *Image2 = nullptr;
    QLabel *labProgramName = nullptr;
    QLabel *labVersion = nullptr;
    QLabel *labCopyright = nullptr;
    QLabel *labRightsReserved = nullptr;
    QLabel *labVisitWebsite = nullptr;
    QLabel *labWebsite = nullptr;

    QWidget *panBottom = nullptr;
    QLabel *Label7 = nullptr;
    QLabel *labMore = nullptr;
    QLabel *Label8 = nullptr;
    QLabel *Label9 = nullptr;
    QLabel *Label10 = nullptr;
    QPushButton *btnTech = nullptr;
    QPushButton *btnSales = nullptr;
    QPushButton *btnOK = nullptr;

public slots:
    void btnOKClick();
    void labWebsiteClick();
    void labMoreClick();
    void Label8Click();
    void Label9Click();
    void Label10Click();
    void btnTechClick();
    void btnSalesClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    void FormCreate();

    const QString m_version;
};
