// The main of the tests that run once under a UTF-8 locale and once under LANG=C: the locale comes
// from the command line (--language=C.UTF-8 or --language=C) and is set in the environment as a
// desktop session sets it, before the application starts; then the start goes on as the
// program's own main goes on (app/main.cpp), file names made UTF-8 whatever the locale says.
#include "platform/Platform.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstring>

int main(int argc, char **argv) {
    const char *const flag = "--language=";
    QByteArray language = "C";
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0)
            language = argv[i] + std::strlen(flag);
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    qputenv("LANG", language);
    for (const char *variable : {"LC_ALL", "LC_CTYPE", "LC_MESSAGES", "LANGUAGE"})
        qunsetenv(variable);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::UseUtf8Names();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
