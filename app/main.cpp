#include "app/Main.h"
#include "base/Program.h"
#include "platform/Places.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QIcon>
#include <QStyleFactory>

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/app-icon.svg")));
    // The desktop matches the windows, the taskbar's progress and notifications to the entry.
    QGuiApplication::setDesktopFileName(kAppId);
    platform::install(platform::realServices());

    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    TMainForm MainForm(platform::FindPlaces(QApplication::applicationDirPath()), arguments);
    MainForm.CreateDialogs();
    MainForm.show();
    return application.exec();
}
