/*
 * Builds the About box in two steps: buildLayout places every label and button at fixed
 * coordinates, many with placeholder captions, and FormCreate then fills in the real texts and
 * resizes those labels to fit, so it must run after buildLayout has set the pointers. Labels that
 * act as links get a link look and this dialog as their event filter, and eventFilter sends each
 * left-button release to that label's click handler. The buttons are connected to slots. Every
 * handler hands an address to the platform shell, except OK, which only hides the dialog.
 */
#include "about/About.h"

#include "base/Program.h"
#include "platform/Platform.h"
#include "widgets/Widgets.h"

#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {

// Only changes the look: blue text and a hand cursor. The label reacts to clicks only through the
// event filter installed in buildLayout.
void makeLink(QLabel *label) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::blue);
    label->setPalette(palette);
    label->setCursor(Qt::PointingHandCursor);
}

}  // namespace

TAboutForm::TAboutForm(QWidget *owner, const QString &version)
    : OwnedDialog(owner), m_version(version) {
    buildLayout();
    FormCreate();
}

TAboutForm::~TAboutForm() = default;

void TAboutForm::buildLayout() {
    // The fixed size matches the two panels stacked below: 167 for Panel1 plus 123 for the bottom
    // frame gives a height of 290.
    makeFixedDialog(this, "AboutForm", tr("About"), {503, 290}, DialogFont::EightPoint);

    Panel1 = makeAt<QWidget>(this, "Panel1", {0, 0, 503, 167});

    imgbk = makeAt<QLabel>(Panel1, "imgbk", {0, 0, 117, 167});
    imgbk->setPixmap(QIcon(QStringLiteral(":/pictures/film-strip.svg")).pixmap(QSize(117, 167)));
    imgbk->setScaledContents(true);

    // Covers the rest of the top panel to the right of the picture (x 117, width 386) with a white
    // background behind the texts.
    Image2 = makeAt<QLabel>(Panel1, "Image2", {117, 0, 503 - 117, 167});
    Image2->setAutoFillBackground(true);
    QPalette white = Image2->palette();
    white.setColor(QPalette::Window, Qt::white);
    Image2->setPalette(white);

    // The texts below are placeholders until FormCreate.
    labProgramName = makeLabel(Panel1, "labProgramName", QStringLiteral("labProgramName"), 136, 14);
    // The label's own font is copied so that only the weight changes.
    QFont bold = labProgramName->font();
    bold.setBold(true);
    labProgramName->setFont(bold);
    labVersion = makeLabel(Panel1, "labVersion", QStringLiteral("labVersion"), 136, 32);
    labCopyright = makeLabel(Panel1, "labCopyright", QStringLiteral("labCopyright"), 136, 76);
    // This caption is final here; FormCreate does not set it again.
    labRightsReserved =
        makeLabel(Panel1, "labRightsReserved", ProgramText(kNoticeClosing), 136, 92);
    labVisitWebsite = makeLabel(Panel1, "labVisitWebsite", tr("Visit our website"), 136, 123);
    labWebsite = makeLabel(Panel1, "labWebsite", QStringLiteral("labWebsite"), 136, 139);
    QFont underlined = labWebsite->font();
    underlined.setUnderline(true);
    labWebsite->setFont(underlined);
    makeLink(labWebsite);

    auto *bottomFrame = makeAt<QFrame>(this, "panBottom", {0, 167, 503, 123});
    bottomFrame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panBottom = bottomFrame;

    Label7 = makeLabel(panBottom, "Label7", tr("More video converting softwares"), 16, 8);
    // Example: if Label7's right edge is at 183, then 183 + 4 = 187 > 184, so labMore moves to x
    // 188 and a 4-pixel gap is left.
    labMore = makeLabel(panBottom, "labMore", tr("(More)"), 184, 8);
    // A font wider than the one the layout was drawn with would run the caption into the link.
    if (Label7->geometry().right() + 4 > labMore->x())
        labMore->move(Label7->geometry().right() + 5, labMore->y());
    makeLink(labMore);
    Label8 = makeLabel(panBottom, "Label8", QStringLiteral("Label8"), 16, 27);
    Label9 = makeLabel(panBottom, "Label9", QStringLiteral("Label9"), 16, 43);
    Label10 = makeLabel(panBottom, "Label10", QStringLiteral("Label10"), 16, 59);
    // QLabel has no clicked signal, so clicks on these labels reach their handlers through
    // eventFilter.
    for (QLabel *label : {labWebsite, labMore, Label8, Label9, Label10}) {
        makeLink(label);
        label->installEventFilter(this);
    }

    btnTech = makeButton(panBottom, "btnTech", tr("Tech Support"), {16, 88, 75, 25});
    btnSales = makeButton(panBottom, "btnSales", tr("Sales Support"), {104, 88, 75, 25});
    btnOK = makeButton(panBottom, "btnOK", tr("&OK"), {408, 88, 75, 25});

    connect(btnTech, &QPushButton::clicked, this, &TAboutForm::btnTechClick);
    connect(btnSales, &QPushButton::clicked, this, &TAboutForm::btnSalesClick);
    connect(btnOK, &QPushButton::clicked, this, &TAboutForm::btnOKClick);
}

void TAboutForm::FormCreate() {
    labProgramName->setText(kProgramName);
    labVersion->setText(tr("Version ") + m_version);
    // The notice is the lead-in, the company name, a space and the years, joined into one line.
    labCopyright->setText(ProgramText(kNoticeLeadIn) + kCompanyName + u' ' + kNoticeYears);
    labWebsite->setText(kHomePageUrl);
    // Label8 to Label10 take products 0 to 2; their click handlers use the same indexes for the
    // addresses.
    Label8->setText(kOtherProducts[0].name);
    Label9->setText(kOtherProducts[1].name);
    Label10->setText(kOtherProducts[2].name);
    // The placeholder captions sized these labels; without adjustSize, longer real texts would be
    // cut off.
    for (QLabel *label :
         {labProgramName, labVersion, labCopyright, labWebsite, Label8, Label9, Label10})
        label->adjustSize();
}

bool TAboutForm::eventFilter(QObject *watched, QEvent *event) {
    // Only a left-button release counts as a click; presses and other buttons go to the base class
    // unchanged.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == labWebsite)
            labWebsiteClick();
        else if (watched == labMore)
            labMoreClick();
        else if (watched == Label8)
            Label8Click();
        else if (watched == Label9)
            Label9Click();
        else if (watched == Label10)
            Label10Click();
        else
            return QDialog::eventFilter(watched, event);
        // The release is consumed after its handler runs, so the label does not process it
        // further.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TAboutForm::btnOKClick() {
    // Hidden, not destroyed, so the same dialog can be shown again.
    hide();
}

void TAboutForm::labWebsiteClick() {
    // The address shown is the address opened.
    platform::shell().open(labWebsite->text());
}

void TAboutForm::labMoreClick() {
    platform::shell().open(kHomePageUrl);
}

void TAboutForm::Label8Click() {
    platform::shell().open(kOtherProducts[0].url);
}

void TAboutForm::Label9Click() {
    platform::shell().open(kOtherProducts[1].url);
}

void TAboutForm::Label10Click() {
    platform::shell().open(kOtherProducts[2].url);
}

void TAboutForm::btnTechClick() {
    // A mailto: address, which the shell passes on to the mail program.
    platform::shell().open(QStringLiteral("mailto:") + kTechSupportMail);
}

void TAboutForm::btnSalesClick() {
    platform::shell().open(QStringLiteral("mailto:") + kSalesSupportMail);
}
