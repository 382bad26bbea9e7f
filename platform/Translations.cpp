#include "platform/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace platform {

Translations::Translations(const QString &folder, const QLocale &locale) {
    if (!m_program.load(locale, QStringLiteral("splicora"), QStringLiteral("_"), folder))
        return;
    QCoreApplication::installTranslator(&m_program);
    // Qt's file for the language the program's file was found for, not for the locale's first
    // choice, which the program may not speak.
    if (m_qt.load(QLocale(m_program.language()), QStringLiteral("qtbase"), QStringLiteral("_"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&m_qt);
    }
}

Translations::~Translations() {
    QCoreApplication::removeTranslator(&m_qt);
    QCoreApplication::removeTranslator(&m_program);
}

QString Translations::language() const {
    return m_program.isEmpty() ? QString() : m_program.language();
}

QStringList Translations::files() const {
    QStringList loaded;
    for (const QTranslator *translator : {&m_program, &m_qt}) {
        if (!translator->isEmpty())
            loaded.append(translator->filePath());
    }
    return loaded;
}

}  // namespace platform
