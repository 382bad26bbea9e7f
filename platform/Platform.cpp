/*
 * Keeps one process-wide set of OS services that install() replaces as a whole and that each
 * accessor hands out by reference, asserting that the service asked for was installed, so
 * install() must run before any accessor. It also lets a long handler run Qt's event loop, and
 * switches the C library's character set to UTF-8 when the locale has another.
 */
#include "platform/Platform.h"

#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/Storage.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <cassert>
#include <clocale>
#include <cstring>

#include <langinfo.h>

namespace platform {

namespace {

Services &installed() {
    // A function-local static is made on first use, so install() works whenever it is called, even
    // before other globals exist.
    static Services services;
    return services;
}

}  // namespace

void install(Services services) {
    installed() = std::move(services);
}

Dialogs &dialogs() {
    assert(installed().dialogs);
    return *installed().dialogs;
}

Shell &shell() {
    assert(installed().shell);
    return *installed().shell;
}

Power &power() {
    assert(installed().power);
    return *installed().power;
}

Storage &storage() {
    assert(installed().storage);
    return *installed().storage;
}

SleepInhibitor &inhibitor() {
    assert(installed().inhibitor);
    return *installed().inhibitor;
}

Notifier &notifier() {
    assert(installed().notifier);
    return *installed().notifier;
}

TaskbarEntry &taskbar() {
    assert(installed().taskbar);
    return *installed().taskbar;
}

void pumpMessages() {
    QCoreApplication::processEvents();
}

namespace {

QEventLoop::ProcessEventsFlags flags(UserInput input) {
    // Defer leaves out only mouse and key events; timers, painting and the other events still run.
    return input == UserInput::Handle ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents;
}

}  // namespace

void handleEvents(UserInput input) {
    QCoreApplication::processEvents(flags(input));
}

void UseUtf8Names() {
    // Only LC_CTYPE changes; when no "C.UTF-8" locale exists, setlocale fails and the locale stays
    // as it was.
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");
}

}  // namespace platform
