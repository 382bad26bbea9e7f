#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTranslator>

namespace platform {

// The program's texts in the user's language. The program's own translation is
// splicora_<language>.qm in folder; Qt's own, for its standard buttons and dialogs, is
// qtbase_<language>.qm in Qt's translations folder. The language is the first of the locale's
// user-interface languages that the program has a file for ("de_AT" finds splicora_de.qm), and
// Qt's file is loaded for that same language only, so that no window mixes two languages. Without
// a file of the program's for the locale, every text stays English.
//
// The translations are installed while this lives, the program's first; they are removed again
// when it goes.
class Translations {
public:
    Translations(const QString &folder, const QLocale &locale);
    ~Translations();
    Translations(const Translations &) = delete;
    Translations &operator=(const Translations &) = delete;

    // The files loaded, the program's first; empty for English.
    QStringList files() const;
    // The language of the program's file ("de_DE"); empty for English.
    QString language() const;

private:
    QTranslator m_program;
    QTranslator m_qt;
};

}  // namespace platform
