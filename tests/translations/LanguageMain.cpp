// The main of the translated window tests: the desktop's language comes from the command line,
// --language=de_DE.UTF-8 or --language=C, and is set in the environment as a desktop session
// sets it, before the application starts and anything reads the locale.
#include "LanguageMain.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstring>

namespace {
QByteArray g_language = "C";
}

QByteArray TestLanguage() {
    return g_language;
}

int main(int argc, char **argv) {
    const char *const flag = "--language=";
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0)
            g_language = argv[i] + std::strlen(flag);
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    qputenv("LANG", g_language);
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        qunsetenv(variable);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
