#include "app/CommandLine.h"
#include "app/Main.h"
#include "base/Program.h"
#include "platform/Places.h"
#include "platform/Platform.h"
#include "platform/Translations.h"
#include "tasks/ProbeQueue.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QStyleFactory>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[]) {
    // Answered without a window, and without a display to show one on.
    QStringList given;
    for (int i = 1; i < argc; ++i)
        given.append(QString::fromLocal8Bit(argv[i]));
    switch (RequestOf(given)) {
        case CommandLineRequest::Help:
            std::fputs(HelpText(QStringLiteral("splicora")).toLocal8Bit().constData(), stdout);
            return 0;
        case CommandLineRequest::Version:
            std::fputs(VersionText().toLocal8Bit().constData(), stdout);
            return 0;
        case CommandLineRequest::Window:
            break;
    }
    QApplication application(argc, argv);
    platform::UseUtf8Names();
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/app-icon.svg")));
    // The desktop matches the windows, the taskbar's progress and notifications to the entry.
    QGuiApplication::setDesktopFileName(kAppId);
    platform::install(platform::realServices());

    platform::Places places = platform::FindPlaces(QApplication::applicationDirPath());
    // Before the first window: the desktop's language (LANGUAGE, LC_ALL, LC_MESSAGES, LANG).
    const platform::Translations translations(places.translationsFolder, QLocale::system());
    // F1 opens the help page in the language of the window.
    places.helpFile = platform::TranslatedHelpFile(places.helpFile, translations.language());

    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    TMainForm MainForm(places, arguments);
    MainForm.CreateDialogs();
    MainForm.show();
    const int status = application.exec();
    // A probe still reading from a stalled share when the window closed: the settings are saved
    // by now, so the program ends without waiting for it and without unloading the libraries
    // under it.
    if (!ProbeQueue::waitForWorkers(std::chrono::seconds(1)))
        std::_Exit(status);
    return status;
}
