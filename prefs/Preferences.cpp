#include "prefs/Preferences.h"

#include "platform/Ini.h"

#include <algorithm>
#include <variant>

namespace prefs {

namespace {

const QString kDefaultVersion = QStringLiteral("2.0");

// Where a key's value goes: a text, a box, or one of the three policy buttons. Texts are read and
// written as they are, the others as 1 or 0 by the integer rule.
using Field = std::variant<QString Preferences::*, bool Preferences::*, bool OverwritePolicy::*>;

// What a key missing from its section gives.
enum class Missing {
    Empty,       // the empty text
    TempFolder,  // the caller's temp folder
    On,
    Off,
    NotLoaded,  // Load Default does not read the key: the value stays as it is
};

struct Key {
    const QString &name;
    Field field;
    Missing inMain;
    Missing inDefault;
};

// The Settings dialog's keys, in the order of every read and write (see Preferences.h).
const Key kKeys[] = {
    {key::OutputFile, &Preferences::outputFile, Missing::Empty, Missing::Empty},
    {key::TempDir, &Preferences::tempDir, Missing::TempFolder, Missing::NotLoaded},
    {key::AutoOpenDir, &Preferences::openDir, Missing::On, Missing::Off},
    {key::AutoExit, &Preferences::exit, Missing::Off, Missing::Off},
    {key::AutoTurnOff, &Preferences::turnOff, Missing::Off, Missing::Off},
    {key::Ask, &OverwritePolicy::ask, Missing::On, Missing::On},
    {key::Overwrite, &OverwritePolicy::overwrite, Missing::Off, Missing::Off},
    {key::Rename, &OverwritePolicy::rename, Missing::Off, Missing::Off},
    {key::OnePass, &Preferences::onePass, Missing::Off, Missing::Off},
    {key::EvenLoudness, &Preferences::evenLoudness, Missing::Off, Missing::Off},
    {key::FadeJoints, &Preferences::fadeJoints, Missing::Off, Missing::Off},
};

// One button taking its key: true selects it and clears the others, false clears only it.
void apply(OverwritePolicy &policy, bool OverwritePolicy::*button, bool value) {
    if (value) {
        policy = {};
        policy.*button = true;
    } else {
        policy.*button = false;
    }
}

// The keys of section over values, each with what its missing gives there.
Preferences readSection(const QString &iniFile,
                        const QString &section,
                        Missing Key::*missing,
                        const QString &defaultTempFolder,
                        Preferences values) {
    using namespace platform::ini;
    // The buttons take their keys in the table's order once all three are read.
    OverwritePolicy buttonKeys = values.policy;
    for (const Key &k : kKeys) {
        const Missing given = k.*missing;
        if (given == Missing::NotLoaded)
            continue;
        if (const auto *text = std::get_if<QString Preferences::*>(&k.field)) {
            const QString fallback = given == Missing::TempFolder ? defaultTempFolder : QString();
            values.*(*text) = readString(iniFile, section, k.name, fallback);
        } else {
            const bool fallback = given == Missing::On;
            if (const auto *box = std::get_if<bool Preferences::*>(&k.field))
                values.*(*box) = readBool(iniFile, section, k.name, fallback);
            else
                buttonKeys.*std::get<bool OverwritePolicy::*>(k.field) =
                    readBool(iniFile, section, k.name, fallback);
        }
    }
    values.policy = ApplyPolicyKeys(buttonKeys.ask, buttonKeys.overwrite, buttonKeys.rename);
    return values;
}

Result<void> writeKey(const QString &iniFile, const Key &k, const Preferences &values) {
    using namespace platform::ini;
    if (const auto *text = std::get_if<QString Preferences::*>(&k.field))
        return writeString(iniFile, kMainSection, k.name, values.*(*text));
    if (const auto *box = std::get_if<bool Preferences::*>(&k.field))
        return writeBool(iniFile, kMainSection, k.name, values.*(*box));
    return writeBool(iniFile, kMainSection, k.name,
                     values.policy.*std::get<bool OverwritePolicy::*>(k.field));
}

}  // namespace

OverwritePolicy ApplyPolicyKeys(bool ask, bool overwrite, bool rename) {
    OverwritePolicy policy;
    apply(policy, &OverwritePolicy::ask, ask);
    apply(policy, &OverwritePolicy::overwrite, overwrite);
    apply(policy, &OverwritePolicy::rename, rename);
    return policy;
}

QString ReadVersion(const QString &iniFile) {
    return platform::ini::readString(iniFile, kMainSection, key::Version, kDefaultVersion);
}

Preferences ReadMain(const QString &iniFile, const QString &defaultTempFolder) {
    return readSection(iniFile, kMainSection, &Key::inMain, defaultTempFolder, Preferences{});
}

Result<void> WriteMain(const QString &iniFile, const Preferences &values) {
    // Each key only while the ones before it were written.
    for (const Key &k : kKeys) {
        if (Result<void> written = writeKey(iniFile, k, values); !written)
            return written;
    }
    return {};
}

Preferences ReadDefault(const QString &iniFile, const Preferences &current) {
    return readSection(iniFile, kDefaultSection, &Key::inDefault, QString(), current);
}

namespace {

// A value no INI line can hold: what the reader gives for a key that is not there.
const QString kMissing = QStringLiteral("\n");

bool hasKey(const QString &iniFile, const QString &name) {
    return platform::ini::readString(iniFile, kMainSection, name, kMissing) != kMissing;
}

}  // namespace

std::optional<int> ReadProfileIndex(const QString &iniFile) {
    if (!hasKey(iniFile, key::Profile))
        return std::nullopt;
    return platform::ini::readInteger(iniFile, kMainSection, key::Profile, 0);
}

std::optional<QString> ReadOutputFile(const QString &iniFile) {
    if (!hasKey(iniFile, key::OutputFile))
        return std::nullopt;
    return platform::ini::readString(iniFile, kMainSection, key::OutputFile, QString());
}

Result<void> WriteOnClose(const QString &iniFile, int profileIndex, const QString &outputFile) {
    Result<void> written =
        platform::ini::writeInteger(iniFile, kMainSection, key::Profile, profileIndex);
    if (written)
        written = platform::ini::writeString(iniFile, kMainSection, key::OutputFile, outputFile);
    return written;
}

namespace {

// A whole number, or none for anything else (an empty value among them).
std::optional<int> number(const QString &text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

}  // namespace

WindowState ReadWindow(const QString &iniFile, const QString &section) {
    using namespace platform::ini;
    WindowState state;
    const auto read = [&](const QString &name) { return readString(iniFile, section, name, {}); };
    const std::optional<int> left = number(read(key::WindowLeft));
    const std::optional<int> top = number(read(key::WindowTop));
    const std::optional<int> width = number(read(key::WindowWidth));
    const std::optional<int> height = number(read(key::WindowHeight));
    if (left && top && width && height && *width > 0 && *height > 0)
        state.place = QRect(*left, *top, *width, *height);
    state.maximized = readBool(iniFile, section, key::WindowMaximized, false);
    const QStringList widths = read(key::ColumnWidths).split(u',');
    QList<int> columns;
    for (const QString &width : widths) {
        const std::optional<int> value = number(width);
        if (!value || *value < 0)
            break;
        columns.append(*value);
    }
    if (columns.size() == 4)
        state.columns = columns;
    state.openFolder = read(key::OpenFolder);
    state.addFolder = read(key::AddFolder);
    state.saveFolder = read(key::SaveFolder);
    return state;
}

Result<void> WriteWindow(const QString &iniFile, const WindowState &state) {
    using namespace platform::ini;
    const auto text = [&](const std::optional<int> &value) {
        return value ? QString::number(*value) : QString();
    };
    const std::optional<QRect> &place = state.place;
    QStringList widths;
    for (int width : state.columns)
        widths.append(QString::number(width));
    const std::pair<const QString &, QString> values[] = {
        {key::WindowLeft, text(place ? std::optional(place->left()) : std::nullopt)},
        {key::WindowTop, text(place ? std::optional(place->top()) : std::nullopt)},
        {key::WindowWidth, text(place ? std::optional(place->width()) : std::nullopt)},
        {key::WindowHeight, text(place ? std::optional(place->height()) : std::nullopt)},
        {key::WindowMaximized, state.maximized ? QStringLiteral("1") : QStringLiteral("0")},
        {key::ColumnWidths, widths.join(u',')},
        {key::OpenFolder, state.openFolder},
        {key::AddFolder, state.addFolder},
        {key::SaveFolder, state.saveFolder},
    };
    for (const auto &[name, value] : values) {
        if (Result<void> written = writeString(iniFile, kMainSection, name, value); !written)
            return written;
    }
    return {};
}

QRect PlaceOnScreens(const std::optional<QRect> &place,
                     const QSize &size,
                     const QList<QRect> &screens) {
    if (screens.isEmpty())
        return place.value_or(QRect(QPoint(0, 0), size));
    const auto fitted = [](QRect rect, const QRect &screen) {
        rect.setSize(rect.size().boundedTo(screen.size()));
        rect.moveLeft(std::clamp(rect.left(), screen.left(), screen.right() - rect.width() + 1));
        rect.moveTop(std::clamp(rect.top(), screen.top(), screen.bottom() - rect.height() + 1));
        return rect;
    };
    if (place) {
        // Its title bar's middle: where the person takes hold of the window to move it.
        const QPoint hold(place->center().x(), place->top() + 8);
        for (const QRect &screen : screens) {
            if (screen.contains(hold))
                return fitted(*place, screen);
        }
    }
    const QRect &first = screens.constFirst();
    QRect rect(QPoint(0, 0), (place ? place->size() : size).boundedTo(first.size()));
    rect.moveCenter(first.center());
    return fitted(rect, first);
}

}  // namespace prefs
